#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "document/story_document.h"
#include "story/draft.h"
#include "story/play.h"
#include "ui/actions.h"

class QLabel;
class QPushButton;

namespace Ui {
class PlayWindow;
}

namespace yarnloom {

// The story as a player meets it, beside the editor: the part's statement and its responses in a
// shuffled order, each pressed by its button or by its key 1 to 5; the outcome of each; and on a
// second tab every branch of the story on one page. The parts passed so far stay above the part on
// show, and Back steps one part back. It reads the story it is given and changes
// nothing in it. Not modal; Escape closes it.
class PlayWindow : public QWidget {
    Q_OBJECT

public:
    // The seed fixes the order of the responses at each showing of a part.
    explicit PlayWindow(std::uint32_t seed = std::random_device{}(), QWidget* parent = nullptr);
    ~PlayWindow() override;

    // Plays story from part 1 to 4 (another part plays from 1): shows the window, in front and
    // active, on the conversation.
    void play(const Draft& story, int fromPart);
    // The story changed in the editor: the new texts, on the part on show. Nothing while the
    // window is closed or before anything was played.
    void follow(const Draft& story);
    // Follows the story in the editor from now on: each commit, each part shown and each story
    // opened or begun reaches the window as follow() does.
    void followDocument(StoryDocument& document);

private:
    void cmdResponse_Click(int index);
    void cmdResume_Click();
    void cmdPlayAgain_Click();
    // Return: Resume or Play Again where one is shown, else the response button in focus.
    void pressShownButton();
    void stepBack();
    void showConversation();
    void connectKeys();

public:
    // The window's commands; without a window they only describe them.
    static std::vector<ActionRow> keyRows(PlayWindow* window);

private:
    // Shows the play's state; with moveFocus, the focus goes to what a reader is to hear next:
    // the statement while responses are offered, else the outcome.
    void showPlay(bool moveFocus);
    void showStory(const Draft& story);
    void showBranches(const Draft& story);

    std::unique_ptr<Ui::PlayWindow> ui_;
    std::array<QPushButton*, 5> cmdResponse_{};
    std::array<QLabel*, 5> lblKey_{};
    StoryPlay play_;
    bool played_ = false;
    StoryDocument::Listening listening_;
};

} // namespace yarnloom
