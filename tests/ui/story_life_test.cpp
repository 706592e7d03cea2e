// The story's life in the main window: a new story, the question before unsaved changes are
// dropped, a renamed story's earlier file offered to the trash, and the ticks remembered between
// runs and in the draft.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "story/draft.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "support/host_trash.h"

namespace yarnloom::testing {
namespace {

const ShownBox DiscardQuestion{"This story has changes that are not saved.\rSave them first?",
                               "Yarnloom", MessageButtons::SaveDiscardCancel,
                               MessageIcon::Exclamation};

// What the window shows of the story: every story box, title and author, the eight lists and
// the part label. The folder box and the ticks are the window's, not the story's.
struct ShownStory {
    // Keyed by object name, which for a numbered box includes its number, as in txtAnswer(4). A
    // map keeps the names sorted, so two printed snapshots line up.
    std::map<std::string, std::string> boxes;
    std::map<std::string, int> lists;
    std::string part;
    // Compares both maps and the label, so a box that is missing counts as a difference just as
    // changed text does.
    bool operator==(const ShownStory&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed EXPECT_EQ names the boxes and
// lists instead of dumping raw bytes.
void PrintTo(const ShownStory& shown, std::ostream* os) {
    *os << shown.part;
    for (const auto& [name, text] : shown.boxes) {
        *os << ", " << name << "=\"" << text << "\"";
    }
    for (const auto& [name, index] : shown.lists) {
        *os << ", " << name << "=" << index;
    }
}

// Copies the texts and indexes out, so a snapshot stays as it was while the same window goes on
// changing. That is what lets a test hold one from before a command against one from after it.
ShownStory shownStory(const frmMain& w) {
    ShownStory shown;
    for (const QLineEdit* box : w.findChildren<QLineEdit*>()) {
        if (box->objectName() != "txtDirectory") {
            shown.boxes[box->objectName().toStdString()] = box->text().toStdString();
        }
    }
    // The attribute lists are numbered from 1, so the loop includes AttributeCount itself.
    for (int n = 1; n <= AttributeCount; ++n) {
        shown.lists[attributeList(w, n)->objectName().toStdString()] =
            attributeList(w, n)->currentIndex();
    }
    shown.part = control<QLabel>(w, "lblStorySection")->text().toStdString();
    return shown;
}

struct StoryLifeTest : ChooserTest {
    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }
    QCheckBox* tick(int k) { return control<QCheckBox>(*window, "chkFolder", k); }

    // Slot 0 holds tick 1, and the order is Standard, Firaxis, More Stories, The Sims. So {true,
    // false, true, false} means Standard and More Stories.
    std::array<bool, 4> ticks() {
        return {tick(1)->isChecked(), tick(2)->isChecked(), tick(3)->isChecked(),
                tick(4)->isChecked()};
    }
    void setTicks(std::array<bool, 4> wanted) {
        for (int k = 1; k <= 4; ++k) {
            tick(k)->setChecked(wanted[static_cast<std::size_t>(k - 1)]);
        }
    }

    // A key as the keyboard sends it to whatever holds the focus.
    static void press(QKeyCombination key) {
        // Qt reports no focus widget while none of the application's windows is active, so a test
        // must have the window active and a box focused before it presses a key. A failed
        // assertion here leaves only this helper; the calling test runs on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // Focus given for a mouse reason leaves the selection alone, where a Tab reason would select
    // the whole text. So the keys go in at the cursor, or replace what the caller selected. Real
    // key events also raise textEdited, which setText does not.
    static void typeKeys(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, text);
    }

    void keepDraft() {
        // Stands in for the timer running out, so no test waits for the interval. QTimer's timeout
        // is a private signal that cannot be emitted from outside, hence the call by name. The
        // result is not checked, so callers that rely on a draft assert hasDraft() afterwards.
        QMetaObject::invokeMethod(control<QTimer>(*window, "DraftTimer"), "timeout");
    }

    // The draft a copy keeps (each keeps one of its own, newest first).
    std::string keptDraftName() const {
        const std::vector<std::string> names = DraftFileNames(DraftFolder(settings.AppDir, '/'));
        // With no draft there is no front() to take; the default string returned instead is what
        // hasDraft() reads as none.
        return names.empty() ? std::string() : names.front();
    }
    bool hasDraft() const { return !keptDraftName().empty(); }
    std::string keptDraftPath() const {
        // An ASSERT needs a function returning void, so this can only record the failure. Without
        // a draft the path returned is then the folder alone.
        EXPECT_TRUE(hasDraft());
        return DraftFolder(settings.AppDir, '/') + keptDraftName();
    }
    // Reads the file afresh at each call and needs no window, so it also serves after the window
    // is closed and destroyed.
    Draft keptDraft() const { return LoadDraftFile(keptDraftPath()); }

    // The default pattern counts only the copies set aside when a story was discarded, not the
    // draft kept for the story being edited. A folder that does not exist gives an empty list.
    QStringList draftFiles(const QString& pattern = QStringLiteral("discarded-*.txt")) const {
        return QDir(home.path() + "/drafts").entryList({pattern}, QDir::Files, QDir::Name);
    }

    std::string themeFile(const char* theme, const std::string& name) const {
        return QDir::toNativeSeparators(game.path() + "/Themes/" + theme + "/").toStdString() +
               name;
    }

    void openFromStandard(const QString& name) {
        openInOpenMode();
        openFolderLine("Standard");
        selectFile(name);
        clickTick();
        // The chooser pointer is checked only after pending deletions have run; before that the
        // closed chooser could still exist.
        processDeletes();
        ASSERT_FALSE(chooser);
    }

    // The title box retyped, as a writer renames the story.
    void retitle(const QString& title) {
        // The selection survives typeKeys, which focuses as a mouse would, so the first key
        // replaces the old title instead of adding to it.
        box("txtStoryTitle")->selectAll();
        typeKeys(box("txtStoryTitle"), title);
    }

    void closeAndReopen() {
        // The close has to come before the reset, because it is the close that stores the ticks
        // and the draft. The old window is then destroyed, so a frmMain reference taken earlier
        // must not be used after this call.
        window->close();
        window.reset();
        openMain();
    }
};

TEST_F(StoryLifeTest, NewShowsExactlyAFreshStartAndKeepsTheFolderAndTheTicks) {
    frmMain& w = openMain();
    const ShownStory fresh = shownStory(w);
    EXPECT_EQ(fresh.boxes.at("txtStoryTitle"), "Enter Name Here");
    EXPECT_EQ(fresh.boxes.at("txtAuthorName"), "Enter Name Here");
    EXPECT_EQ(fresh.part, "Story Part 1");

    // A story opened, renamed, its attributes and part 3 changed, on show on part 3; other ticks.
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openFromStandard("GMSOOFMNLost Ball.txt");
    retitle("Found Ball");
    typeKeys(box("txtAuthorName"), "X");
    attributeList(w, 2)->setCurrentIndex(0);
    emit attributeList(w, 2)->activated(0);
    press(QKeyCombination(Qt::CTRL, Qt::Key_PageDown));
    press(QKeyCombination(Qt::CTRL, Qt::Key_PageDown));
    typeKeys(box("txtAnswer(4)"), "typed on part 3");
    setTicks({false, true, true, false});
    keepDraft();
    ASSERT_TRUE(hasDraft());
    const std::string folder = settings.SimGolfDir;
    const std::string dirDat = readBytes(dirDatPath());
    ASSERT_NE(shownStory(w), fresh);

    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    EXPECT_EQ(messages.boxes, std::vector<ShownBox>{DiscardQuestion});
    EXPECT_EQ(shownStory(w), fresh);
    EXPECT_EQ(QApplication::focusWidget(), box("txtStoryTitle"));
    // The document holds what it holds at a start: nothing opened, saved or changed.
    EXPECT_EQ(document.story(), Story{});
    EXPECT_EQ(document.StoryFileName(), "");
    EXPECT_EQ(document.LoadedChoices(), (Choices{-1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(document.openedFrom(), "");
    EXPECT_TRUE(document.savedTo().empty());
    EXPECT_FALSE(document.isModified());
    // Its draft has done its job; the discarded copy stays.
    EXPECT_FALSE(hasDraft());
    EXPECT_FALSE(control<QTimer>(w, "DraftTimer")->isActive());
    EXPECT_EQ(draftFiles().size(), 1);
    // The game folder and the ticks stay, and so does dir.dat.
    EXPECT_EQ(box("txtDirectory")->text(), gamePath());
    EXPECT_EQ(settings.SimGolfDir, folder);
    EXPECT_EQ(readBytes(dirDatPath()), dirDat);
    EXPECT_EQ(ticks(), (std::array<bool, 4>{false, true, true, false}));

    // New again: no changes, so no question, and still the fresh start.
    messages.boxes.clear();
    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(shownStory(w), fresh);

    // The new story comes from no file: its first save asks about no earlier one.
    setTicks({true, false, false, false});
    StoryGrid grid;
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= 3; ++line) {
            grid(part, line) = "line " + std::to_string(line);
        }
    }
    setGrid(grid);
    document.LoadStory();
    box("txtStoryTitle")->setText("Lost Ball");
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].caption, "Success");
    EXPECT_TRUE(exists(themeFile("Standard", "GMSOOFMNLost Ball.txt")));
}

// The first typing replaces "Enter Name Here": at the start, after New, and in the author box
// when Tab reaches it; the start text itself is what it was.
TEST_F(StoryLifeTest, TheFirstTypingReplacesTheStartText) {
    openMain();
    ASSERT_EQ(QApplication::focusWidget(), box("txtStoryTitle"));
    QTest::keyClicks(QApplication::focusWidget(), "Caddie Confidential");
    EXPECT_EQ(box("txtStoryTitle")->text(), "Caddie Confidential");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box("txtAuthorName"));
    QTest::keyClicks(QApplication::focusWidget(), "Ann Keys");
    EXPECT_EQ(box("txtAuthorName")->text(), "Ann Keys");

    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    ASSERT_EQ(box("txtStoryTitle")->text(), "Enter Name Here");
    ASSERT_EQ(QApplication::focusWidget(), box("txtStoryTitle"));
    QTest::keyClicks(QApplication::focusWidget(), "Tee Time");
    EXPECT_EQ(box("txtStoryTitle")->text(), "Tee Time");
    // A title of the writer's own is not selected when the focus comes back by code.
    box("txtStatement")->setFocus(Qt::OtherFocusReason);
    box("txtStoryTitle")->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(box("txtStoryTitle")->hasSelectedText());
}

// Each command that drops the story: New by its key, Open by its button and by its key.
enum class Dropping { NewKey, OpenButton, OpenKey };

// Each TEST_P below runs once per command, with GetParam() telling which one.
struct DroppingTest : StoryLifeTest, ::testing::WithParamInterface<Dropping> {
    // The two key commands go through press(), so a box must hold the focus before this is called.
    // The button needs none.
    void run() {
        switch (GetParam()) {
        case Dropping::NewKey:
            press(QKeyCombination(Qt::CTRL, Qt::Key_N));
            break;
        case Dropping::OpenButton:
            click(*window, "cmdOpen");
            break;
        case Dropping::OpenKey:
            press(QKeyCombination(Qt::CTRL, Qt::Key_O));
            break;
        }
    }
    // Both Open commands lead to the chooser and New does not, which is why the tests expect one
    // showing or none from the same line.
    bool opens() const { return GetParam() != Dropping::NewKey; }

    // The window holds a story with changes, its draft kept, the focus in a box.
    void typeAStory() {
        frmMain& w = openMain();
        box("txtDirectory")->setText(gamePath());
        retitle("Mine");
        typeKeys(box("txtStatement"), "Not saved yet");
        // Set before the draft is kept, so that the draft on disk already carries these ticks.
        setTicks({true, false, true, false});
        keepDraft();
        ASSERT_TRUE(hasDraft());
        // The key commands are sent to the focused widget, and this puts the focus in a box of the
        // story itself.
        box("txtAnswer(2)")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w.isActiveWindow());
    }
};

TEST_P(DroppingTest, WithoutChangesNothingIsAsked) {
    openMain();
    box("txtDirectory")->setText(gamePath());
    box("txtStatement")->setFocus(Qt::TabFocusReason);
    run();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(chooserShowings, opens() ? 1 : 0);
    // The folder is made only when there is a draft to write, so its absence shows that neither a
    // kept nor a discarded draft was made.
    EXPECT_FALSE(QDir(home.path() + "/drafts").exists());
}

TEST_P(DroppingTest, NoKeepsEverythingAndRunsNothing) {
    typeAStory();
    const ShownStory before = shownStory(*window);
    const std::string draft = readBytes(keptDraftPath());
    messages.answers = {MessageAnswer::Cancel};
    run();
    EXPECT_EQ(messages.boxes, std::vector<ShownBox>{DiscardQuestion});
    EXPECT_EQ(chooserShowings, 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(shownStory(*window), before);
    EXPECT_EQ(document.StoryLines()(1, 1), "Not saved yet");
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(readBytes(keptDraftPath()), draft);
    EXPECT_TRUE(draftFiles().isEmpty());
    EXPECT_EQ(ticks(), (std::array<bool, 4>{true, false, true, false}));
}

TEST_P(DroppingTest, YesKeepsWhatTheEditorHeldAsADiscardedDraftThenGoesOn) {
    typeAStory();
    typeKeys(box("txtAnswer(1)"), "typed after the last draft");
    messages.answers = {MessageAnswer::Discard};
    run();
    EXPECT_EQ(messages.boxes, std::vector<ShownBox>{DiscardQuestion});
    EXPECT_EQ(chooserShowings, opens() ? 1 : 0);
    const QStringList kept = draftFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression("^discarded-\\d{8}-\\d{6}\\.txt$").match(kept[0]).hasMatch())
        << kept[0].toStdString();
    const Draft discarded =
        ParseDraft(readBytes(settings.AppDir + "/drafts/" + kept[0].toStdString()));
    EXPECT_EQ(discarded.title, "Mine");
    EXPECT_EQ(discarded.boxes[0], "Not saved yet");
    EXPECT_EQ(discarded.boxes[1], "typed after the last draft");
    EXPECT_EQ(discarded.ticks, (std::array<bool, 4>{true, false, true, false}));
    if (opens()) {
        // The story is dropped only once another one is opened: until then it and its draft stay.
        EXPECT_TRUE(hasDraft());
        EXPECT_EQ(box("txtStatement")->text(), "Not saved yet");
        clickCancel(*chooser);
        processDeletes();
    } else {
        EXPECT_FALSE(hasDraft());
        EXPECT_EQ(box("txtStatement")->text(), "");
    }
}

TEST_P(DroppingTest, YesWhenTheDiscardedDraftCannotBeWrittenDropsNothing) {
    openMain();
    box("txtDirectory")->setText(gamePath());
    typeKeys(box("txtStatement"), "Still here");
    // A file takes the drafts folder's place (the draft kept so far goes with it).
    QDir(home.path() + "/drafts").removeRecursively();
    writeBytes(settings.AppDir + "/drafts", "a file where the folder should be");
    messages.answers = {MessageAnswer::Discard};
    run();
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0], DiscardQuestion);
    EXPECT_EQ(messages.boxes[1],
              warningBox("The story could not be kept in " + settings.AppDir + Sep + "drafts" +
                         Sep + ".\rIt stays in the editor, so nothing is lost"));
    EXPECT_EQ(chooserShowings, 0);
    EXPECT_EQ(box("txtStatement")->text(), "Still here");
    EXPECT_TRUE(document.isModified());
}

// Save runs the save command with its own boxes, and the command goes on only once the story is
// in every ticked folder: an incomplete story, a No at the confirmation or a failed write keep it.
TEST_P(DroppingTest, SaveWritesTheStoryFirstAndGoesOnOnlyWhenItWasWritten) {
    typeAStory();
    const auto saveAnswer = [this] {
        messages.boxes.clear();
        messages.answers = {MessageAnswer::Save, MessageAnswer::No};
        run();
    };

    // Incomplete: the save's own box, and the story stays, not kept aside.
    saveAnswer();
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0], DiscardQuestion);
    EXPECT_EQ(messages.boxes[1].caption, "Error");
    EXPECT_EQ(chooserShowings, 0);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(box("txtStatement")->text(), "Not saved yet");
    EXPECT_TRUE(draftFiles().isEmpty());

    for (int part = 1; part <= 4; ++part) {
        for (int line = 1; line <= 3; ++line) {
            setLine(part, line, "Line " + std::to_string(part) + "." + std::to_string(line));
        }
    }
    document.LoadStory();
    box("txtStatement")->setFocus(Qt::TabFocusReason);

    // Complete, and No at the confirmation: nothing written, the story stays.
    saveAnswer();
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].caption, "Proceed?");
    EXPECT_EQ(chooserShowings, 0);
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(QDir(gamePath() + "/Themes/Standard").isEmpty());

    // The first ticked folder is gone: the failure box, the story stays.
    QDir(gamePath() + "/Themes/Standard").removeRecursively();
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Save, MessageAnswer::Yes};
    run();
    ASSERT_EQ(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[2].caption, "Error");
    EXPECT_EQ(chooserShowings, 0);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(box("txtStatement")->text(), "Line 1.1");
    QDir().mkpath(gamePath() + "/Themes/Standard");

    // Yes at the confirmation: written into both ticked folders, then the command goes on.
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Save, MessageAnswer::Yes};
    run();
    ASSERT_GE(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[1].caption, "Proceed?");
    EXPECT_EQ(messages.boxes[2], (ShownBox{"Story saved successfully", "Success",
                                           MessageButtons::Ok, MessageIcon::None}));
    const std::string saved = document.StoryFileName();
    EXPECT_TRUE(exists(themeFile("Standard", saved)));
    EXPECT_TRUE(exists(themeFile("More Stories", saved)));
    EXPECT_FALSE(document.isModified());
    // Saved, so nothing is kept aside as discarded.
    EXPECT_TRUE(draftFiles().isEmpty());
    if (opens()) {
        EXPECT_EQ(chooserShowings, 1);
        clickCancel(*chooser);
        processDeletes();
    } else {
        EXPECT_EQ(box("txtStatement")->text(), "");
        EXPECT_EQ(box("txtStoryTitle")->text(), "Enter Name Here");
    }
}

// A new Dropping value is tested only once it is listed here, and it needs its own case in run().
INSTANTIATE_TEST_SUITE_P(Commands, DroppingTest,
                         ::testing::Values(Dropping::NewKey, Dropping::OpenButton,
                                           Dropping::OpenKey));

TEST_F(StoryLifeTest, TheBrowseButtonTheCloseAnOpenedAndASavedStoryAskNothing) {
    frmMain& w = openMain();
    typeKeys(box("txtStatement"), "Not saved");
    press(QKeyCombination(Qt::CTRL, Qt::Key_D));
    EXPECT_EQ(chooserShowings, 1);
    clickCancel(*chooser);
    processDeletes();
    EXPECT_TRUE(messages.boxes.empty());

    // Opened over: the changes are gone, so New asks nothing.
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    messages.answers = {MessageAnswer::Discard};
    openFromStandard("GMSOOFMNLost Ball.txt");
    EXPECT_EQ(messages.boxes, std::vector<ShownBox>{DiscardQuestion});
    messages.boxes.clear();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box("txtStatement")->setFocus(Qt::TabFocusReason);
    press(QKeyCombination(Qt::CTRL, Qt::Key_O));
    EXPECT_TRUE(messages.boxes.empty());
    clickCancel(*chooser);
    processDeletes();

    // Saved: asks nothing either.
    typeKeys(box("txtStatement"), "!");
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.back().caption, "Success");
    messages.boxes.clear();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box("txtStatement")->setFocus(Qt::TabFocusReason);
    press(QKeyCombination(Qt::CTRL, Qt::Key_N));
    EXPECT_TRUE(messages.boxes.empty());

    // The close is never refused and asks nothing.
    typeKeys(box("txtStatement"), "Not saved again");
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(messages.boxes.empty());
}

// ---- A renamed story ----

// The desktop's trash in a temporary XDG_DATA_HOME, with HOME beside it on the same file system
// as the game folder, so the trash used is that one and never the developer's own.
struct TrashFolder {
    // Declared first and so destroyed last: the folder is removed only after the destructor has
    // put the environment back.
    QTemporaryDir root;
    QByteArray home = qgetenv("HOME");
    QByteArray data = qgetenv("XDG_DATA_HOME");
    // qgetenv gives the same empty result for an unset variable and an empty one. This flag tells
    // them apart, so the destructor can unset what was not set before.
    bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");

    TrashFolder() {
        QDir(root.path()).mkpath("home");
        QDir(root.path()).mkpath("data");
        qputenv("HOME", (root.path() + "/home").toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
    }
    ~TrashFolder() {
        qputenv("HOME", home);
        hadData ? qputenv("XDG_DATA_HOME", data) : qunsetenv("XDG_DATA_HOME");
    }

    // Trashed files lie in Trash/files below the data folder. Before anything is trashed that
    // folder is missing and the list is empty.
    QStringList files() const {
        return QDir(root.path() + "/data/Trash/files").entryList(QDir::Files, QDir::Name);
    }
    std::string file(const QString& name) const {
        return readWholeFile(
            pathFromUtf8((root.path() + "/data/Trash/files/" + name).toStdString()));
    }
};

struct RenameTest : StoryLifeTest {
    // Built with the fixture, before any test body runs, so the environment already points to the
    // temporary folders when a window opens.
    TrashFolder trash;
    const std::string lostBall = readBytes(example("GMSOOFMNLost Ball.txt"));

    QStringList theme(const char* name) const {
        return QDir(game.path() + "/Themes/" + name).entryList(QDir::Files, QDir::Name);
    }

    void save() { click(*window, "cmdSave"); }
    // For names a test learns only while running, whose sorted order it cannot write down
    // beforehand.
    std::set<QString> themeSet(const char* name) const {
        // Both iterators must come from one list; calling theme() for each would pair iterators of
        // two separate lists.
        const QStringList files = theme(name);
        return {files.begin(), files.end()};
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> shown;
        for (const ShownBox& each : messages.boxes) {
            shown.push_back(each.caption);
        }
        return shown;
    }
};

TEST_F(RenameTest, YesMovesTheVeryFileTheStoryWasInToTheTrash) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    for (const char* folder : {"Standard", "Firaxis", "More Stories"}) {
        copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt", folder);
    }
    openMain();
    openFromStandard("GMSOOFMNLost Ball.txt");
    setTicks({true, false, true, false});
    retitle("Found Ball");
    // Firaxis holds the story too, not ticked: No leaves its copy as it is.
    messages.answers = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes};
    save();
    ASSERT_EQ(messages.boxes.size(), 4u);
    EXPECT_EQ(messages.boxes[1].text, "Story saved successfully");
    EXPECT_EQ(messages.boxes[2],
              (ShownBox{"This story was opened from 'Firaxis', which was not ticked, so its copy "
                        "is older.\rUpdate it too?",
                        "Yarnloom", MessageButtons::YesNo, MessageIcon::None}));
    // Only the file it was opened from, by its path: More Stories' file of that name is one the
    // story was never read from.
    EXPECT_EQ(messages.boxes[3],
              (ShownBox{"The story was saved under a new name.\rMove the earlier file to the "
                        "trash?\r" +
                            themeFile("Standard", "GMSOOFMNLost Ball.txt"),
                        "Yarnloom", MessageButtons::YesNo, MessageIcon::None}));
    EXPECT_EQ(theme("Standard"), QStringList{"GMSOOFMNFound Ball.txt"});
    EXPECT_EQ(theme("More Stories"),
              (QStringList{"GMSOOFMNFound Ball.txt", "GMSOOFMNLost Ball.txt"}));
    // A folder this save did not write keeps its copy: there it is no stale one.
    EXPECT_EQ(theme("Firaxis"), QStringList{"GMSOOFMNLost Ball.txt"});
    QStringList trashed = trash.files();
    ASSERT_EQ(trashed.size(), 1) << trashed.join(", ").toStdString();
    EXPECT_TRUE(trashed.front().startsWith("GMSOOFMNLost Ball")) << trashed.front().toStdString();
    EXPECT_EQ(trash.file(trashed.front()), lostBall);

    // Renamed once more: the two files the last save wrote are the earlier ones now.
    const std::string found = readBytes(themeFile("Standard", "GMSOOFMNFound Ball.txt"));
    retitle("Ball Found");
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    ASSERT_EQ(messages.boxes.size(), 3u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[2].text,
              "The story was saved under a new name.\rMove the earlier files to the trash?\r" +
                  themeFile("Standard", "GMSOOFMNFound Ball.txt") + "\r" +
                  themeFile("More Stories", "GMSOOFMNFound Ball.txt"));
    EXPECT_EQ(theme("Standard"), QStringList{"GMSOOFMNBall Found.txt"});
    EXPECT_EQ(theme("More Stories"),
              (QStringList{"GMSOOFMNBall Found.txt", "GMSOOFMNLost Ball.txt"}));
    trashed = trash.files();
    ASSERT_EQ(trashed.size(), 3) << trashed.join(", ").toStdString();
    EXPECT_EQ(trash.file(trashed.filter("Found Ball").front()), found);

    // Saved again under the same name: nothing is asked.
    messages.boxes.clear();
    save();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success"}));
}

// The story was opened from one game folder and saved into another that holds an unrelated story
// of the same name: that one is neither offered to the trash nor "updated".
TEST_F(RenameTest, AFileOfTheSameNameInAnotherGameFolderIsNeverOffered) {
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    QTemporaryDir other;
    const std::string otherStory = readBytes(fixture("check/GMSOOFMNShort Author.txt"));
    ASSERT_NE(otherStory, lostBall);
    for (const char* folder : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
        ASSERT_TRUE(QDir(other.path()).mkpath(QString("Themes/") + folder));
        writeBytes(other.path().toStdString() + "/Themes/" + folder + "/GMSOOFMNLost Ball.txt",
                   otherStory);
    }
    openMain();
    openFromStandard("GMSOOFMNLost Ball.txt");
    box("txtDirectory")->setText(other.path());
    setTicks({true, false, false, false});
    retitle("Found Ball");
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success"}))
        << ::testing::PrintToString(messages.boxes);
    for (const char* folder : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
        EXPECT_EQ(
            readBytes(other.path().toStdString() + "/Themes/" + folder + "/GMSOOFMNLost Ball.txt"),
            otherStory)
            << folder;
    }
    EXPECT_EQ(readBytes(themeFile("Standard", "GMSOOFMNLost Ball.txt")), lostBall);
    EXPECT_TRUE(trash.files().isEmpty());
}

// Another program rewrote the file after it was opened: it is no longer the story's earlier file.
TEST_F(RenameTest, AFileChangedSinceItWasOpenedOrSavedIsNeverOffered) {
    const std::string opened = copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openMain();
    openFromStandard("GMSOOFMNLost Ball.txt");
    const std::string rewritten = readBytes(fixture("check/GMSOOFMNShort Author.txt"));
    writeBytes(opened, rewritten);
    setTicks({true, false, false, false});
    retitle("Found Ball");
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success"}))
        << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(readBytes(opened), rewritten);

    // The same for a file the last save wrote.
    const std::string saved = themeFile("Standard", "GMSOOFMNFound Ball.txt");
    writeBytes(saved, rewritten);
    retitle("Ball Found");
    messages.boxes.clear();
    save();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success"}))
        << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(readBytes(saved), rewritten);
    EXPECT_TRUE(trash.files().isEmpty());
}

// A story that lives in theme folders not ticked at the save: Yes updates them too, each file by
// its own name, so no copy differing only in letter case is added beside it.
TEST_F(RenameTest, YesUpdatesTheCopiesInTheFoldersNotTickedByTheirOwnNames) {
    const std::string teeTime = fixture("check/LMSAYFMNTee Time.txt");
    copyStory(teeTime, "LMSAYFMNTee Time.txt", "Firaxis");
    copyStory(teeTime, "LMSAYFMNTee Time.TXT", "The Sims");
    openMain();
    openInOpenMode();
    openFolderLine("Firaxis");
    selectFile("LMSAYFMNTee Time.txt");
    clickTick();
    processDeletes();
    ASSERT_FALSE(chooser);
    setTicks({true, false, false, false});
    typeKeys(box("txtStatement"), " Changed");
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    ASSERT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success", "Yarnloom", "Success"}));
    EXPECT_EQ(messages.boxes[2],
              (ShownBox{"This story was opened from 'Firaxis' and 'The Sims', which were not "
                        "ticked, so their copies are older.\rUpdate them too?",
                        "Yarnloom", MessageButtons::YesNo, MessageIcon::None}));
    const std::string saved = readBytes(themeFile("Standard", "LMSAYFMNTee Time.txt"));
    EXPECT_NE(saved.find(" Changed\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(themeFile("Firaxis", "LMSAYFMNTee Time.txt")), saved);
    EXPECT_EQ(theme("The Sims"), QStringList{"LMSAYFMNTee Time.TXT"});
    EXPECT_EQ(readBytes(themeFile("The Sims", "LMSAYFMNTee Time.TXT")), saved);
    EXPECT_TRUE(theme("More Stories").isEmpty());

    // Saved again with The Sims ticked: its file is written over by its own name and stays (no
    // rename to offer), and the two other copies are older now.
    messages.boxes.clear();
    setTicks({false, false, false, true});
    typeKeys(box("txtStatement"), " Again");
    messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    save();
    EXPECT_EQ(theme("The Sims"), QStringList{"LMSAYFMNTee Time.TXT"});
    EXPECT_NE(readBytes(themeFile("The Sims", "LMSAYFMNTee Time.TXT")).find(" Again\r\n"),
              std::string::npos);
    ASSERT_EQ(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[2].text,
              "This story was opened from 'Standard' and 'Firaxis', which were not ticked, so "
              "their copies are older.\rUpdate them too?");
    EXPECT_EQ(readBytes(themeFile("Firaxis", "LMSAYFMNTee Time.txt")), saved);
}

TEST_F(RenameTest, NoLeavesBothAndTheNextRenameAsksAboutTheNameLastSaved) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    openMain();
    box("txtDirectory")->setText(gamePath());
    StoryGrid grid;
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= 3; ++line) {
            grid(part, line) = "line " + std::to_string(line);
        }
    }
    setGrid(grid);
    document.LoadStory();
    retitle("The Lost Ball");
    // A story begun here and saved for the first time has no earlier file.
    save();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success"}));
    const std::string first = document.StoryFileName();

    // An attribute changed: another name.
    attributeList(*window, 1)->setCurrentIndex(0);
    emit attributeList(*window, 1)->activated(0);
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    save();
    ASSERT_EQ(captions(), (std::vector<std::string>{"Proceed?", "Success", "Yarnloom"}));
    EXPECT_EQ(messages.boxes[2].text, "The story was saved under a new name.\rMove the earlier "
                                      "file to the trash?\r" +
                                          themeFile("Standard", first));
    const std::string second = document.StoryFileName();
    ASSERT_NE(first, second);
    EXPECT_EQ(themeSet("Standard"),
              (std::set<QString>{QString::fromStdString(first), QString::fromStdString(second)}));
    EXPECT_TRUE(trash.files().isEmpty());

    // The title changed too: the question names the name saved last, not the first.
    retitle("The Found Ball");
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    ASSERT_EQ(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[2].text, "The story was saved under a new name.\rMove the earlier "
                                      "file to the trash?\r" +
                                          themeFile("Standard", second));
    EXPECT_EQ(trash.files(), QStringList{QString::fromStdString(second)});
    EXPECT_EQ(theme("Standard").size(), 2);
}

TEST_F(RenameTest, AFileTheTrashRefusesStaysAndOneBoxSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "the freedesktop trash's folders: Windows has its recycle bin";
#endif
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt", "The Sims");
    // No trash can be made where a file stands. The editor runs in its home folder.
    QDir(trash.root.path()).rmdir("data");
    writeBytes((trash.root.path() + "/data").toStdString(), "not a folder");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    openMain();
    openFromStandard("GMSOOFMNLost Ball.txt");
    setTicks({true, false, false, true});
    retitle("Found Ball");
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    save();
    const QStringList inHome = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QDir::setCurrent(before);
    ASSERT_EQ(messages.boxes.size(), 4u) << ::testing::PrintToString(messages.boxes);
    const ShownBox& failure = messages.boxes[3];
    EXPECT_EQ(failure.caption, "Error");
    EXPECT_EQ(failure.buttons, MessageButtons::Ok);
    EXPECT_EQ(failure.icon, MessageIcon::Exclamation);
    const std::string prefix = "The earlier file could not be moved to the trash:\r";
    EXPECT_TRUE(
        failure.text.starts_with(prefix + themeFile("Standard", "GMSOOFMNLost Ball.txt") + ": "))
        << failure.text;
    // The Sims' file of that name is not the one the story was opened from: never offered.
    EXPECT_EQ(failure.text.find(themeFile("The Sims", "GMSOOFMNLost Ball.txt")), std::string::npos)
        << failure.text;
    EXPECT_EQ(theme("Standard"), (QStringList{"GMSOOFMNFound Ball.txt", "GMSOOFMNLost Ball.txt"}));
    EXPECT_EQ(theme("The Sims"), (QStringList{"GMSOOFMNFound Ball.txt", "GMSOOFMNLost Ball.txt"}));
    EXPECT_EQ(readBytes(themeFile("Standard", "GMSOOFMNLost Ball.txt")), lostBall);
    // Nothing was put aside in the home folder instead of a trash.
    EXPECT_FALSE(inHome.contains("files")) << inHome.join(", ").toStdString();
    EXPECT_FALSE(inHome.contains("info")) << inHome.join(", ").toStdString();
}

// ---- The ticks ----

TEST_F(StoryLifeTest, TheTicksSurviveARestartInTheirOwnFileAndDirDatStaysOneLine) {
    openMain();
    EXPECT_EQ(ticks(), (std::array<bool, 4>{true, false, false, false}));
    box("txtDirectory")->setText(gamePath());
    setTicks({false, true, false, true});
    closeAndReopen();
    EXPECT_EQ(ticks(), (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(readBytes(dirDatPath()), gamePath().toStdString() + Sep + "\r\n");
    const std::string ini = readBytes(settings.AppDir + "/yarnloom.ini");
    EXPECT_NE(ini.find("[SaveTo]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Firaxis=true"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Standard=false"), std::string::npos) << ini;
    setTicks({true, true, true, true});
    closeAndReopen();
    EXPECT_EQ(ticks(), (std::array<bool, 4>{true, true, true, true}));
    QTest::qWait(20);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(StoryLifeTest, AMissingOrUnreadableSettingsFileTicksStandardOnlyWithoutABox) {
    const std::string ini = settings.AppDir + "/yarnloom.ini";
    // Only Firaxis is unreadable here, yet the valid values beside it are dropped too. The ticks
    // are taken as a whole or not at all.
    const std::string brokenValue = "[SaveTo]\nStandard=false\nFiraxis=maybe\nMoreStories=true\n"
                                    "TheSims=true\n";
    // TheSims is absent. Its three readable neighbours do not count either, so Standard is ticked
    // in spite of its false.
    const std::string missingKey = "[SaveTo]\nStandard=false\nFiraxis=true\nMoreStories=true\n";
    // The length is passed because the text begins with a zero byte, at which a string built from
    // the bare literal would end.
    const std::string notIni = std::string("\x00\xff\x01[[[=\n", 7);
    for (const std::string* content : {&brokenValue, &missingKey, &notIni}) {
        writeBytes(ini, *content);
        openMain();
        QTest::qWait(20);
        EXPECT_EQ(ticks(), (std::array<bool, 4>{true, false, false, false}));
        EXPECT_TRUE(messages.boxes.empty());
        window.reset();
    }
    // The file must go before a folder can be made under its name. That folder then stands for a
    // settings file which exists but cannot be read.
    std::filesystem::remove(pathFromUtf8(ini));
    QDir(home.path()).mkpath("yarnloom.ini");
    openMain();
    QTest::qWait(20);
    EXPECT_EQ(ticks(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(StoryLifeTest, ARestoredDraftBringsItsTicksBackAndAnOlderOneLeavesThem) {
    openMain();
    typeKeys(box("txtStatement"), "Kept with its ticks");
    setTicks({false, false, true, true});
    // The close writes the draft and the settings file, so the different ticks may be written to
    // that file only after it.
    window->close();
    window.reset();
    ASSERT_EQ(keptDraft().ticks, (std::array<bool, 4>{false, false, true, true}));
    // Between the runs the remembered ticks became others.
    writeBytes(settings.AppDir + "/yarnloom.ini",
               "[SaveTo]\nStandard=true\nFiraxis=true\nMoreStories=false\nTheSims=false\n");
    messages.answers = {MessageAnswer::Yes};
    openMain();
    // The question about the draft comes from the event loop after openMain() has returned, so the
    // test waits for it before looking at the boxes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ(box("txtStatement")->text(), "Kept with its ticks");
    // The draft held the last two ticks and the settings file the first two: the draft wins.
    EXPECT_EQ(ticks(), (std::array<bool, 4>{false, false, true, true}));
    window->close();
    window.reset();

    // A draft kept before drafts held the ticks: restored, the remembered ticks stay.
    Draft older = keptDraft();
    // The ticks of a draft are optional, and emptying them gives the shape of an older one.
    older.ticks.reset();
    // Saved under the same name, so it takes the place of the draft that had ticks and is the one
    // offered at the next start.
    KeepDraftFile(DraftFolder(settings.AppDir, '/'), keptDraftName(), older);
    writeBytes(settings.AppDir + "/yarnloom.ini",
               "[SaveTo]\nStandard=true\nFiraxis=true\nMoreStories=false\nTheSims=false\n");
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Yes};
    openMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ(box("txtStatement")->text(), "Kept with its ticks");
    // With no ticks in the draft, the settings file decides, and it has Standard and Firaxis.
    EXPECT_EQ(ticks(), (std::array<bool, 4>{true, true, false, false}));
}

// A tick changed on a story with changes reaches its draft too.
TEST_F(StoryLifeTest, ATickChangedAfterTheLastDraftIsKeptAtTheClose) {
    openMain();
    typeKeys(box("txtStatement"), "Changes");
    keepDraft();
    // Changed after the draft was kept and with no timeout following, so only the close can carry
    // these ticks into the file.
    setTicks({false, true, false, false});
    window->close();
    window.reset();
    EXPECT_EQ(keptDraft().ticks, (std::array<bool, 4>{false, true, false, false}));
}

// ---- A signal while a box is up ----

// Every file of the home and the game folder and the trash, by path; the drafts without their
// time line, and this copy's own draft left out (the test looks at it itself), as are the locks.
std::map<std::string, std::string> filesIn(const std::vector<QString>& roots,
                                           const std::string& ownDraftPrefix) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const QString& root : roots) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(pathFromUtf8(root.toStdString()))) {
            const std::string path = utf8FromPath(entry.path());
            const std::string name = utf8FromPath(entry.path().filename());
            if (!entry.is_regular_file() || entry.path().parent_path().filename() == "locks" ||
                name.starts_with(ownDraftPrefix)) {
                continue;
            }
            std::string bytes = readWholeFile(entry.path());
            if (name.starts_with("draft") || name.starts_with("discarded-")) {
                bytes = QString::fromStdString(bytes)
                            .remove(QRegularExpression("saved: [^\r]*\r\n"))
                            .toStdString();
            }
            files[path] = bytes;
        }
    }
    return files;
}

// A draft as the story it brings back: the boxes' texts in their part of the grid, whether
// committed or not, and no time.
std::string storyOf(Draft draft) {
    draft.grid = DraftGrid(draft);
    draft.boxes = {};
    draft.savedAt.clear();
    return DraftText(draft);
}

struct SignalAtBoxTest;

struct SignalCase {
    const char* name;
    // Brings the box up, the main window open with Lost Ball in Standard.
    std::function<void(SignalAtBoxTest&)> run;
    // The box the signal comes at.
    std::function<bool(const ShownBox&)> at;
    // Whether the story can be kept as a draft at all there.
    bool keepable = true;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

struct SignalAtBoxTest : RenameTest, ::testing::WithParamInterface<SignalCase> {
    // A draft of a copy that ended, to be offered at a start.
    void plantEndedDraft(const std::string& name, const std::string& statement) {
        Draft draft;
        draft.savedAt = "2026-12-22T05:31:07Z";
        draft.boxes[0] = statement;
        KeepDraftFile(DraftFolder(settings.AppDir, '/'), name, draft);
    }
    // The editor started again on the home as it now is.
    void restart() {
        window.reset();
        openMain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.quitting; }, 2000));
    }
};

bool captioned(const ShownBox& box, const char* caption) {
    return box.caption == caption;
}

// Above any pid Linux gives (pid_max is at most 2^22), so it never runs.
const std::string EndedCopyDraft = "draft-4194305-aa.txt";

const SignalCase SignalCases[] = {
    {"QuestionBeforeNew",
     [](SignalAtBoxTest& t) {
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), "Typed before New");
         SignalAtBoxTest::press(Qt::ControlModifier | Qt::Key_N);
     },
     [](const ShownBox& box) { return box.buttons == MessageButtons::SaveDiscardCancel; }},
    {"IncompleteStory",
     [](SignalAtBoxTest& t) {
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), "Not enough to save");
         t.save();
     },
     [](const ShownBox& box) { return captioned(box, "Error"); }},
    {"Proceed",
     [](SignalAtBoxTest& t) {
         t.openFromStandard("GMSOOFMNLost Ball.txt");
         t.retitle("Found Ball");
         t.save();
     },
     [](const ShownBox& box) { return captioned(box, "Proceed?"); }},
    {"Success",
     [](SignalAtBoxTest& t) {
         t.openFromStandard("GMSOOFMNLost Ball.txt");
         t.setTicks({true, true, false, false});
         t.retitle("Found Ball");
         t.save();
     },
     [](const ShownBox& box) { return captioned(box, "Success"); }},
    {"UpdateThemToo",
     [](SignalAtBoxTest& t) {
         t.copyStory(ChooserTest::example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt",
                     "Firaxis");
         t.openFromStandard("GMSOOFMNLost Ball.txt");
         t.setTicks({true, false, false, false});
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), " Changed");
         t.save();
     },
     [](const ShownBox& box) { return box.text.ends_with("Update it too?"); }},
    {"TrashOffer",
     [](SignalAtBoxTest& t) {
         t.openFromStandard("GMSOOFMNLost Ball.txt");
         t.setTicks({true, false, false, false});
         t.retitle("Found Ball");
         t.save();
     },
     [](const ShownBox& box) { return box.text.starts_with("The story was saved under a new"); }},
    {"SaveFailure",
     [](SignalAtBoxTest& t) {
         t.openFromStandard("GMSOOFMNLost Ball.txt");
         t.setTicks({true, false, true, false});
         QDir(t.game.path() + "/Themes/More Stories").removeRecursively();
         t.retitle("Found Ball");
         t.save();
     },
     [](const ShownBox& box) { return captioned(box, "Error"); }},
    {"Credits",
     [](SignalAtBoxTest& t) {
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), "Typed before the credits");
         click(*t.window, "cmdInfo");
     },
     [](const ShownBox& box) { return captioned(box, "Credits"); }},
    {"DraftCannotBeKept",
     [](SignalAtBoxTest& t) {
         t.writeBytes(t.settings.AppDir + "/drafts", "a file where the folder should be\r\n");
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), "Not to be kept");
         t.keepDraft();
     },
     [](const ShownBox& box) { return box.text.starts_with("Your unsaved story cannot be kept"); },
     false},
    {"CloseAnyway",
     [](SignalAtBoxTest& t) {
         t.writeBytes(t.settings.AppDir + "/drafts", "a file where the folder should be\r\n");
         SignalAtBoxTest::typeKeys(t.box("txtStatement"), "Not to be kept");
         QCloseEvent close;
         QApplication::sendEvent(t.window.get(), &close);
     },
     [](const ShownBox& box) { return box.text.ends_with("Close anyway?"); }, false},
    // At the start: the boxes before the restore question hold it back, and it is never
    // answered for the writer.
    {"MissingPicturesBeforeTheRestoreQuestion",
     [](SignalAtBoxTest& t) {
         t.plantEndedDraft(EndedCopyDraft, "An ended copy's story");
         QDir(t.home.path() + "/Art").removeRecursively();
         t.restart();
     },
     [](const ShownBox& box) { return box.text.starts_with("Some pictures could not be found"); }},
    {"UnreadableDraftBeforeTheRestoreQuestion",
     [](SignalAtBoxTest& t) {
         t.plantEndedDraft(EndedCopyDraft, "An ended copy's story");
         const std::string folder = DraftFolder(t.settings.AppDir, '/');
         t.writeBytes(folder + "draft.txt", "not a draft\r\n");
         // Drafts are offered newest first: the broken one must come first even when both
         // files get the same time from the file system's clock.
         std::filesystem::last_write_time(folder + EndedCopyDraft,
                                          std::filesystem::last_write_time(folder + "draft.txt") -
                                              std::chrono::minutes(1));
         t.restart();
     },
     [](const ShownBox& box) {
         return box.text.find("could not be read back") != std::string::npos;
     }},
};

// The program told to end while any of its boxes is up keeps the draft as a close does, and what
// follows the box changes no file, trashes nothing and moves no draft aside.
TEST_P(SignalAtBoxTest, EndsAsACloseAndWhatFollowsTheBoxChangesNothing) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    openMain();
    const std::string ownDraft =
        "draft-" + std::to_string(QCoreApplication::applicationPid()) + "-";
    const std::vector<QString> roots = {home.path(), game.path(), trash.root.path()};
    std::map<std::string, std::string> atSignal;
    bool modified = false;
    std::string draft;
    messages.whileShown = [&](const ShownBox& box) {
        if (messages.quitting || !GetParam().at(box)) {
            return;
        }
        editor().closeForSignal();
        messages.quitting = true;
        modified = document.isModified();
        draft = storyOf(document.currentDraft());
        atSignal = filesIn(roots, ownDraft);
    };
    GetParam().run(*this);
    QTest::qWait(50);
    ASSERT_TRUE(messages.quitting) << "no such box: " << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(filesIn(roots, ownDraft), atSignal);
    if (modified && GetParam().keepable) {
        ASSERT_TRUE(hasDraft());
        EXPECT_TRUE(keptDraftName().starts_with(ownDraft)) << keptDraftName();
        EXPECT_EQ(storyOf(keptDraft()), draft);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBox, SignalAtBoxTest, ::testing::ValuesIn(SignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace yarnloom::testing
