// Replace in Stories on a copy of the fixture game folder: the preview of every change with its
// ticks and totals, what Replace writes (and nothing else), the refusals, a file changed since the
// preview, a regular expression with captures, and Ctrl+Z in the library back byte for byte.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "support/files.h"
#include "support/host_trash.h"
#include "support/recording_message_boxes.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::RecordingMessageBoxes;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

// The tests read this folder and copy from it but write nothing into it, because every run and
// every test starts from the same files.
const fs::path Fixture = fs::path(YARNLOOM_FIXTURES) / "library";

// Every file below a folder and its bytes, by path relative to it.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // The iterator's order is unspecified, so the sorted map makes two snapshots comparable. Keys
    // use forward slashes on every platform, which lets Missing, Wedged and Tee serve as keys.
    // Folders are passed over, so an empty folder left behind would not show in a comparison.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).generic_string()] =
                readWholeFile(entry.path());
        }
    }
    return files;
}

// Each test gets its own copy of the themes, a library window reading it and the Replace dialog
// opened from that window. The library is declared after the folder and the message recorder, so
// it is destroyed before either of them.
struct ReplaceTest : ::testing::Test {
    TempFolder game;
    RecordingMessageBoxes messages;
    std::unique_ptr<StoryLibrary> library;
    ReplaceStories* dialog = nullptr;

    ReplaceTest() {
        // The copy has to be complete before setGameFolder, or the library could read a
        // half-filled folder.
        fs::copy(Fixture / "Themes", game.path() / "Themes", fs::copy_options::recursive);
        library = std::make_unique<StoryLibrary>(messages);
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        // The library is still reading after setGameFolder returns, so the wait keeps the event
        // loop running for up to ten seconds. The checks here are EXPECT because an ASSERT returns
        // from its function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
        library->activateWindow();
        // Ctrl+H is sent as a real key press, and a window's shortcut answers only while that
        // window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(library.get()));
        QTest::keyClick(library->findChild<QTableView*>("tblStories"), Qt::Key_H,
                        Qt::ControlModifier);
        // The library hands out no pointer to the dialog here, so it is looked up by type among
        // the visible top-level windows.
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<ReplaceStories*>(each); found && found->isVisible()) {
                dialog = found;
            }
        }
        EXPECT_NE(dialog, nullptr);
    }

    template <typename T> T* child(const char* name) const {
        // A control that is not found fails the test with its name, and null is returned. It has
        // to be an EXPECT, since the function returns a value.
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* list() const { return child<QTreeWidget>("lstChanges"); }
    std::string totals() const { return child<QLabel>("lblTotals")->text().toStdString(); }

    void look(const QString& find, const QString& replace, bool matchCase, bool wholeWord,
              bool expression = false) const {
        // The options and both texts are set before Return is pressed in the find box, so the
        // preview is made once from the complete input. Callers read rows() straight afterwards
        // without waiting.
        child<QCheckBox>("chkMatchCase")->setChecked(matchCase);
        child<QCheckBox>("chkWholeWord")->setChecked(wholeWord);
        child<QCheckBox>("chkExpression")->setChecked(expression);
        child<QLineEdit>("txtFind")->setText(find);
        child<QLineEdit>("txtReplace")->setText(replace);
        QTest::keyClick(child<QLineEdit>("txtFind"), Qt::Key_Return);
    }
    // Each row of the preview: a file's, then its changes' (part, line, before, after, note).
    std::vector<std::string> rows() const {
        // Empty columns are kept, so each separator has a fixed place. A title belongs to no part,
        // so its row starts with the separator, as in " | Title | The Missing Putter | The Missing
        // wedge | ", and an empty note leaves one at the end.
        std::vector<std::string> shown;
        for (int f = 0; f < list()->topLevelItemCount(); ++f) {
            const QTreeWidgetItem* file = list()->topLevelItem(f);
            shown.push_back((file->text(0) + " | " + file->text(5)).toStdString());
            for (int c = 0; c < file->childCount(); ++c) {
                const QTreeWidgetItem* change = file->child(c);
                shown.push_back(QStringList{change->text(1), change->text(2), change->text(3),
                                            change->text(4), change->text(5)}
                                    .join(" | ")
                                    .toStdString());
            }
        }
        return shown;
    }
    fs::path themes() const { return game.path() / "Themes"; }
    void replace() const {
        // The library reads the folder again after a replace. Waiting for that to end keeps later
        // steps, such as Ctrl+Z, from running into it.
        child<QPushButton>("cmdReplace")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
    }
};

// Paths relative to Themes, used both as keys of filesBelow() and as ends of real paths. Wedged is
// the name after replacing with a lower-case "wedge", since the replacement goes in exactly as
// typed.
const char* const Missing = "Firaxis/MxxLxFSBThe Missing Putter.txt";
const char* const Wedged = "Firaxis/MxxLxFSBThe Missing wedge.txt";
const char* const Tee = "The Sims/LMSAYFMNTee Time.TXT";

} // namespace

TEST_F(ReplaceTest, PreviewListsEveryChangeAndReplaceWritesOnlyThoseThenCtrlZTakesThemBack) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    const std::map<std::string, std::string> before = filesBelow(themes());
    // Without match case, "Putter." and "putter" are both found. Whole word keeps out "Putters do
    // not just walk away.", which the match case test below does list.
    look("putter", "wedge", false, true);
    // In the table's order, by title.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{
                  "The Sims/LMSAYFMNTee Time.TXT | ",
                  "2 | Wrong Response 2 | Putter. | wedge. | ",
                  "Firaxis/MxxLxFSBThe Missing Putter.txt | renamed to MxxLxFSBThe "
                  "Missing wedge.txt with its title; the old file goes to the trash",
                  " | Title | The Missing Putter | The Missing wedge | ",
                  "1 | Statement | Has anyone seen my putter? | Has anyone seen my wedge? | ",
              }));
    // The title and the statement of one file and one response of the other make three changes.
    // The rename follows from the title and is counted apart.
    EXPECT_EQ(totals(), "3 changes in 2 files, 3 ticked, 1 file renamed");
    EXPECT_EQ(dialog->changes().size(), 2u);

    replace();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "3 changes made.");
    // The expected state is the earlier snapshot with just the previewed edits made by hand, so
    // comparing whole maps also catches any other file written, added or lost.
    std::map<std::string, std::string> expected = before;
    std::string& tee = expected[Tee];
    tee.replace(tee.find("Putter."), 6, "wedge");
    // This has to be a copy, not a reference like the one above, because its entry is erased
    // before the text is stored under the new name.
    std::string missing = expected[Missing];
    missing.replace(missing.find("my putter"), 9, "my wedge");
    missing.replace(missing.find("Missing Putter"), 14, "Missing wedge");
    expected.erase(Missing);
    expected[Wedged] = missing;
    EXPECT_EQ(filesBelow(themes()), expected);
    EXPECT_TRUE(list()->topLevelItemCount() == 0) << "a preview is made once";

    // The dialog was the window in use, and Ctrl+Z belongs to the library, so the library must be
    // active again before the key is sent.
    library->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
    QTest::keyClick(library->findChild<QTableView*>("tblStories"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
    EXPECT_EQ(filesBelow(themes()), before);
}

TEST_F(ReplaceTest, MatchCaseAndTheTicksChooseWhatIsWritten) {
    const std::map<std::string, std::string> before = filesBelow(themes());
    // Match case drops the statement's lower-case "putter", and without whole word the search also
    // hits inside "Putters", giving "Wedges".
    look("Putter", "Wedge", true, false);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "The Sims/LMSAYFMNTee Time.TXT | ",
                          "2 | Wrong Response 2 | Putter. | Wedge. | ",
                          "Firaxis/MxxLxFSBThe Missing Putter.txt | renamed to MxxLxFSBThe "
                          "Missing Wedge.txt with its title; the old file goes to the trash",
                          " | Title | The Missing Putter | The Missing Wedge | ",
                          "1 | Wrong Response 1 | Putters do not just walk away. | Wedges do not "
                          "just walk away. | ",
                      }));
    // The first file's tick off: it stays as it is. The title's tick off: the name stays.
    list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // With the title unticked nothing is renamed and no old file goes to the trash, which is why
    // this test runs without the trash check the others make.
    list()->topLevelItem(1)->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(list()->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
    // One of this file's two changes is still ticked, so its own box is half ticked. The first
    // file's change lost its tick along with its file, leaving one of three.
    EXPECT_EQ(list()->topLevelItem(1)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(totals(), "3 changes in 2 files, 1 ticked");
    replace();
    std::map<std::string, std::string> expected = before;
    std::string& missing = expected[Missing];
    missing.replace(missing.find("Putters do"), 7, "Wedges");
    EXPECT_EQ(filesBelow(themes()), expected);
}

TEST_F(ReplaceTest, AnExpressionReplacesWithItsCapturesAndAnInvalidOneSaysWhyAtOnce) {
    // The box is ticked first so that the text is judged as an expression while it is typed;
    // Return is not pressed. "(putt" has five characters, so the missing parenthesis is reported
    // at the sixth.
    child<QCheckBox>("chkExpression")->setChecked(true);
    child<QLineEdit>("txtFind")->setText("(putt");
    EXPECT_EQ(child<QLabel>("lblMessage")->text(),
              "The expression is not valid: missing closing parenthesis (at character 6).");
    EXPECT_FALSE(child<QPushButton>("cmdPreview")->isEnabled());

    // After C++ escaping the replacement is \2 \1, which swaps the two words: "carry putters"
    // becomes "putters carry". "Putters do not just walk away." is absent because no word stands
    // before it to match.
    look("(\\w+) (putters?)", "\\2 \\1", false, true, true);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "Firaxis/MxxLxFSBThe Missing Putter.txt | renamed to MxxLxFSBThe "
                          "Putter Missing.txt with its title; the old file goes to the trash",
                          " | Title | The Missing Putter | The Putter Missing | ",
                          "1 | Statement | Has anyone seen my putter? | Has anyone seen putter my? "
                          "| ",
                          "3 | Wrong Response 1 | Ducks cannot carry putters. | Ducks cannot "
                          "putters carry. | ",
                      }));
    EXPECT_TRUE(child<QLabel>("lblMessage")->text().isEmpty());
}

TEST_F(ReplaceTest, AFileChangedSinceThePreviewIsSkippedAndListed) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    look("putter", "wedge", false, true);
    const fs::path tee = themes() / Tee;
    std::string edited = readWholeFile(tee);
    // The edit keeps the file's length, five characters for five, and leaves the previewed
    // "Putter." alone. A check of the size, or of the changed line only, would miss it.
    edited.replace(edited.find("Iron."), 5, "Irons");
    writeWholeFile(tee, edited);
    replace();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              (yarnloom::testing::ShownBox{
                  "These files changed on disk since the preview and were left as they are:\r" +
                      utf8FromPath(tee) + "\rThe other ticked changes were made.",
                  "Yarnloom", MessageButtons::Ok, MessageIcon::Exclamation}));
    // The skipped file keeps the outside edit and gets no part of the replacement, while the other
    // file is still changed and renamed.
    EXPECT_EQ(readWholeFile(tee), edited);
    EXPECT_TRUE(fs::exists(themes() / Wedged));
}

TEST_F(ReplaceTest, AStatementThatWouldBeEmptyIsRefusedInThePreview) {
    const std::map<std::string, std::string> before = filesBelow(themes());
    // The search text is the whole statement, so replacing it with nothing would leave the cell
    // empty. The refused change stays in the list and in the count, but unticked.
    look("Has anyone seen my putter?", "", true, false);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "Firaxis/MxxLxFSBThe Missing Putter.txt | ",
                          "1 | Statement | Has anyone seen my putter? |  | Refused: would be "
                          "empty, and a part needs it",
                      }));
    EXPECT_EQ(totals(), "1 change in 1 file, 0 ticked, 1 refused");
    EXPECT_FALSE(child<QPushButton>("cmdReplace")->isEnabled());
    // Ctrl+Return runs the command whatever the button shows.
    dialog->findChild<QAction*>("actReplace")->trigger();
    EXPECT_EQ(filesBelow(themes()), before);
    // Nothing was written, so there must be no step for Ctrl+Z to take back either.
    EXPECT_EQ(library->history().count(), 0);
}
