# The title colours' quick repaint on X11 draws with the X Render extension (src/platform/title_repaint/colour_repaint.cpp).
yarnloom_packages+=(libxcb-render0-dev)
# The title colours' leg (tests/legs/55-title-colours-x11.sh) also runs under a compositing manager.
yarnloom_test_packages+=(xcompmgr)
