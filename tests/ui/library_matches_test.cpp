// The library's matches: while the search holds text, the pane below the table lists each place
// it occurs in the stories shown (file, part, line, the line with the match marked), and Return or
// a double-click opens the story in the editor with that part on show and the match selected.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/controls.h"
#include "support/files.h"
#include "support/library_fixture.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"
#include "ui/library/marked_text_delegate.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::control;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

const char* const Missing = "MxxLxFSBThe Missing Putter.txt";

QTableWidget* matchesOf(const StoryLibrary& library) {
    return library.findChild<QTableWidget*>("tblMatches");
}

// Waits for the pane to follow the search and the rows.
void settle(const StoryLibrary& library) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.matchesDue(); }, 5'000));
}

// Types the search and waits for the pane to have read the stories.
void search(StoryLibrary& library, const QString& text) {
    auto* box = library.findChild<QLineEdit*>("txtSearch");
    box->setFocus();
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClicks(box, text);
    }
    settle(library);
}

// Each row of the pane: file | part | line | text, and the text as it is marked.
std::vector<std::string> rowsOf(const QTableWidget* pane) {
    std::vector<std::string> rows;
    for (int r = 0; r < pane->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < pane->columnCount(); ++c) {
            cells << pane->item(r, c)->text();
        }
        cells << pane->item(r, 3)->data(MarkedTextDelegate::MarkedTextRole).toString();
        rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
}

struct MatchesTest : yarnloom::testing::FixtureLibraryTest {
    QTableWidget* pane() const { return matchesOf(*library); }
    QString said() const { return library->findChild<QLabel*>("lblMatches")->text(); }
    bool paneShown() const { return library->findChild<QWidget*>("paneMatches")->isVisible(); }
    bool findingsShown() const { return library->findChild<QWidget*>("tblFindings")->isVisible(); }
};

} // namespace

TEST_F(MatchesTest, TheSearchListsEachMatchWithItsFilePartAndLineAndTheMatchMarked) {
    EXPECT_FALSE(paneShown());
    EXPECT_TRUE(findingsShown());
    search(*library, "putter");
    EXPECT_TRUE(paneShown());
    EXPECT_FALSE(findingsShown()); // the matches take their place
    EXPECT_EQ(said(), "5 matches in 2 stories");
    // In the table's order (by title), each story's matches in the find bar's order: title,
    // author, then part by part.
    EXPECT_EQ(rowsOf(pane()),
              (std::vector<std::string>{
                  "LMSAYFMNTee Time.TXT | 2 | Wrong Response 2 | Putter. | <b>Putter</b>.",
                  "MxxLxFSBThe Missing Putter.txt |  | Title | The Missing Putter | The Missing "
                  "<b>Putter</b>",
                  "MxxLxFSBThe Missing Putter.txt | 1 | Statement | Has anyone seen my putter? | "
                  "Has anyone seen my <b>putter</b>?",
                  "MxxLxFSBThe Missing Putter.txt | 1 | Wrong Response 1 | Putters do not just "
                  "walk away. | <b>Putter</b>s do not just walk away.",
                  "MxxLxFSBThe Missing Putter.txt | 3 | Wrong Response 1 | Ducks cannot carry "
                  "putters. | Ducks cannot carry <b>putter</b>s.",
              }));

    // The pane follows the search as it grows, and the filters.
    search(*library, "putters");
    EXPECT_EQ(said(), "2 matches in 1 story");
    search(*library, "the");
    const int all = pane()->rowCount();
    ASSERT_GT(all, 2);
    QComboBox* style = library->findChild<QComboBox*>("cmbFilter_1");
    style->setCurrentIndex(style->findText("Romance"));
    settle(*library);
    for (int r = 0; r < pane()->rowCount(); ++r) {
        EXPECT_EQ(pane()->item(r, 0)->text(), "RSNSSOxTFog on the Fairway.txt");
    }
    EXPECT_LT(pane()->rowCount(), all);
    style->setCurrentIndex(0);

    // Nothing found says so; an empty search takes the pane away.
    search(*library, "albatross");
    EXPECT_TRUE(paneShown());
    EXPECT_EQ(said(), "0 matches in 0 stories");
    search(*library, "");
    EXPECT_FALSE(paneShown());
    EXPECT_TRUE(findingsShown());
    EXPECT_EQ(pane()->rowCount(), 0);
}

TEST_F(MatchesTest, MoreMatchesThanThePaneHoldsListsTheFirstAndSaysSo) {
    // 21 stories whose title and 24 lines each hold "eagle": 525 matches.
    const fs::path standard = game.path() / "Themes" / "Standard";
    for (int n = 10; n <= 30; ++n) {
        // Appended rather than concatenated: GCC 12 at -O2 (the Windows Release build) sees a
        // false overlap in a chain of + and stops on -Werror=restrict.
        std::string text(" Eagle ");
        text += std::to_string(n);
        text += "\r\n - A. Caddie\r\n\r\n";
        for (int part = 1; part <= 4; ++part) {
            for (int line = 1; line <= 6; ++line) {
                text += line == 1 ? "" : " ";
                text += "eagle ";
                text += std::to_string(line);
                text += "\r\n";
            }
            text += "\r\n";
        }
        writeWholeFile(standard / ("GMSOOFMNEagle " + std::to_string(n) + ".txt"), text);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->stories().rowCount() == 29; }, 10'000));
    waitForReading();
    search(*library, "eagle");
    EXPECT_EQ(said(), "The first 500 matches, in 20 stories: type more to narrow the search");
    EXPECT_EQ(pane()->rowCount(), 500);
    search(*library, "eagle 30");
    EXPECT_EQ(said(), "1 match in 1 story");
}

// ---- Into the editor ----

namespace {

using MatchesInEditorTest = yarnloom::testing::LibraryBesideEditorTest;

} // namespace

TEST_F(MatchesInEditorTest, ReturnOrADoubleClickOpensTheStoryWithThePartOnShowAndTheMatchSelected) {
    frmMain& w = open();
    StoryLibrary& library = showLibrary(w);
    QTableWidget* pane = matchesOf(library);

    // Return on a match in part 3.
    search(library, "FOOTPRINTS");
    ASSERT_EQ(pane->rowCount(), 1);
    pane->setFocus();
    pane->setCurrentCell(0, 0);
    QTest::keyClick(pane, Qt::Key_Return);
    auto* statement = control<QLineEdit>(w, "txtStatement");
    EXPECT_EQ(document.openedFrom(), firaxis() + Missing);
    EXPECT_EQ(document.CurrentPart(), 3);
    EXPECT_EQ(statement->text(), "There are footprints leading to the pond.");
    EXPECT_EQ(statement->selectedText(), "footprints");
    EXPECT_EQ(w.focusWidget(), statement);
    EXPECT_FALSE(document.isModified());

    // A double-click on one in a response of part 1.
    search(library, "groundskeeper");
    ASSERT_EQ(pane->rowCount(), 1);
    const QRect cell = pane->visualItemRect(pane->item(0, 3));
    yarnloom::testing::doubleClickAt(pane->viewport(), cell.center());
    auto* last = control<QLineEdit>(w, "txtAnswer", 5);
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(last->text(), "Maybe the groundskeeper took it.");
    EXPECT_EQ(last->selectedText(), "groundskeeper");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MatchesInEditorTest, AMatchWhoseFileChangedSinceOpensTheStoryAsItIsNowOnPartOne) {
    frmMain& w = open();
    StoryLibrary& library = showLibrary(w);
    QTableWidget* pane = matchesOf(library);
    search(library, "footprints");
    ASSERT_EQ(pane->rowCount(), 1);
    // Changed on disk before the library has seen it.
    std::string bytes = readWholeFile(fs::path(firaxis() + Missing));
    bytes.replace(bytes.find("footprints"), 10, "pawprints");
    writeWholeFile(fs::path(firaxis() + Missing), bytes);
    pane->setFocus();
    pane->setCurrentCell(0, 0);
    QTest::keyClick(pane, Qt::Key_Return);
    EXPECT_EQ(document.openedFrom(), firaxis() + Missing);
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(document.StoryLines()(3, 1), "There are pawprints leading to the pond.");
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "Has anyone seen my putter?");
}
