#pragma once

#include <QKeySequence>
#include <QWidget>

#include <functional>

namespace yarnloom {

// Binds key to command anywhere in window: the command runs when the key is pressed while the
// window is active and enabled, whichever of its controls has the focus. A disabled window takes
// no keys, even when the window manager hands it the activation.
void addWindowKey(QWidget& window, const QKeySequence& key, std::function<void()> command);

} // namespace yarnloom
