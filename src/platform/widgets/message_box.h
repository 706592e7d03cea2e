#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace yarnloom {

// SaveDiscardCancel is the question before unsaved changes are dropped: "Save" (the default),
// "Don't Save" and "Cancel" (Escape).
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel };

// The one way the program shows a message box. Texts are exact, lines separated by CR.
// Tests replace it with a recorder (an implementation of present()).
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a box and returns its answer; notices that came while it was up follow it.
    MessageAnswer show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon);
    // An OK box that comes of itself (a timer's, not the writer's command): shown at once, or,
    // while a box is up, once it is answered, so that no box opens over an unanswered question.
    void notify(const std::string& text, const std::string& caption, MessageIcon icon);
    // Runs step at once when no box is up, else once the box that is up is answered: a step that
    // shows boxes of its own (the start's questions, a queued command's) never opens them over
    // another.
    void afterBoxes(std::function<void()> step);
    // True while a box is up.
    bool isShowing() const { return open_ > 0; }

protected:
    virtual MessageAnswer present(const std::string& text, const std::string& caption,
                                  MessageButtons buttons, MessageIcon icon) = 0;

private:
    int open_ = 0;
    std::vector<std::function<void()>> waiting_;
};

// Modal Qt message boxes; a CR in the text becomes a line break.
class QtMessageBoxes : public MessageBoxes {
protected:
    MessageAnswer present(const std::string& text, const std::string& caption,
                          MessageButtons buttons, MessageIcon icon) override;
};

} // namespace yarnloom
