#pragma once

#include <string>

class QWidget;

namespace yarnloom {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No };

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
