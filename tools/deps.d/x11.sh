# The title colours' quick repaint on X11 draws with the X Render extension (src/platform/title_repaint/colour_repaint.cpp).
yarnloom_packages+=(libxcb-render0-dev)
