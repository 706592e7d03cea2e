#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/widgets/message_box.h"

namespace yarnloom::testing {

struct ShownBox {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
    // The window the box was shown over, or null; boxes compare by the four parts above.
    const QWidget* window = nullptr;

    bool operator==(const ShownBox& other) const {
        return text == other.text && caption == other.caption && buttons == other.buttons &&
               icon == other.icon;
    }
};

// Failure messages show a box as its four parts.
inline void PrintTo(const ShownBox& box, std::ostream* os) {
    *os << "{\"" << box.text << "\", \"" << box.caption << "\", "
        << (box.buttons == MessageButtons::Ok      ? "OK"
            : box.buttons == MessageButtons::YesNo ? "Yes/No"
                                                   : "Save/Don't Save/Cancel")
        << ", " << (box.icon == MessageIcon::Exclamation ? "exclamation" : "no icon") << "}";
}

// The one failure box of a command: caption "Error", an OK button and the exclamation icon.
inline ShownBox errorBox(std::string text) {
    return {std::move(text), "Error", MessageButtons::Ok, MessageIcon::Exclamation};
}

// A failure told by any other part of the program: the same box under the program's name.
inline ShownBox warningBox(std::string text) {
    return {std::move(text), "Yarnloom", MessageButtons::Ok, MessageIcon::Exclamation};
}

// Keeps every box the program shows, with the window it was shown over, and answers the
// questions from a script; when the script has run out, Yes, or Don't Save in the question before
// unsaved changes are dropped (the answers that go on, as a writer who has seen the box before
// would).
class RecordingMessageBoxes : public MessageBoxes {
public:
    MessageAnswer present(QWidget* window, const std::string& text, const std::string& caption,
                          MessageButtons buttons, MessageIcon icon) override {
        boxes.push_back({text, caption, buttons, icon, window});
        if (whileShown) {
            whileShown(boxes.back());
        }
        if (quitting) {
            return buttons == MessageButtons::YesNo               ? MessageAnswer::No
                   : buttons == MessageButtons::SaveDiscardCancel ? MessageAnswer::Cancel
                                                                  : MessageAnswer::Ok;
        }
        if (buttons == MessageButtons::Ok) {
            return MessageAnswer::Ok;
        }
        if (answers.empty()) {
            return buttons == MessageButtons::SaveDiscardCancel ? MessageAnswer::Discard
                                                                : MessageAnswer::Yes;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<ShownBox> boxes;
    std::deque<MessageAnswer> answers;
    // Runs while each box is up, as another program may do things while the writer reads it.
    std::function<void(const ShownBox&)> whileShown;
    // Set once the program is told to end (a signal) while a box is up: that box and every later
    // one answer as a Qt box does once the event loops quit: at once, with No, Cancel or OK.
    bool quitting = false;
};

} // namespace yarnloom::testing
