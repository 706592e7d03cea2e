// The library on paper and in a spreadsheet: the Words column and total, the stories' lines out
// to a CSV, a reviewed CSV back in as one step Ctrl+Z takes back byte for byte, and the proof
// sheets as a PDF.

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "story/csv.h"
#include "story/lines_csv.h"
#include "support/files.h"
#include "support/library_fixture.h"
#include "support/recording_message_boxes.h"
#include "support/run_program.h"
#include "ui/library/reviewed_lines_view.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::RecordingMessageBoxes;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

const fs::path Fixture = fs::path(YARNLOOM_FIXTURES) / "library";

// The exported files go to a temporary folder of their own, apart from the game folder, so files()
// never picks them up and a comparison of two snapshots shows only what the library did to the
// game's files.
struct LibraryPaperTest : yarnloom::testing::FixtureLibraryTest {
    TempFolder out;
    QTableView* table() const { return library->findChild<QTableView*>("tblStories"); }
    // Reads through the view's model, so the cells come in the order the table is sorted in and
    // only for the rows the filter lets through.
    QStringList column(int c) const {
        QStringList cells;
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            cells << table()->model()->index(r, c).data().toString();
        }
        return cells;
    }
    // Every story file of the game folder with its bytes.
    std::map<std::string, std::string> files() const {
        // Keyed by full path, so comparing two of these maps also finds a file that was added or
        // is gone, not just changed bytes.
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(game.path())) {
            if (entry.is_regular_file()) {
                all[entry.path().string()] = readWholeFile(entry.path());
            }
        }
        return all;
    }
};

TEST_F(LibraryPaperTest, WordsSortAsNumbersAndTheShownStoriesAreTotalled) {
    EXPECT_EQ(table()->model()->headerData(StoryTableModel::WordsColumn, Qt::Horizontal), "Words");
    table()->sortByColumn(StoryTableModel::WordsColumn, Qt::AscendingOrder);
    const QStringList words = column(StoryTableModel::WordsColumn);
    std::vector<int> numbers;
    int total = 0;
    for (const QString& cell : words) {
        // A file that does not open has an empty cell. It is left out here because toInt() would
        // turn it into a 0 and upset the sorted check.
        if (!cell.isEmpty()) {
            numbers.push_back(cell.toInt());
            total += cell.toInt();
        }
    }
    // Numbers, not texts: 9 before 23 before 106; the files that do not open last, empty.
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << words.join(' ').toStdString();
    // Makes sure the check above means something: if the smallest and largest counts had equally
    // many digits, sorting as text would give the same order as sorting as numbers.
    EXPECT_NE(std::to_string(numbers.front()).size(), std::to_string(numbers.back()).size());
    EXPECT_TRUE(words.last().isEmpty());
    QLabel* shown = library->findChild<QLabel*>("lblWords");
    EXPECT_EQ(shown->text(), QString("%1 words").arg(total));
    // The total follows the filter.
    library->findChild<QLineEdit*>("txtSearch")->setText("Tee Time");
    // The label is polled for up to 5 seconds, since the total need not have followed the search
    // by the time setText returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->text() == "17 words"; }, 5'000))
        << shown->text().toStdString();
}

TEST_F(LibraryPaperTest, TwoCellsChangedInTheCsvAreTwoLinesChangedAndCtrlZPutsThemBack) {
    const QString csv = QString::fromStdString(out.folder() + "lines.csv");
    ASSERT_TRUE(library->exportLinesTo(csv));
    const std::string exported = readWholeFile(pathFromUtf8(csv.toStdString()));
    ASSERT_TRUE(exported.starts_with(Utf8Bom));
    auto rows = parseCsv(exported);
    // Two cells of "New Text", as a reviewer fills them in.
    int edited = 0;
    for (auto& row : rows) {
        // The id in column 6 is the file name and two numbers, with no theme folder. Lost Ball
        // lies in two folders with the same bytes yet has one row here: a row for each copy would
        // make edited 3, not 2.
        if (row[6] == "GMSOOFMNLost Ball.txt:2:3") {
            row[8] = "Go for the green, straight through the branches.";
            ++edited;
        } else if (row[6] == "RSNSSOxTFog on the Fairway.txt:1:1") {
            row[8] = "I can hardly see the flag in this fog.";
            ++edited;
        }
    }
    ASSERT_EQ(edited, 2);
    // The rows are joined again by hand, so the mark that the export starts with has to be put in
    // front again.
    std::string reviewed(Utf8Bom);
    for (const auto& row : rows) {
        reviewed += csvRow(row);
    }
    const std::string reviewedPath = out.folder() + "reviewed.csv";
    writeWholeFile(pathFromUtf8(reviewedPath), reviewed);

    // Taken before the import, as it serves both as the base for the expected bytes and as the
    // state Ctrl+Z must restore.
    const std::map<std::string, std::string> before = files();
    library->importReviewedLinesFrom(QString::fromStdString(reviewedPath));
    ReviewedLinesView* preview = library->reviewPreview();
    ASSERT_NE(preview, nullptr);
    // Counts changed lines, not files: these 2 changes end up in 3 files, because Lost Ball is
    // written in both of its folders.
    EXPECT_EQ(preview->changeCount(), 2);
    EXPECT_EQ(preview->refusedCount(), 0);
    // Accepting the preview is what applies the changes, so the files are compared only after this
    // and the wait.
    preview->accept();
    waitForReading();

    // Lost Ball in Standard and Firaxis (the same bytes), and Fog: those lines, nothing else.
    const std::map<std::string, std::string> after = files();
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
        // at() throws for a path that was not there before, so a file newly made by the import
        // fails the test too.
        if (before.at(path) != bytes) {
            changed.push_back(fs::path(path).parent_path().filename().string() + "/" +
                              fs::path(path).filename().string());
            std::string expected = before.at(path);
            // The expected bytes are the old ones with just the one line swapped. The Lost Ball
            // line starts with a space in the file but not in the CSV cell, so the import has to
            // keep that space, and the line ending as well. A changed file holding neither line
            // fails, as its expected bytes stay the old ones.
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{
                      " Go for the green through the branches.\r\n",
                      " Go for the green, straight through the branches.\r\n"},
                  {"I can barely see the flag in this fog.\r\n",
                   "I can hardly see the flag in this fog.\r\n"}}) {
                if (const std::size_t at = expected.find(from); at != std::string::npos) {
                    expected.replace(at, from.size(), to);
                }
            }
            EXPECT_EQ(bytes, expected) << path;
        }
    }
    // The map is ordered by path, so Firaxis comes before Standard without any sorting here.
    EXPECT_EQ(changed, (std::vector<std::string>{"Firaxis/GMSOOFMNLost Ball.txt",
                                                 "Standard/GMSOOFMNLost Ball.txt",
                                                 "Standard/RSNSSOxTFog on the Fairway.txt"}));
    EXPECT_EQ(library->history().count(), 1);
    EXPECT_EQ(library->history().undoText(), "Import Reviewed Lines");

    // Ctrl+Z in the library: every file byte for byte as it was.
    // (The preview took the activation; a window manager gives it back when it closes.)
    library->activateWindow();
    // Shortcuts work only in the active window, so the key must wait for the library to be active
    // again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
    waitForReading();
    EXPECT_EQ(files(), before);
}

TEST_F(LibraryPaperTest, TheSameCsvAgainChangesNothingAndABrokenOneSaysWhy) {
    const QString csv = QString::fromStdString(out.folder() + "lines.csv");
    // Leaving out stories that do not open is no failure: the export still returns true and tells
    // of them in one box.
    ASSERT_TRUE(library->exportLinesTo(csv));
    // The two stories that do not open are left out, and said so.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes.back().text.find("GMSOXFXNWrong Age.txt: the file name does not"),
              std::string::npos);
    // Emptied so that the counts below start from zero: 1 box after the unchanged file, 2 after
    // the broken one.
    messages.boxes.clear();
    // The CSV goes back in just as exported, with nothing filled in under New Text. No preview is
    // made then, only a message.
    library->importReviewedLinesFrom(csv);
    EXPECT_EQ(library->reviewPreview(), nullptr);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes.back().text,
              "The file changes no line: its New Text column holds no other text.");

    const std::string broken = out.folder() + "broken.csv";
    writeWholeFile(pathFromUtf8(broken), "Id,Text\r\n");
    library->importReviewedLinesFrom(QString::fromStdString(broken));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes.back().caption, "Yarnloom");
    EXPECT_NE(messages.boxes.back().text.find("The file has no column \"New Text\""),
              std::string::npos);
}

TEST_F(LibraryPaperTest, ThePdfHoldsTheSelectedStoriesOnly) {
    const QAbstractItemModel* rows = table()->model();
    for (int r = 0; r < rows->rowCount(); ++r) {
        // The row is looked up by file name, so the test does not depend on how the table is
        // sorted.
        if (rows->index(r, StoryTableModel::FileColumn).data().toString() ==
            "RSNSSOxTFog on the Fairway.txt") {
            // ClearAndSelect drops any earlier selection, leaving Fog as the one story the PDF may
            // hold.
            table()->selectionModel()->setCurrentIndex(
                rows->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    const std::string pdf = out.folder() + "fog.pdf";
    ASSERT_TRUE(library->exportPdfTo(QString::fromStdString(pdf)));
    // The "-" makes pdftotext write to standard output, where the checks below read it. The
    // program must be installed: without it the test fails rather than being skipped.
    const yarnloom::testing::ProgramRun text =
        yarnloom::testing::runProgram(out.path(), "pdftotext", {pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Fog on the Fairway"), std::string::npos);
    EXPECT_NE(text.out.find("I can barely see the flag in this fog."), std::string::npos);
    EXPECT_NE(text.out.find("Theme folders: Standard"), std::string::npos);
    // Lost Ball is in the library but not selected, so finding it here would mean that the export
    // ignored the selection.
    EXPECT_EQ(text.out.find("Lost Ball"), std::string::npos);
}

} // namespace
