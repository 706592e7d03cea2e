# The dark desktop's leg (tests/legs/65-dark-contrast.sh): Qt's GTK theme with GTK's Adwaita and
# its dark variant, ImageMagick for the screenshots it measures, and the end-to-end legs' display,
# buses and screen-reader client (a11y.sh).
yarnloom_test_packages+=(qt6-gtk-platformtheme imagemagick)
