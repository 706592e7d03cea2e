// The Play Story window: a story played part by part with a fixed seed, on hold and resumed, an
// unfinished part, who the characters are, every branch on one page, and the window following
// the editor, opened from the main window with F5 and Shift+F5.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <vector>

#include "platform/a11y/accessibility.h"
#include "story/draft.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"
#include "support/worked_example.h"
#include "ui/play/play_window.h"

namespace yarnloom::testing {
namespace {

constexpr std::uint32_t Seed = 22;

// The story as the main window's draft holds it, on show at part, its boxes holding the grid's
// row; the lists as the example "Double Bogey Blues" has them.
Draft draftOf(const Story& story, int part = 1) {
    Draft draft;
    draft.title = story.StoryTitle;
    draft.author = story.AuthorName;
    draft.grid = story.StoryLines;
    draft.choices = {1, 1, 3, 4, 1, 0, 4, 7};
    draft.part = static_cast<std::int16_t>(part);
    for (int line = 1; line <= LinesPerPart; ++line) {
        draft.boxes[static_cast<std::size_t>(line - 1)] = story.StoryLines(part, line);
    }
    return draft;
}

QString nameOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}
QString descriptionOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

struct PlayWindowTest : ::testing::Test {
    // Before the window is made, as Main does: its actions make Qt ask for its accessible form.
    bool accessible = (installAccessibility(), true);
    PlayWindow window{Seed};

    ~PlayWindowTest() override { window.close(); }

    template <typename T = QWidget> T* child(const QString& name) {
        return control<T>(window, name);
    }
    QLabel* label(const char* name) { return child<QLabel>(name); }
    QPushButton* response(int k) { return control<QPushButton>(window, "cmdResponse", k); }

    // The responses on show, in their order.
    std::vector<std::string> shownResponses() {
        std::vector<std::string> texts;
        for (int k = 1; k <= 5; ++k) {
            if (response(k)->isVisibleTo(&window)) {
                texts.push_back(nameOf(response(k)).toStdString());
            }
        }
        return texts;
    }

    // A key as the keyboard sends it to whatever holds the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    void play(const Draft& draft, int fromPart) {
        window.play(draft, fromPart);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Where the response of line `line` of the grid is offered, as its key.
    Qt::Key keyFor(const Story& story, int part, int line) {
        const std::vector<std::string> shown = shownResponses();
        for (std::size_t p = 0; p < shown.size(); ++p) {
            if (shown[p] == story.StoryLines(part, line)) {
                return static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(p));
            }
        }
        ADD_FAILURE() << "line " << line << " of part " << part << " not offered";
        return Qt::Key_9;
    }
};

// Counts the times a control gets the focus.
struct FocusCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::FocusIn ? 1 : 0;
        return false;
    }
};

TEST_F(PlayWindowTest, ThePlayedPathThroughAllFourPartsWithTheFixedSeed) {
    const Story story = rainyDayChat();
    FocusCount statementFocus;
    label("lblStatement")->installEventFilter(&statementFocus);
    play(draftOf(story), 1);
    EXPECT_EQ(window.windowTitle(), "Play Story");
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(child<QTabWidget>("tabPlay")->currentWidget(), child("tabConversation"));
    // The orders the seed gives, part by part, as lines of the grid.
    const std::vector<int> orders[] = {{2, 3}, {4, 2, 3}, {3, 2}, {3, 2}};
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(label("lblPart")->text(), QStringLiteral("Part %1 of 4").arg(part));
        EXPECT_EQ(label("lblStatement")->text(), QString::fromStdString(story.StoryLines(part, 1)));
        // The reader hears each statement: the focus comes to it anew, also from itself, where
        // the keys were pressed.
        EXPECT_EQ(QApplication::focusWidget(), label("lblStatement"));
        EXPECT_EQ(statementFocus.count, part);
        std::vector<std::string> wanted;
        for (const int line : orders[part - 1]) {
            wanted.push_back(story.StoryLines(part, line));
        }
        EXPECT_EQ(shownResponses(), wanted);
        EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));
        // The number row, and for part 3 the keypad.
        press(keyFor(story, part, 2), part == 3 ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(label("lblOutcome")->text(), "The story is complete.");
    EXPECT_TRUE(label("lblOutcome")->isVisibleTo(&window));
    EXPECT_EQ(QApplication::focusWidget(), label("lblOutcome"));
    EXPECT_TRUE(shownResponses().empty());
    EXPECT_FALSE(child("cmdResume")->isVisibleTo(&window));
    auto* again = child<QPushButton>("cmdPlayAgain");
    ASSERT_TRUE(again->isVisibleTo(&window));
    EXPECT_EQ(nameOf(again), "Play Again");
    press(Qt::Key_1); // nothing is offered
    EXPECT_EQ(label("lblOutcome")->text(), "The story is complete.");

    // Tab reaches Play Again; Space presses it, and the story starts again where it started.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), again);
    press(Qt::Key_Space);
    EXPECT_EQ(label("lblPart")->text(), "Part 1 of 4");
    EXPECT_EQ(shownResponses().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), label("lblStatement"));
}

TEST_F(PlayWindowTest, AWrongResponsePutsTheStoryOnHoldAndResumeShowsThePartAgain) {
    const Story story = rainyDayChat();
    play(draftOf(story), 2);
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_EQ(shownResponses(),
              (std::vector<std::string>{"No, I will play on.", "Yes, let us get a drink.",
                                        "Maybe later."}));
    response(1)->click(); // a click as well as a key
    EXPECT_EQ(label("lblOutcome")->text(), "The story is on hold.");
    EXPECT_EQ(nameOf(label("lblOutcome")), "Outcome");
    EXPECT_EQ(descriptionOf(label("lblOutcome")), "The story is on hold.");
    EXPECT_EQ(QApplication::focusWidget(), label("lblOutcome"));
    EXPECT_TRUE(shownResponses().empty());
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_FALSE(child("cmdPlayAgain")->isVisibleTo(&window));
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        press(key);
    }
    EXPECT_EQ(label("lblOutcome")->text(), "The story is on hold.");

    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), child("cmdResume"));
    EXPECT_EQ(nameOf(child("cmdResume")), "Resume");
    press(Qt::Key_Space);
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));
    EXPECT_FALSE(child("cmdResume")->isVisibleTo(&window));
    EXPECT_EQ(QApplication::focusWidget(), label("lblStatement"));
    // Shuffled anew: the seed's next order.
    EXPECT_EQ(shownResponses(),
              (std::vector<std::string>{"Maybe later.", "Yes, let us get a drink.",
                                        "No, I will play on."}));
    press(Qt::Key_2);
    EXPECT_EQ(label("lblPart")->text(), "Part 3 of 4");
}

// Return presses Resume and Play Again where they are shown; the parts passed stay on the page
// above the part on show; Alt+Left and Backspace step one part back.
TEST_F(PlayWindowTest, ReturnGoesOnThePartsPassedStayAndBackStepsBack) {
    const Story story = rainyDayChat();
    play(draftOf(story), 2);
    auto* conversation = child<QTextBrowser>("txtConversation");
    EXPECT_FALSE(conversation->isVisibleTo(&window)); // nothing passed yet
    press(Qt::Key_Return);                            // nothing to press: nothing happens
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_EQ(shownResponses().size(), 3u);

    press(keyFor(story, 2, 2));
    ASSERT_EQ(label("lblPart")->text(), "Part 3 of 4");
    ASSERT_TRUE(conversation->isVisibleTo(&window));
    EXPECT_EQ(nameOf(conversation), "Conversation so far");
    const QString passedPart2 = conversation->toPlainText();
    EXPECT_TRUE(passedPart2.contains(QString::fromStdString(story.StoryLines(2, 1))));
    EXPECT_TRUE(passedPart2.contains(QString::fromStdString(story.StoryLines(2, 2))));
    EXPECT_FALSE(passedPart2.contains(QString::fromStdString(story.StoryLines(2, 3))));

    // A wrong response: Return resumes, the focus on the outcome as the reader left it.
    press(keyFor(story, 3, 3));
    ASSERT_EQ(label("lblOutcome")->text(), "The story is on hold.");
    ASSERT_EQ(QApplication::focusWidget(), label("lblOutcome"));
    press(Qt::Key_Return);
    EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));
    EXPECT_EQ(label("lblPart")->text(), "Part 3 of 4");
    EXPECT_EQ(shownResponses().size(), 2u);
    EXPECT_EQ(conversation->toPlainText(), passedPart2);

    // To the end: the whole conversation is on the page, and Return (the keypad's Enter here)
    // plays again.
    press(keyFor(story, 3, 2));
    press(keyFor(story, 4, 2));
    ASSERT_EQ(label("lblOutcome")->text(), "The story is complete.");
    for (int part = 2; part <= 4; ++part) {
        EXPECT_TRUE(
            conversation->toPlainText().contains(QString::fromStdString(story.StoryLines(part, 1))))
            << part;
    }
    // Back from the end shows part 4 again; Backspace steps back once more.
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(label("lblPart")->text(), "Part 4 of 4");
    EXPECT_EQ(shownResponses().size(), 2u);
    press(Qt::Key_Backspace);
    EXPECT_EQ(label("lblPart")->text(), "Part 3 of 4");
    EXPECT_EQ(conversation->toPlainText(), passedPart2);
    press(Qt::Key_Backspace);
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_FALSE(conversation->isVisibleTo(&window));
    press(Qt::Key_Backspace); // the part started at: no further back
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");

    for (int part = 2; part <= 4; ++part) {
        press(keyFor(story, part, 2));
    }
    ASSERT_EQ(label("lblOutcome")->text(), "The story is complete.");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_FALSE(conversation->isVisibleTo(&window));

    // With the focus on a response button, Return presses it.
    response(1)->setFocus(Qt::TabFocusReason);
    const std::string first = nameOf(response(1)).toStdString();
    press(Qt::Key_Return);
    EXPECT_EQ(label("lblPart")->text(),
              first == story.StoryLines(2, 2) ? "Part 3 of 4" : "Part 2 of 4");
    EXPECT_EQ(label("lblOutcome")->isVisibleTo(&window), first != story.StoryLines(2, 2));
}

TEST_F(PlayWindowTest, AnIncompletePartSaysSoInsteadOfItsButtons) {
    // The part on show in the editor has text in its boxes that is not committed: that is what
    // plays, and the boxes lack the first wrong response.
    Draft draft = draftOf(rainyDayChat(), 2);
    draft.boxes = {"Shall we wait?", "Yes.", "", "Maybe later.", "", ""};
    play(draft, 2);
    EXPECT_EQ(label("lblStatement")->text(), "Shall we wait?");
    EXPECT_EQ(label("lblOutcome")->text(), "This part is not finished.");
    EXPECT_EQ(QApplication::focusWidget(), label("lblOutcome"));
    EXPECT_TRUE(shownResponses().empty());
    EXPECT_FALSE(child("cmdResume")->isVisibleTo(&window));
    EXPECT_FALSE(child("cmdPlayAgain")->isVisibleTo(&window));
    press(Qt::Key_1);
    EXPECT_EQ(label("lblOutcome")->text(), "This part is not finished.");

    // Blanks are no text either; part 1 plays, and its correct response leads to part 2 here.
    draft.boxes[2] = "   ";
    play(draft, 1);
    press(keyFor(rainyDayChat(), 1, 2));
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_EQ(label("lblOutcome")->text(), "This part is not finished.");
}

TEST_F(PlayWindowTest, TheCharacterLineSaysWhoTheyAreFromTheAttributes) {
    const struct {
        Choices choices;
        const char* line;
    } cases[] = {
        {{1, 1, 3, 4, 1, 0, 4, 7},
         "A comedy: a divorced, playful woman and an older, widowed, grouchy man"},
        {{3, 0, 1, 0, 0, 1, 0, 6},
         "A golf story: an older, single, outgoing man and a married, nice woman"},
        {{8, 2, 2, 1, 2, 3, 5, 8},
         "A romance: an unmarried, shy person and a neat person of the same age"},
        {{10, 4, 5, 10, 3, 4, 5, 10}, "Any two characters"},
    };
    for (const auto& c : cases) {
        Draft draft = draftOf(rainyDayChat());
        draft.choices = c.choices;
        play(draft, 1);
        EXPECT_EQ(label("lblCharacters")->text(), c.line);
        EXPECT_EQ(nameOf(label("lblCharacters")), "Characters");
        EXPECT_EQ(descriptionOf(label("lblCharacters")), c.line);
    }
}

TEST_F(PlayWindowTest, AllBranchesShowsTheWorkedExampleOnOnePage) {
    play(draftOf(rainyDayChat()), 3);
    auto* tabs = child<QTabWidget>("tabPlay");
    EXPECT_EQ(tabs->tabText(1), "All Branches");
    tabs->setCurrentIndex(1);
    auto* page = child<QTextBrowser>("txtBranches");
    EXPECT_TRUE(page->isReadOnly());
    EXPECT_EQ(nameOf(page), "All Branches");
    EXPECT_EQ(page->toPlainText(), QString::fromUtf8("Rainy Day Chat\n"
                                                     "by Course Crew\n"
                                                     "Part 1 of 4\n"
                                                     "Looks like rain again.\n"
                                                     "Good thing we brought umbrellas. — moves on\n"
                                                     "I hate rain. — on hold\n"
                                                     "Part 2 of 4\n"
                                                     "Shall we wait in the clubhouse?\n"
                                                     "Yes, let us get a drink. — moves on\n"
                                                     "No, I will play on. — on hold\n"
                                                     "Maybe later. — on hold\n"
                                                     "Part 3 of 4\n"
                                                     "The coffee here is good.\n"
                                                     "Best on the course. — moves on\n"
                                                     "Too bitter for me. — on hold\n"
                                                     "Part 4 of 4\n"
                                                     "The sun is back out!\n"
                                                     "Back to the first tee, then. — moves on\n"
                                                     "I am staying here. — on hold"));
    // The number keys belong to the conversation: on this page they press nothing.
    page->setFocus();
    press(Qt::Key_1);
    press(Qt::Key_2);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(label("lblPart")->text(), "Part 3 of 4");
    EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));
}

TEST_F(PlayWindowTest, TextsShowAsTypedWithoutMarkupOrMnemonics) {
    Story story = rainyDayChat();
    story.StoryTitle = "<i>Fore</i>";
    story.StoryLines(1, 1) = "Bold <b>move</b>,  two blanks";
    story.StoryLines(1, 2) = "Fish & chips";
    story.StoryLines(1, 3) = "A && B &x";
    story.StoryLines(2, 4) = "";
    story.StoryLines(2, 5) = "After a gap";
    play(draftOf(story), 1);
    EXPECT_EQ(label("lblStatement")->text(), "Bold <b>move</b>,  two blanks");
    EXPECT_EQ(label("lblStatement")->textFormat(), Qt::PlainText);
    std::vector<std::string> shown = shownResponses();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"A && B &x", "Fish & chips"}));
    const QStringList lines = child<QTextBrowser>("txtBranches")->toPlainText().split('\n');
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"<i>Fore</i>", "by Course Crew", "Part 1 of 4",
                                            "Bold <b>move</b>,  two blanks",
                                            QString::fromUtf8("Fish & chips — moves on"),
                                            QString::fromUtf8("A && B &x — on hold")}));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("After a gap — on hold")));
    // "&x" made no key of its own: Alt+X presses nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));
}

TEST_F(PlayWindowTest, ReadersHearEveryPartByItsNameAndEscapeCloses) {
    play(draftOf(rainyDayChat()), 1);
    EXPECT_EQ(nameOf(label("lblPart")), "Part");
    EXPECT_EQ(descriptionOf(label("lblPart")), "Part 1 of 4");
    EXPECT_EQ(nameOf(label("lblStatement")), "Statement");
    EXPECT_EQ(descriptionOf(label("lblStatement")), "Looks like rain again.");
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(nameOf(response(k)), response(k)->text());
        EXPECT_EQ(descriptionOf(response(k)), QString::number(k));
    }
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Play Story");
    // Tab goes from the statement through the responses.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), response(1));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), response(2));
    // Every control that takes the focus has a name (the tabs' focus goes to their tab bar).
    for (QWidget* each : window.findChildren<QWidget*>()) {
        if (each->focusPolicy() != Qt::NoFocus && each->isVisibleTo(&window) &&
            each->focusProxy() == nullptr) {
            EXPECT_FALSE(nameOf(each).isEmpty()) << each->objectName().toStdString();
        }
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PlayWindowTest, FollowingAnEditStaysOnThePart) {
    Story story = rainyDayChat();
    play(draftOf(story), 1);
    press(keyFor(story, 1, 2));
    ASSERT_EQ(label("lblPart")->text(), "Part 2 of 4");
    const std::vector<std::string> before = shownResponses();

    // New texts on the part on show, and new attributes: shown at once, the order kept.
    story.StoryLines(2, 1) = "Shall we wait inside?";
    story.StoryLines(2, 4) = "Later, maybe.";
    Draft draft = draftOf(story, 2);
    draft.choices = {3, 4, 5, 10, 3, 4, 5, 10};
    window.follow(draft);
    EXPECT_EQ(label("lblPart")->text(), "Part 2 of 4");
    EXPECT_EQ(label("lblStatement")->text(), "Shall we wait inside?");
    std::vector<std::string> after = before;
    std::replace(after.begin(), after.end(), std::string("Maybe later."),
                 std::string("Later, maybe."));
    EXPECT_EQ(shownResponses(), after);
    EXPECT_EQ(label("lblCharacters")->text(), "A golf story: any two characters");
    EXPECT_TRUE(child<QTextBrowser>("txtBranches")
                    ->toPlainText()
                    .contains(QString::fromUtf8("Later, maybe. — on hold")));

    // Unfinished by the edit, then finished again.
    story.StoryLines(2, 2) = "";
    window.follow(draftOf(story, 2));
    EXPECT_EQ(label("lblOutcome")->text(), "This part is not finished.");
    EXPECT_TRUE(shownResponses().empty());
    story.StoryLines(2, 2) = "Yes, a drink.";
    window.follow(draftOf(story, 2));
    EXPECT_EQ(shownResponses().size(), 3u);
    EXPECT_FALSE(label("lblOutcome")->isVisibleTo(&window));

    // Closed, it follows nothing; the next play shows the story as it is then.
    window.close();
    story.StoryLines(2, 1) = "Unseen";
    window.follow(draftOf(story, 2));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(label("lblStatement")->text(), "Shall we wait inside?");
}

// ---- From the main window ----

struct PlayFromMainTest : MainWindowTest {
    PlayFromMainTest() { installAccessibility(); }

    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }

    PlayWindow* playWindow() {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<PlayWindow*>(each)) {
                return found;
            }
        }
        return nullptr;
    }

    QString shown(const char* name) {
        PlayWindow* play = playWindow();
        return play ? control<QLabel>(*play, name)->text() : QString();
    }

    // The worked example in the editor, on show at part 1.
    void putRainyDayChat() {
        document.open(OpenedStory{rainyDayChat(), document.LoadedChoices()}, "");
        document.LoadStory();
    }
};

TEST_F(PlayFromMainTest, F5PlaysFromPart1AndShiftF5FromThePartOnShowCommittingNothing) {
    frmMain& w = open();
    putRainyDayChat();
    click(w, "lblChange", 2);
    click(w, "lblChange", 2);
    ASSERT_EQ(document.CurrentPart(), 3);
    // Typed, not committed: the focus is in the title box, not in a story box.
    box("txtStatement")->setText("Is the coffee good?");
    box("txtStoryTitle")->setFocus();
    const StoryGrid grid = document.StoryLines();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
    PlayWindow* play = playWindow();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(play));
    EXPECT_EQ(play->windowTitle(), "Play Story");
    EXPECT_EQ(shown("lblPart"), "Part 3 of 4");
    EXPECT_EQ(shown("lblStatement"), "Is the coffee good?");
    EXPECT_EQ(document.StoryLines(), grid);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(play->testAttribute(Qt::WA_QuitOnClose)); // the editor's close ends the program

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(playWindow(), play); // one window, played again
    EXPECT_TRUE(QTest::qWaitForWindowActive(play));
    EXPECT_EQ(shown("lblPart"), "Part 1 of 4");
    EXPECT_EQ(shown("lblStatement"), "Looks like rain again.");
    EXPECT_EQ(document.CurrentPart(), 3);
}

TEST_F(PlayFromMainTest, ThePlayWindowFollowsEachCommitOnItsOwnPart) {
    frmMain& w = open();
    putRainyDayChat();
    editor().showPlayWindow(1);
    PlayWindow* play = playWindow();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(shown("lblPart"), "Part 1 of 4");

    // Part 1 edited in the editor: shown once the box commits, as it loses the focus.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    type(box("txtStatement"), "Looks like snow again.");
    EXPECT_EQ(shown("lblStatement"), "Looks like rain again.");
    box("txtAnswer(1)")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown("lblStatement"), "Looks like snow again.");

    // Another part edited: the window stays on its own part.
    click(w, "lblChange", 2);
    type(box("txtStatement"), "Shall we wait inside?");
    box("txtAnswer(1)")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown("lblPart"), "Part 1 of 4");
    EXPECT_EQ(shown("lblStatement"), "Looks like snow again.");
    EXPECT_TRUE(control<QTextBrowser>(*play, "txtBranches")
                    ->toPlainText()
                    .contains("Shall we wait inside?"));

    // The attributes follow at the next commit.
    attributeList(w, 1)->setCurrentIndex(3);
    click(w, "lblChange", 1);
    EXPECT_EQ(shown("lblCharacters").left(14), "A golf story: ");
}

TEST_F(PlayFromMainTest, TheKeysAreInTheMainWindowsDescription) {
    frmMain& w = open();
    const QString description = descriptionOf(&w);
    EXPECT_TRUE(description.contains("F5")) << description.toStdString();
    EXPECT_TRUE(description.contains("Shift+F5")) << description.toStdString();
}

} // namespace
} // namespace yarnloom::testing
