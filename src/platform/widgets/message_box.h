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

// A box's caption is the program's name, except for the few boxes whose caption is fixed: a
// failure of the save, the open or the chooser ("Error"), the save's question ("Proceed?") and
// its report ("Success"), and the credits.
enum class MessageCaption { Program, Error, Proceed, Success, Credits };

// The text of a caption: "Yarnloom", "Error", "Proceed?", "Success", "Credits".
std::string captionText(MessageCaption caption);

// The one way the program shows a message box. Texts are exact, lines separated by CR. Every box
// belongs to a window (any of its widgets stands for it): it opens over that window as its
// parent, whichever window is active. Tests replace the boxes with a recorder (an implementation
// of present()).
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a box over window and returns its answer; notices that came while it was up follow
    // it. window is null only for a command tested without one.
    MessageAnswer show(QWidget* window, const std::string& text, MessageButtons buttons,
                       MessageIcon icon, MessageCaption caption = MessageCaption::Program);
    // An OK box that comes of itself (a timer's, not the writer's command): shown at once, or,
    // while a box is up, once it is answered, so that no box opens over an unanswered question.
    // A window closed by then leaves the box without one.
    void notify(QWidget* window, const std::string& text, MessageIcon icon,
                MessageCaption caption = MessageCaption::Program);
    // Runs step at once when no box is up, else once the box that is up is answered: a step that
    // shows boxes of its own (the start's questions, a queued command's) never opens them over
    // another.
    void afterBoxes(std::function<void()> step);
    // True while a box is up.
    bool isShowing() const { return open_ > 0; }

protected:
    // window is the top-level window the box belongs to, or null.
    virtual MessageAnswer present(QWidget* window, const std::string& text,
                                  const std::string& caption, MessageButtons buttons,
                                  MessageIcon icon) = 0;

private:
    int open_ = 0;
    std::vector<std::function<void()>> waiting_;
};

// Modal Qt message boxes over their window; a CR in the text becomes a line break. A box without a
// window on screen (none given, or one not shown yet, as the chooser during its load) opens over
// the active window.
class QtMessageBoxes : public MessageBoxes {
protected:
    MessageAnswer present(QWidget* window, const std::string& text, const std::string& caption,
                          MessageButtons buttons, MessageIcon icon) override;
};

} // namespace yarnloom
