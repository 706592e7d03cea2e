# The start reads fontconfig's configuration on a thread of its own, through fontconfig's own
# interface (src/platform/look/font_configuration.cpp), so the build needs its headers.
yarnloom_packages+=(libfontconfig-dev)
