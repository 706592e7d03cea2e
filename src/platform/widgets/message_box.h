#pragma once

#include <string>

class QWidget;

namespace yarnloom {

// SaveDiscardCancel is the question before unsaved changes are dropped: "Save" (the default),
// "Don't Save" and "Cancel" (Escape).
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel };

// The one way the program shows a message box. Texts are exact, lines separated by CR.
// Tests replace it with a recorder.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const std::string& text, const std::string& caption,
                               MessageButtons buttons, MessageIcon icon) = 0;
};

// Modal Qt message boxes; a CR in the text becomes a line break.
class QtMessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override;
};

} // namespace yarnloom
