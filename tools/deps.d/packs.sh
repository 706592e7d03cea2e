# Story packs (src/pack, yarnloom-pack): libarchive reads and writes the archives and brings
# nettle, whose SHA-256 the packs use too; the benchmark compares an install with bsdtar.
yarnloom_packages+=(libarchive-dev nettle-dev)
yarnloom_test_packages+=(libarchive-tools)
