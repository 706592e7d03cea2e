#pragma once

#include <vector>

#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"

class QLineEdit;
class QWidget;

namespace yarnloom {

class BoxSpelling;

// Spell checking in the main window's story boxes: a BoxSpelling named "spelling", a child of
// window, whose failures are told in message boxes. It reads the dictionary and the word list
// once the window has first painted, so the start-up is not delayed.
BoxSpelling* checkStorySpelling(QWidget& window, const std::vector<QLineEdit*>& boxes,
                                const EditorSettings& settings, MessageBoxes& messages);

} // namespace yarnloom
