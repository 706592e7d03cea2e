#pragma once

class QWidget;

namespace yarnloom {

// Draws a frame in the highlight colour along the widget's edge while it has the focus. The
// style's own frame of a list shows no focus, and an empty list has no item to show it either.
// For a scroll area's paint event, after its own frame is drawn.
void paintFocusFrame(QWidget& widget);

} // namespace yarnloom
