#pragma once

class QWidget;

namespace yarnloom {

// Gives window, and each control of it whose form sets a "designPointSize" property, a font of
// that point size. A form's fonts hold whole points only, and the design uses fractions (9.75 pt
// is 13 pixels at 96 dpi); controls without the property take the window's size.
void applyDesignPointSizes(QWidget& window);

} // namespace yarnloom
