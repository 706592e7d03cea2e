# The title colours' quick repaint on X11 draws with the X Render extension (src/platform/colour_repaint.cpp).
yarnloom_packages+=(libxcb-render0-dev)
