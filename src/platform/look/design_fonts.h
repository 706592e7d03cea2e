#pragma once

#include <functional>

class QWidget;

namespace yarnloom {

// Gives window, and each control of it whose form sets a "designPointSize" property, a font of
// that point size. A form's fonts hold whole points only, and the design uses fractions (9.75 pt
// is 13 pixels at 96 dpi); controls without the property take the window's size.
void applyDesignPointSizes(QWidget& window);

// Runs setUp (the form's setupUi) with each "designPointSize" the form sets on window or a
// control of it applied at once, then applyDesignPointSizes. A control that lays its text out as
// it is made (a line edit does) then does so in the design's size only: applied afterwards, the
// first layout loads fonts at the application's size that the shown window never uses.
void setUpAtDesignPointSizes(QWidget& window, const std::function<void()>& setUp);

// The text size of the windows in the system's face (the library and the windows beside it), the
// size they are laid out for: 12 pixels at 96 dpi. Their forms set it as "designPointSize"; a
// window built in code sets the property itself.
constexpr double SystemFacePointSize = 9;

} // namespace yarnloom
