// The story library on a fixture game folder: its rows and their words, the filters and the
// search, the findings, opening a story into the editor, the compare view, the coverage counts,
// the trash and copies, changes on disk, and what the keyboard and a screen reader meet.

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/a11y/accessibility.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/host_trash.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"
#include "support/recording_message_boxes.h"
#include "ui/library/compare_view.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::errorBox;
using yarnloom::testing::FullDisk;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::RecordingMessageBoxes;
using yarnloom::testing::ShownBox;
using yarnloom::testing::TempFolder;
using yarnloom::testing::warningBox;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

// Tests take their files from this folder and change only the copy that each test's own game
// folder receives. A test that has already altered or removed its copy can therefore still fetch
// the original bytes from here, as the changes-on-disk test does.
const fs::path Fixture = fs::path(YARNLOOM_FIXTURES) / "library";

// Sets an environment variable for as long as it lives.
class ScopedEnv {
public:
    // The old state is read in the initialiser list, before the body overwrites it. Whether the
    // variable was set is kept apart from its value, because qgetenv returns an empty array both
    // for an unset variable and for one set to nothing.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // A variable that was not set before is removed again, not left as an empty string, since
    // programs may treat the two differently.
    ~ScopedEnv() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The string literals that the
    // tests pass do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A copy of the fixture game folder and the library on it, read to the end.
struct LibraryTest : ::testing::Test {
    // Members are destroyed in reverse order: the library goes first, while the message boxes it
    // was given and the folder it shows still exist. Keep the library declared last.
    TempFolder game;
    RecordingMessageBoxes messages;
    std::unique_ptr<StoryLibrary> library;

    // The copy is made before any test body runs, so the first reading finds the whole fixture.
    // Accessibility is installed here too, ahead of the first widget that a test creates.
    LibraryTest() {
        installAccessibility();
        fs::copy(Fixture / "Themes", game.path() / "Themes", fs::copy_options::recursive);
    }

    fs::path theme(const char* name) const { return game.path() / "Themes" / name; }

    // Qt's own checks of the model and of the filter above it watch every change they make;
    // a broken promise of either ends the test at once.
    std::unique_ptr<QAbstractItemModelTester> storiesTester;
    std::unique_ptr<QAbstractItemModelTester> filterTester;

    void makeLibrary() {
        filterTester.reset();
        storiesTester.reset();
        library = std::make_unique<StoryLibrary>(messages);
        storiesTester = std::make_unique<QAbstractItemModelTester>(
            &library->stories(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        filterTester = std::make_unique<QAbstractItemModelTester>(
            table()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    StoryLibrary& open() {
        makeLibrary();
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        waitForReading();
        return *library;
    }

    // qWaitFor keeps the event loop running while it polls, which lets the reading move on. The
    // assertion ends just this helper when ten seconds pass: the failure is recorded, but the
    // calling test continues.
    void waitForReading() const {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
    }

    // Widgets are found by object name, so renaming one in the window breaks the tests that use
    // it. The check is an EXPECT because a fatal assertion can't be used in a function that
    // returns a value; after a failure the caller gets null.
    template <typename T = QWidget> T* child(const char* name) const {
        T* found = library->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* table() const { return child<QTableView>("tblStories"); }
    QString count() const { return child<QLabel>("lblCount")->text(); }

    // The texts of a column, rows in the table's order.
    QStringList column(int column) const {
        // The texts come from the model the table shows, not from the library's full list of
        // stories, so filters, search and sort order are all reflected in them.
        QStringList texts;
        const QAbstractItemModel* shown = table()->model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            texts << shown->index(row, column).data().toString();
        }
        return texts;
    }
    // Sorting makes the result independent of the table's current order. The sort is by character
    // code, capitals before small letters, so expected lists must be written that way: "GMSOX..."
    // before "LMSAY..." before "MxxLx...".
    QStringList files() const {
        QStringList names = column(StoryTableModel::FileColumn);
        names.sort();
        return names;
    }
    // The table's row showing file name, or -1.
    int rowOf(const QString& file) const {
        // The match is exact, including letter case, so "Tee Time.TXT" needs its capital
        // extension. The row number holds until the next sort, filter or disk change, which is why
        // the tests look it up again each time.
        return column(StoryTableModel::FileColumn).indexOf(file);
    }
    // The list has ColumnCount entries even for a file with no row, so callers that poll can index
    // into it before the row has appeared.
    QStringList rowTexts(const QString& file) const {
        QStringList texts;
        const int row = rowOf(file);
        for (int c = 0; c < StoryTableModel::ColumnCount; ++c) {
            texts << table()->model()->index(row, c).data().toString();
        }
        return texts;
    }

    // The first name replaces the selection and the later ones add to it; the Rows flag widens
    // each to its whole row. With two names both rows end up selected and the second is the
    // current one. A name that isn't shown ends the helper with a failure, so filters must let it
    // through first.
    void select(std::initializer_list<const char*> names) const {
        table()->clearSelection();
        bool first = true;
        for (const char* name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << name;
            const QModelIndex index = table()->model()->index(row, 0);
            table()->selectionModel()->setCurrentIndex(
                index, (first ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                           QItemSelectionModel::Rows);
            first = false;
        }
    }

    // Attributes count from 0 here but the drop-downs' object names count from 1: pick(7, "Neat")
    // works on cmbFilter_8. The item must match in full and in letter case. Changing the index
    // fires the same change signal as a user's choice, so the rows follow without further calls.
    void pick(int attribute, const QString& item) const {
        QComboBox* list = child<QComboBox>(("cmbFilter_" + std::to_string(attribute + 1)).c_str());
        const int index = list->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        list->setCurrentIndex(index);
    }

    // The compare view is a window of its own, so it can't be found through the library's
    // children. The visibility test passes over one that has been closed but not yet deleted.
    static CompareView* compareView() {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CompareView*>(each); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    // Keyboard focus exists only in an active window: without this, QApplication::focusWidget()
    // could be null and the focus checks would fail for the wrong reason.
    void activate() const {
        library->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
    }
};

// Kept in the order that files() returns, so the two can be compared directly. Each name stands
// here once even when several theme folders hold a copy of it.
const QStringList AllFiles = {
    "CFDPYMWGDouble Bogey Blues.txt", "GMSOOFMNLost Ball.txt",          "GMSOOFMNThree Parts.txt",
    "GMSOXFXNWrong Age.txt",          "LMSAYFMNLost Ball.txt",          "LMSAYFMNTee Time.TXT",
    "MxxLxFSBThe Missing Putter.txt", "RSNSSOxTFog on the Fairway.txt",
};

} // namespace

TEST_F(LibraryTest, EveryStoryFileIsOneRowWithItsAttributesInWords) {
    StoryLibrary& w = open();
    EXPECT_EQ(w.windowTitle(), "Story Library");
    QStringList headers;
    for (int c = 0; c < StoryTableModel::ColumnCount; ++c) {
        headers << table()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headers,
              QStringList({"Title", "Author", "Themes", "Story Style", "Character 1 Gender",
                           "Character 1 Status", "Character 1 Personality", "Character Ages",
                           "Character 2 Gender", "Character 2 Status", "Character 2 Personality",
                           "Findings", "Words", "File"}));
    EXPECT_EQ(files(), AllFiles);
    EXPECT_EQ(count(), "8 of 8 stories");

    const std::pair<const char*, QStringList> rows[] = {
        {"GMSOOFMNLost Ball.txt",
         {"Lost Ball", "Yarnloom Crew", "Standard, Firaxis", "Golf", "Male", "Single", "Outgoing",
          "Character 1 Older", "Female", "Married", "Nice", "1", "106", "GMSOOFMNLost Ball.txt"}},
        {"RSNSSOxTFog on the Fairway.txt",
         {"Fog on the Fairway", "", "Standard", "Romance", "Same As Opponent", "Not Married", "Shy",
          "Same Age Characters", "Opposite To Opponent", "Don't Care", "Neat", "0", "87",
          "RSNSSOxTFog on the Fairway.txt"}},
        {"MxxLxFSBThe Missing Putter.txt",
         {"The Missing Putter", "A. Caddie", "Firaxis", "Mystery", "Don't Care", "Don't Care",
          "Lazy", "Don't Care", "Female", "Single", "Boring/Serious", "0", "95",
          "MxxLxFSBThe Missing Putter.txt"}},
        {"CFDPYMWGDouble Bogey Blues.txt",
         {"Double Bogey Blues", "Ren\u00e9e Marchand", "Standard, More Stories", "Comedy", "Female",
          "Divorced", "Playful", "Character 2 Older", "Male", "Widowed", "Grouchy", "1", "90",
          "CFDPYMWGDouble Bogey Blues.txt"}},
        {"LMSAYFMNLost Ball.txt",
         {"Lost Ball", "Second Writer", "Standard", "Life", "Male", "Single", "Active",
          "Character 2 Older", "Female", "Married", "Nice", "2", "34", "LMSAYFMNLost Ball.txt"}},
        {"LMSAYFMNTee Time.TXT",
         {"Tee Time", "Zo\u00eb", "The Sims", "Life", "Male", "Single", "Active",
          "Character 2 Older", "Female", "Married", "Nice", "0", "17", "LMSAYFMNTee Time.TXT"}},
        // Files that do not open stay, with the reason in Findings, the words that decode and no
        // count of words.
        {"GMSOOFMNThree Parts.txt",
         {"Three Parts", "Crew", "Standard", "Golf", "Male", "Single", "Outgoing",
          "Character 1 Older", "Female", "Married", "Nice", "the file ends too early (line 16)", "",
          "GMSOOFMNThree Parts.txt"}},
        {"GMSOXFXNWrong Age.txt",
         {"Wrong Age", "", "Standard", "Golf", "Male", "Single", "Outgoing", "", "Female", "",
          "Nice", "the file name does not decode (name position 5: 'X' is no Character Ages code)",
          "", "GMSOXFXNWrong Age.txt"}},
    };
    for (const auto& [file, texts] : rows) {
        EXPECT_EQ(rowTexts(file), texts) << file;
        // A file that does not open is marked in its row, where its reason stands.
        const bool opens = !texts[StoryTableModel::FindingsColumn].startsWith("the file");
        const QModelIndex findings =
            table()->model()->index(rowOf(file), StoryTableModel::FindingsColumn);
        EXPECT_EQ(findings.data(Qt::DecorationRole).isNull(), opens) << file;
    }
    // The findings come right after the title, where a narrow window still shows them.
    EXPECT_EQ(table()->horizontalHeader()->visualIndex(StoryTableModel::FindingsColumn), 1);
    EXPECT_EQ(table()->horizontalHeader()->visualIndex(StoryTableModel::AuthorColumn), 2);
    // Sorted by title at first, in any letter case.
    EXPECT_EQ(column(StoryTableModel::TitleColumn),
              QStringList({"Double Bogey Blues", "Fog on the Fairway", "Lost Ball", "Lost Ball",
                           "Tee Time", "The Missing Putter", "Three Parts", "Wrong Age"}));
}

// Names of one folder that differ only in letter case are one file on Windows: one row, marked,
// with the folders of both and the lint's case-twin among its findings; in folders apart the
// names keep a row each.
#ifdef __linux__
// A theme folder holding what no story file is, under story names: a FIFO, a link loop, a
// folder, a link to an endless device, a sparse file of 4 GiB and a name that is no UTF-8. The
// reading ends, every story beside them is read as ever, and none of them passes for a story.
TEST_F(LibraryTest, AHostileThemeFolderIsReadToTheEndAndNothingInItPassesForAStory) {
    const fs::path more = theme("More Stories");
    ASSERT_EQ(mkfifo((more / "GMSOOFMNA Fifo.txt").c_str(), 0600), 0);
    fs::create_symlink(more / "GMSOOFMNA Loop.txt", more / "GMSOOFMNA Loop.txt");
    fs::create_directory(more / "GMSOOFMNA Folder.txt");
    fs::create_symlink("/dev/zero", more / "GMSOOFMNZero.txt");
    { std::ofstream huge(more / "GMSOOFMNHuge.txt"); }
    fs::resize_file(more / "GMSOOFMNHuge.txt", std::uintmax_t{4} << 30);
    writeWholeFile(more / "GMSOOFMN\xff\xfe.txt", "not a story\r\n");
    open();
    for (const QString& file : AllFiles) {
        EXPECT_NE(rowOf(file), -1) << file.toStdString();
    }
    // What is no regular file is no row; a file that does not open says why and is marked.
    for (const char* file :
         {"GMSOOFMNA Fifo.txt", "GMSOOFMNA Loop.txt", "GMSOOFMNA Folder.txt", "GMSOOFMNZero.txt"}) {
        EXPECT_EQ(rowOf(file), -1) << file;
    }
    EXPECT_EQ(rowTexts("GMSOOFMNHuge.txt")[StoryTableModel::FindingsColumn],
              "line too long (line 1)");
    ASSERT_EQ(table()->model()->rowCount(), AllFiles.size() + 2);
    for (int row = 0; row < table()->model()->rowCount(); ++row) {
        const QModelIndex findings = table()->model()->index(row, StoryTableModel::FindingsColumn);
        const QString file =
            table()->model()->index(row, StoryTableModel::FileColumn).data().toString();
        if (!AllFiles.contains(file)) {
            EXPECT_FALSE(findings.data().toString().isEmpty()) << file.toStdString();
            EXPECT_FALSE(findings.data(Qt::DecorationRole).isNull()) << file.toStdString();
        }
    }
}
#endif

TEST_F(LibraryTest, CaseTwinsOfOneFolderAreOneMarkedRow) {
#ifdef _WIN32
    GTEST_SKIP() << "twins in letter case need a file system that tells case apart";
#endif
    const fs::path upper = theme("The Sims") / "LMSAYFMNTee Time.TXT";
    const fs::path lower = theme("The Sims") / "LMSAYFMNTee Time.txt";
    fs::copy_file(upper, lower);
    open();
    EXPECT_GE(rowOf("LMSAYFMNTee Time.TXT"), 0);
    EXPECT_EQ(rowOf("LMSAYFMNTee Time.txt"), -1);
    EXPECT_EQ(column(StoryTableModel::TitleColumn).count("Tee Time"), 1);
    const QModelIndex title =
        table()->model()->index(rowOf("LMSAYFMNTee Time.TXT"), StoryTableModel::TitleColumn);
    EXPECT_FALSE(title.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(title.data(Qt::ToolTipRole).toString(),
              "LMSAYFMNTee Time.TXT is also in its folder as LMSAYFMNTee Time.txt: on Windows, "
              "where the game runs, they are one file");
    const int source = library->stories().rowOf("LMSAYFMNTee Time.TXT");
    ASSERT_GE(source, 0);
    const std::vector<LintFinding> found = library->stories().findings(source);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const LintFinding& finding) {
        return finding.rule == LintRule::CaseTwin;
    }));
    EXPECT_EQ(library->stories().caseTwins(source),
              std::vector<std::string>{"LMSAYFMNTee Time.txt"});
    EXPECT_EQ(library->stories().shownAs(library->stories().rowOf("LMSAYFMNTee Time.txt")),
              "LMSAYFMNTee Time.TXT");
    // The search and the filters never bring the folded row back.
    child<QLineEdit>("txtSearch")->setText("Tee");
    EXPECT_EQ(column(StoryTableModel::TitleColumn), QStringList{"Tee Time"});
    child<QLineEdit>("txtSearch")->clear();

    const auto marked = [&](const char* name) {
        return !table()
                    ->model()
                    ->index(rowOf(name), StoryTableModel::TitleColumn)
                    .data(Qt::DecorationRole)
                    .value<QIcon>()
                    .isNull();
    };
    EXPECT_EQ(rowTexts("LMSAYFMNTee Time.TXT")[StoryTableModel::ThemesColumn], "The Sims");
    // A copy of the twin in another folder goes with it: the row names that folder too.
    fs::copy_file(upper, theme("Firaxis") / "LMSAYFMNTee Time.txt");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !library->reading() &&
                   rowTexts("LMSAYFMNTee Time.TXT")[StoryTableModel::ThemesColumn] ==
                       "Firaxis, The Sims";
        },
        10'000));
    EXPECT_EQ(rowOf("LMSAYFMNTee Time.txt"), -1);
    EXPECT_TRUE(marked("LMSAYFMNTee Time.TXT"));
    // The same names in folders apart are no twins: a row each, unmarked.
    fs::remove(lower);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !library->reading() && rowOf("LMSAYFMNTee Time.txt") >= 0; }, 10'000));
    EXPECT_FALSE(marked("LMSAYFMNTee Time.txt"));
    EXPECT_FALSE(marked("LMSAYFMNTee Time.TXT"));
}

TEST_F(LibraryTest, ColumnsSortByWhatTheyMean) {
    open();
    // Attributes by their list order, not alphabetically; files that do not open after counts.
    table()->sortByColumn(StoryTableModel::FirstAttributeColumn + 3, Qt::AscendingOrder);
    // Sorted alphabetically, the first would be "Active" and the last "Shy". List order puts
    // "Outgoing" first and "Playful" last, so these two checks tell the orders apart.
    const QStringList personalities = column(StoryTableModel::FirstAttributeColumn + 3);
    EXPECT_EQ(personalities.first(), "Outgoing");
    EXPECT_EQ(personalities.last(), "Playful");
    table()->sortByColumn(StoryTableModel::FindingsColumn, Qt::AscendingOrder);
    const QStringList findings = column(StoryTableModel::FindingsColumn);
    // Six stories open and have counts: three with 0, two with 1 and one with 2. The two that
    // don't open fill the last places. Their texts both begin with "the file", so the check on the
    // seventh row holds whichever of them comes first.
    EXPECT_EQ(findings.mid(0, 6), QStringList({"0", "0", "0", "1", "1", "2"}));
    EXPECT_TRUE(findings[6].startsWith("the file"));
    table()->sortByColumn(StoryTableModel::AuthorColumn, Qt::DescendingOrder);
    EXPECT_EQ(column(StoryTableModel::AuthorColumn).first(), "Zo\u00eb");
}

// The model keeps its own order: when it sorts again, by a click on a header or because rows
// came, the selection and the current row stay on the same stories.
TEST_F(LibraryTest, TheSelectionStaysOnItsStoriesWhenTheRowsSortAgain) {
    open();
    const auto selectedFiles = [&] {
        QStringList names;
        for (const QModelIndex& index : table()->selectionModel()->selectedRows()) {
            names << index.siblingAtColumn(StoryTableModel::FileColumn).data().toString();
        }
        names.sort();
        return names;
    };
    const auto currentFile = [&] {
        return table()
            ->selectionModel()
            ->currentIndex()
            .siblingAtColumn(StoryTableModel::FileColumn)
            .data()
            .toString();
    };
    select({"GMSOXFXNWrong Age.txt", "CFDPYMWGDouble Bogey Blues.txt"});
    const QStringList chosen = {"CFDPYMWGDouble Bogey Blues.txt", "GMSOXFXNWrong Age.txt"};
    const QString current = "CFDPYMWGDouble Bogey Blues.txt";
    ASSERT_EQ(selectedFiles(), chosen);
    ASSERT_EQ(currentFile(), current);

    const std::pair<int, Qt::SortOrder> sorts[] = {
        {StoryTableModel::FileColumn, Qt::DescendingOrder},
        {StoryTableModel::FindingsColumn, Qt::AscendingOrder},
        {StoryTableModel::FirstAttributeColumn + 1, Qt::DescendingOrder}};
    for (const auto& [column, order] : sorts) {
        table()->sortByColumn(column, order);
        EXPECT_EQ(selectedFiles(), chosen) << column;
        EXPECT_EQ(currentFile(), current) << column;
    }
    // New rows that sort before the chosen ones.
    table()->sortByColumn(StoryTableModel::FileColumn, Qt::AscendingOrder);
    const std::string story =
        readWholeFile(Fixture / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt");
    for (const char* name : {"CFDPYMWGA First.txt", "CFDPYMWGA Second.txt"}) {
        writeWholeFile(theme("The Sims") / name, story);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == "10 of 10 stories"; }, 5000));
    EXPECT_EQ(column(StoryTableModel::FileColumn).mid(0, 3),
              QStringList({"CFDPYMWGA First.txt", "CFDPYMWGA Second.txt",
                           "CFDPYMWGDouble Bogey Blues.txt"}));
    EXPECT_EQ(selectedFiles(), chosen);
    EXPECT_EQ(currentFile(), current);
}

TEST_F(LibraryTest, EachDropDownKeepsOnlyTheStoriesWithItsItem) {
    open();
    const Attribute& style = Attributes[0];
    QComboBox* first = child<QComboBox>("cmbFilter_1");
    // One more than the attribute's own table, for the "Any" entry at index 0. Table entry n is
    // therefore item n + 1, which is why "Adventure" is item 1.
    ASSERT_EQ(first->count(), static_cast<int>(style.table.size()) + 1);
    EXPECT_EQ(first->itemText(0), "Any");
    EXPECT_EQ(first->itemText(1), "Adventure");
    for (int n = 0; n < AttributeCount; ++n) {
        QComboBox* list = child<QComboBox>(("cmbFilter_" + std::to_string(n + 1)).c_str());
        EXPECT_EQ(list->currentText(), "Any") << n;
        EXPECT_EQ(list->count(), static_cast<int>(Attributes[n].table.size()) + 1) << n;
    }

    // The cases cover all eight attributes. Stories that don't open are filtered too, by the
    // letters that decode: "Golf" keeps three files, two of them unreadable. "Don't Care" is an
    // ordinary item and not a wildcard: it keeps just the story that says so, and "Female" doesn't
    // keep the one whose gender is Don't Care.
    const struct {
        int attribute;
        const char* item;
        QStringList files;
    } cases[] = {
        {0, "Golf", {"GMSOOFMNLost Ball.txt", "GMSOOFMNThree Parts.txt", "GMSOXFXNWrong Age.txt"}},
        {0, "Adventure", {}},
        {1, "Female", {"CFDPYMWGDouble Bogey Blues.txt"}},
        {2, "Don't Care", {"MxxLxFSBThe Missing Putter.txt"}},
        {3, "Shy", {"RSNSSOxTFog on the Fairway.txt"}},
        {4,
         "Character 2 Older",
         {"CFDPYMWGDouble Bogey Blues.txt", "LMSAYFMNTee Time.TXT", "LMSAYFMNLost Ball.txt"}},
        {5, "Opposite To Opponent", {"RSNSSOxTFog on the Fairway.txt"}},
        {6, "Widowed", {"CFDPYMWGDouble Bogey Blues.txt"}},
        {7, "Neat", {"RSNSSOxTFog on the Fairway.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        pick(c.attribute, c.item);
        QStringList wanted = c.files;
        wanted.sort();
        EXPECT_EQ(files(), wanted);
        EXPECT_EQ(count(), QStringLiteral("%1 of 8 stories").arg(wanted.size()));
        // Going back to "Any" clears the filter before the next case, so each case is tested alone
        // and the full list is seen to return.
        pick(c.attribute, "Any");
        EXPECT_EQ(files(), AllFiles);
    }

    // Two at once: both must match.
    pick(0, "Life");
    EXPECT_EQ(files(), QStringList({"LMSAYFMNLost Ball.txt", "LMSAYFMNTee Time.TXT"}));
    // Both Life stories are also Nice, so the second filter takes nothing away. Both are Male as
    // well, so adding Female leaves no row at all.
    pick(7, "Nice");
    EXPECT_EQ(files(), QStringList({"LMSAYFMNLost Ball.txt", "LMSAYFMNTee Time.TXT"}));
    pick(1, "Female");
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(count(), "0 of 8 stories");
}

TEST_F(LibraryTest, TheSearchMatchesTitleAuthorAndLinesAsYouType) {
    open();
    QLineEdit* search = child<QLineEdit>("txtSearch");
    const struct {
        const char* typed;
        // The steps first narrow the result and then widen it again. After "lakes" has emptied the
        // table, going back to "lake" must bring two rows back, which would fail if a search
        // looked only through the rows left by the one before.
        QStringList files;
    } cases[] = {
        {"l", {}}, // checked below by count only: all but Tee Time
        {"la",
         {"LMSAYFMNLost Ball.txt", "RSNSSOxTFog on the Fairway.txt", "GMSOOFMNLost Ball.txt",
          "CFDPYMWGDouble Bogey Blues.txt", "MxxLxFSBThe Missing Putter.txt",
          "GMSOXFXNWrong Age.txt"}},
        {"lak", {"LMSAYFMNLost Ball.txt", "RSNSSOxTFog on the Fairway.txt"}},
        {"lake", {"LMSAYFMNLost Ball.txt", "RSNSSOxTFog on the Fairway.txt"}},
        {"lakes", {}},
        {"lake", {"LMSAYFMNLost Ball.txt", "RSNSSOxTFog on the Fairway.txt"}}, // back again
    };
    search->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        search->setText(c.typed);
        // The empty list given for "l" is a placeholder and isn't compared: this case checks the
        // count and moves on.
        if (std::string(c.typed) == "l") {
            EXPECT_EQ(count(), "7 of 8 stories");
            continue;
        }
        QStringList wanted = c.files;
        wanted.sort();
        EXPECT_EQ(files(), wanted);
        EXPECT_EQ(count(), QStringLiteral("%1 of 8 stories").arg(wanted.size()));
    }
    // Typed key by key, as a writer does.
    search->clear();
    // Capitals find small letters. The second file is titled "Lost Ball" and its author is "Second
    // Writer", so it can only match through one of its lines.
    QTest::keyClicks(search, "BOGEY");
    EXPECT_EQ(files(), QStringList({"CFDPYMWGDouble Bogey Blues.txt", "LMSAYFMNLost Ball.txt"}));
    // Title, author (accents in either case) and a line of a file that does not open.
    const std::pair<QString, QStringList> more[] = {
        {"missing putter", {"MxxLxFSBThe Missing Putter.txt"}},
        {"REN\u00c9E", {"CFDPYMWGDouble Bogey Blues.txt"}},
        {"zo\u00cb", {"LMSAYFMNTee Time.TXT"}},
        {"caf\u00e9 cr\u00e8me", {"CFDPYMWGDouble Bogey Blues.txt"}},
        {"Two putts", {"GMSOXFXNWrong Age.txt"}},
        {"Kesmor", {}},
        {"GMSOOFMN", {}}, // the file name is not searched
    };
    // Each search replaces the one before without clearing, and the rows are compared unsorted by
    // this loop because files() already sorts them.
    for (const auto& [typed, wanted] : more) {
        search->setText(typed);
        EXPECT_EQ(files(), wanted) << typed.toStdString();
    }
    // With a drop-down: both hold.
    search->setText("lake");
    // "lake" alone keeps two stories and Romance one of them. Clearing the search then leaves the
    // drop-down in force, so the list stays at one row until "Any" is picked.
    pick(0, "Romance");
    EXPECT_EQ(files(), QStringList({"RSNSSOxTFog on the Fairway.txt"}));
    search->clear();
    EXPECT_EQ(files(), QStringList({"RSNSSOxTFog on the Fairway.txt"}));
    pick(0, "Any");
    EXPECT_EQ(files(), AllFiles);
}

TEST_F(LibraryTest, TheSelectedRowsFindingsAreInThePaneBelow) {
    open();
    // The pane fills while the selection changes, so the checks below follow select() directly,
    // with no wait.
    auto* pane = child<QTableWidget>("tblFindings");
    QStringList headers;
    for (int c = 0; c < pane->columnCount(); ++c) {
        headers << pane->horizontalHeaderItem(c)->text();
    }
    EXPECT_EQ(headers, QStringList({"Rule", "Part", "Line", "Message"}));
    select({"GMSOOFMNThree Parts.txt"});
    // Fatal on purpose: with no rows, item(0, 0) would be null and the next line would crash the
    // whole run.
    ASSERT_EQ(pane->rowCount(), 1);
    EXPECT_EQ(pane->item(0, 0)->text(), "does-not-open");
    EXPECT_EQ(pane->item(0, 1)->text(), "");
    EXPECT_EQ(pane->item(0, 3)->text(), "the file ends too early (line 16)");
    select({"MxxLxFSBThe Missing Putter.txt"});
    // A story without findings must also clear what the previous selection left in the pane.
    EXPECT_EQ(pane->rowCount(), 0);

    // The story's own findings, then the game folder's, in the order of the rules.
    select({"LMSAYFMNLost Ball.txt"});
    // The cells are gathered into lists so that number, order and content are checked together.
    // The two rows agree with the "2" in this story's Findings column. The title finding concerns
    // the file as a whole, so its Part and Line are empty.
    QList<QStringList> rows;
    for (int r = 0; r < pane->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < pane->columnCount(); ++c) {
            cells << pane->item(r, c)->text();
        }
        rows << cells;
    }
    EXPECT_EQ(
        rows,
        (QList<QStringList>{
            {"same-response", "3", "3", "wrong response 1 is the same as the correct response"},
            {"duplicate-title", "", "",
             "the same title is in this folder under other codes: \"GMSOOFMNLost Ball.txt\""},
        }));
    select({"CFDPYMWGDouble Bogey Blues.txt"});
    // The single finding comes from comparing the theme folders, and it names the other folder,
    // not the one whose copy is listed first.
    ASSERT_EQ(pane->rowCount(), 1);
    EXPECT_EQ(pane->item(0, 0)->text(), "differs-across-themes");
    EXPECT_EQ(pane->item(0, 3)->text(),
              "the file of the same name in theme folder \"More Stories\" holds other bytes");
}

TEST_F(LibraryTest, TheSameTitleUnderOtherCodesAndCopiesThatDifferAreMarked) {
    open();
    const QAbstractItemModel* rows = table()->model();
    const auto mark = [&](const char* file, int column) {
        return rows->index(rowOf(file), column).data(Qt::ToolTipRole).toString();
    };
    const auto icon = [&](const char* file, int column) {
        return !rows->index(rowOf(file), column).data(Qt::DecorationRole).value<QIcon>().isNull();
    };
    const QString sameTitle = "Another story has the same title under other codes";
    const QString differs = "The copies of this file differ across theme folders";
    for (const char* file : {"GMSOOFMNLost Ball.txt", "LMSAYFMNLost Ball.txt"}) {
        EXPECT_EQ(mark(file, StoryTableModel::TitleColumn), sameTitle) << file;
        EXPECT_TRUE(icon(file, StoryTableModel::TitleColumn)) << file;
        EXPECT_FALSE(icon(file, StoryTableModel::ThemesColumn)) << file;
    }
    EXPECT_EQ(mark("CFDPYMWGDouble Bogey Blues.txt", StoryTableModel::ThemesColumn), differs);
    EXPECT_TRUE(icon("CFDPYMWGDouble Bogey Blues.txt", StoryTableModel::ThemesColumn));
    EXPECT_FALSE(icon("CFDPYMWGDouble Bogey Blues.txt", StoryTableModel::TitleColumn));
    // A screen reader hears the mark as the cell's description.
    EXPECT_EQ(rows->index(rowOf("GMSOOFMNLost Ball.txt"), 0)
                  .data(Qt::AccessibleDescriptionRole)
                  .toString(),
              sameTitle);
    for (const char* file : {"RSNSSOxTFog on the Fairway.txt", "MxxLxFSBThe Missing Putter.txt"}) {
        for (int c = 0; c < StoryTableModel::ColumnCount; ++c) {
            EXPECT_FALSE(icon(file, c)) << file << " " << c;
        }
    }
    // Read again with nothing changed on disk, the marks stay.
    library->setGameFolder(game.folder(), NativeSeparator);
    waitForReading();
    EXPECT_EQ(mark("LMSAYFMNLost Ball.txt", StoryTableModel::TitleColumn), sameTitle);
    EXPECT_EQ(mark("CFDPYMWGDouble Bogey Blues.txt", StoryTableModel::ThemesColumn), differs);
    EXPECT_FALSE(icon("MxxLxFSBThe Missing Putter.txt", StoryTableModel::TitleColumn));

#ifndef _WIN32
    // Made the same again on disk, the copies lose their mark. (Qt's watch of a folder on Windows
    // tells of names that come and go, not of a file rewritten in place.)
    fs::copy_file(theme("Standard") / "CFDPYMWGDouble Bogey Blues.txt",
                  theme("More Stories") / "CFDPYMWGDouble Bogey Blues.txt",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !icon("CFDPYMWGDouble Bogey Blues.txt", StoryTableModel::ThemesColumn); },
        5000));
    EXPECT_EQ(rowTexts("CFDPYMWGDouble Bogey Blues.txt")[StoryTableModel::FindingsColumn], "0");
#endif
}

TEST_F(LibraryTest, ReturnAndADoubleClickAskToOpenTheStorysFirstCopy) {
    open();
    // The spy is connected before the first key press; it would miss a signal sent earlier. It
    // records the path that the library asks for, and no editor is involved in this test.
    QSignalSpy opened(library.get(), &StoryLibrary::openRequested);
    select({"GMSOOFMNLost Ball.txt"});
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    // The story lies in Standard and Firaxis, and the request names the Standard copy. The
    // double-click below uses a story that Standard doesn't hold, so its first copy is the one in
    // Firaxis.
    EXPECT_EQ(opened[0][0].toString().toStdString(),
              utf8FromPath(theme("Standard") / "GMSOOFMNLost Ball.txt"));

    const int row = rowOf("MxxLxFSBThe Missing Putter.txt");
    const QRect cell = table()->visualRect(table()->model()->index(row, 1));
    // visualRect gives coordinates of the viewport, so the click must go there and not to the
    // table, whose headers would shift it.
    yarnloom::testing::doubleClickAt(table()->viewport(), cell.center());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1][0].toString().toStdString(),
              utf8FromPath(theme("Firaxis") / "MxxLxFSBThe Missing Putter.txt"));
    // The keypad's Enter is a different key code from Return and needs handling of its own. The
    // double-clicked row is still the current one, so a third request follows.
    QTest::keyClick(table(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(LibraryTest, DeleteMovesTheSelectedStoriesToTheTrashAfterAskingWithTheCount) {
    YARNLOOM_SKIP_WITHOUT_TRASH();
    TempFolder home;
    fs::create_directories(home.path() / "data");
    const ScopedEnv homeEnv("HOME", QByteArray::fromStdString(utf8FromPath(home.path())));
    const ScopedEnv data("XDG_DATA_HOME",
                         QByteArray::fromStdString(utf8FromPath(home.path() / "data")));
    open();
    select({"GMSOOFMNLost Ball.txt", "RSNSSOxTFog on the Fairway.txt"});
    const std::string lostBall = readWholeFile(theme("Standard") / "GMSOOFMNLost Ball.txt");

    // No: nothing moves.
    messages.answers = {MessageAnswer::No};
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Delete);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              (ShownBox{"Move 2 stories to the trash?\rThat is 3 files: the copies in every "
                        "theme folder.",
                        "Yarnloom", MessageButtons::YesNo, MessageIcon::Exclamation}));
    EXPECT_TRUE(fs::exists(theme("Firaxis") / "GMSOOFMNLost Ball.txt"));
    EXPECT_EQ(files(), AllFiles);

    // Yes: every copy goes to the trash, and the rows go.
    messages.answers = {MessageAnswer::Yes};
    QTest::keyClick(table(), Qt::Key_Delete);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_FALSE(fs::exists(theme("Standard") / "GMSOOFMNLost Ball.txt"));
    EXPECT_FALSE(fs::exists(theme("Firaxis") / "GMSOOFMNLost Ball.txt"));
    EXPECT_FALSE(fs::exists(theme("Standard") / "RSNSSOxTFog on the Fairway.txt"));
    const fs::path trash = home.path() / "data" / "Trash" / "files";
    int trashed = 0;
    for (const auto& entry : fs::directory_iterator(trash)) {
        ++trashed;
        if (entry.path().filename().string().rfind("GMSOOFMNLost Ball", 0) == 0) {
            EXPECT_EQ(readWholeFile(entry.path()), lostBall);
        }
    }
    EXPECT_EQ(trashed, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return files().size() == 6; }, 5000));
    EXPECT_EQ(rowOf("GMSOOFMNLost Ball.txt"), -1);
    EXPECT_EQ(count(), "6 of 6 stories");

    // One story, one file: the question says so.
    select({"MxxLxFSBThe Missing Putter.txt"});
    messages.answers = {MessageAnswer::No};
    child<QPushButton>("cmdTrash")->click();
    EXPECT_EQ(messages.boxes.back().text, "Move 1 story to the trash?");
}

TEST_F(LibraryTest, AStoryTheTrashCannotTakeStaysWhereItIsAndTheBoxSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "the freedesktop trash's folders: Windows has its recycle bin";
#endif
    // No trash folder can be made: the data folder is a file. Qt then puts the file below the
    // current folder and says it worked; it must stay where it was.
    TempFolder home;
    const std::string blocked = home.file("data", "not a folder");
    const ScopedEnv homeEnv("HOME", QByteArray::fromStdString(utf8FromPath(home.path())));
    const ScopedEnv data("XDG_DATA_HOME", QByteArray::fromStdString(blocked));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(utf8FromPath(home.path()))));
    open();
    select({"RSNSSOxTFog on the Fairway.txt"});
    messages.answers = {MessageAnswer::Yes};
    child<QPushButton>("cmdTrash")->click();
    QDir::setCurrent(before);
    ASSERT_EQ(messages.boxes.size(), 2u);
    const std::string path = utf8FromPath(theme("Standard") / "RSNSSOxTFog on the Fairway.txt");
    EXPECT_EQ(messages.boxes[1],
              yarnloom::testing::warningBox("These files could not be moved to the trash:\r" +
                                            path + ": no trash folder could be found or made"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(home.path() / "files"));
    QTest::qWait(300);
    EXPECT_GE(rowOf("RSNSSOxTFog on the Fairway.txt"), 0);
}

TEST_F(LibraryTest, CopyPutsTheStoryIntoAnotherThemeFolderAndAsksBeforeReplacingOne) {
    open();
    auto* into = child<QComboBox>("cmbCopyInto");
    EXPECT_EQ(into->count(), 4);
    EXPECT_EQ(into->itemText(0), "Standard");
    auto* copy = child<QPushButton>("cmdCopy");

    // Nothing there yet: copied without a question, byte for byte, and said so.
    auto* progress = child<QProgressBar>("prgReading");
    const QString filesBefore = progress->text();
    EXPECT_EQ(filesBefore, "8 of 8 files read"); // one file read per name
    select({"MxxLxFSBThe Missing Putter.txt"});
    into->setCurrentIndex(0);
    copy->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], (ShownBox{"Copied 1 story into 'Standard'.", "Yarnloom",
                                           MessageButtons::Ok, MessageIcon::None}));
    messages.boxes.clear();
    EXPECT_EQ(readWholeFile(theme("Standard") / "MxxLxFSBThe Missing Putter.txt"),
              readWholeFile(theme("Firaxis") / "MxxLxFSBThe Missing Putter.txt"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("MxxLxFSBThe Missing Putter.txt")[2] == "Standard, Firaxis"; },
        5000));
    // The reading after the copy reads only what changed; the bar still counts every file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 5000));
    EXPECT_EQ(progress->text(), filesBefore);

    // The same bytes there already: nothing to ask, nothing written.
    select({"GMSOOFMNLost Ball.txt"});
    into->setCurrentIndex(1);
    copy->click();
    EXPECT_TRUE(messages.boxes.empty());

    // A different file of that name: asked first; No keeps it.
    const std::string theirs =
        readWholeFile(theme("More Stories") / "CFDPYMWGDouble Bogey Blues.txt");
    const std::string ours = readWholeFile(theme("Standard") / "CFDPYMWGDouble Bogey Blues.txt");
    ASSERT_NE(theirs, ours);
    select({"CFDPYMWGDouble Bogey Blues.txt"});
    into->setCurrentIndex(2);
    messages.answers = {MessageAnswer::No};
    copy->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              (ShownBox{"More Stories already holds a different CFDPYMWGDouble Bogey Blues.txt."
                        "\rReplace it with the copy from Standard?",
                        "Yarnloom", MessageButtons::YesNo, MessageIcon::Exclamation}));
    EXPECT_EQ(readWholeFile(theme("More Stories") / "CFDPYMWGDouble Bogey Blues.txt"), theirs);
    messages.answers = {MessageAnswer::Yes};
    copy->click();
    EXPECT_EQ(readWholeFile(theme("More Stories") / "CFDPYMWGDouble Bogey Blues.txt"), ours);
    ASSERT_EQ(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[2].text, "Copied 1 story into 'More Stories'.");

#ifndef _WIN32
    // A theme folder that is gone: the copy fails with a message, nothing is made. (Windows
    // keeps a folder the library watches until the watch lets go of it.)
    fs::remove_all(theme("The Sims"));
    select({"RSNSSOxTFog on the Fairway.txt"});
    into->setCurrentIndex(3);
    copy->click();
    ASSERT_EQ(messages.boxes.size(), 4u); // no "Copied" box: nothing was copied
    EXPECT_EQ(messages.boxes[3].caption, "Yarnloom");
    EXPECT_EQ(messages.boxes[3].text.rfind("These stories could not be copied into The Sims:\r", 0),
              0u);
    EXPECT_FALSE(fs::exists(theme("The Sims")));
#endif
}

// Another program wrote the target a moment before the copy, before the table could see it: the
// copy asks all the same, and a file that changes while the question is up is left as it is.
TEST_F(LibraryTest, CopyDecidesOnTheTargetAsItIsOnTheDisk) {
    open();
    auto* into = child<QComboBox>("cmbCopyInto");
    auto* copy = child<QPushButton>("cmdCopy");
    const fs::path target = theme("Standard") / "MxxLxFSBThe Missing Putter.txt";
    const std::string ours = readWholeFile(theme("Firaxis") / "MxxLxFSBThe Missing Putter.txt");
    const std::string theirs = readWholeFile(theme("Standard") / "GMSOOFMNLost Ball.txt");
    ASSERT_FALSE(fs::exists(target));
    select({"MxxLxFSBThe Missing Putter.txt"});
    into->setCurrentIndex(0);
    writeWholeFile(target, theirs);
    messages.answers = {MessageAnswer::No};
    copy->click();
    ASSERT_EQ(messages.boxes.size(), 1u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[0].text, "Standard already holds a different MxxLxFSBThe Missing "
                                      "Putter.txt.\rReplace it with the copy from Firaxis?");
    EXPECT_EQ(readWholeFile(target), theirs);

    // Yes, but the file changes while the question is up: it is not what was compared.
    messages.boxes.clear();
    const std::string later = theirs + "A later line.\r\n";
    messages.whileShown = [&](const ShownBox&) {
        if (fs::exists(target)) {
            writeWholeFile(target, later);
        }
    };
    messages.answers = {MessageAnswer::Yes};
    copy->click();
    messages.whileShown = nullptr;
    ASSERT_EQ(messages.boxes.size(), 2u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[1].caption, "Yarnloom");
    EXPECT_EQ(messages.boxes[1].text,
              "These stories could not be copied into Standard:\rThe file changed while the copy "
              "waited: " +
                  utf8FromPath(target));
    EXPECT_EQ(readWholeFile(target), later);

    // Yes with nothing in between: replaced.
    messages.boxes.clear();
    copy->click();
    EXPECT_EQ(readWholeFile(target), ours);
    ASSERT_EQ(messages.boxes.size(), 2u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[1].text, "Copied 1 story into 'Standard'.");
}

// A full theme folder: the file there stays as it was and nothing half-copied is left; the box
// says why for each story.
TEST_F(LibraryTest, CopyIntoAFullFolderLeavesItAsItWas) {
    const fs::path sims = theme("The Sims");
    fs::remove_all(sims);
    fs::create_directory(sims);
    const FullDisk disk(utf8FromPath(sims));
    YARNLOOM_SKIP_WITHOUT(disk);
    const std::string older = "An older Lost Ball\r\n";
    writeWholeFile(sims / "GMSOOFMNLost Ball.txt", older);
    disk.fill();
    open();
    select({"GMSOOFMNLost Ball.txt", "MxxLxFSBThe Missing Putter.txt"});
    child<QComboBox>("cmbCopyInto")->setCurrentIndex(3);
    messages.answers = {MessageAnswer::Yes};
    child<QPushButton>("cmdCopy")->click();
    ASSERT_EQ(messages.boxes.size(), 2u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::YesNo); // replace the older one?
    EXPECT_EQ(messages.boxes[1],
              warningBox("These stories could not be copied into The Sims:\rThe disk is full: " +
                         utf8FromPath(sims / "GMSOOFMNLost Ball.txt") + "\rThe disk is full: " +
                         utf8FromPath(sims / "MxxLxFSBThe Missing Putter.txt")));
    EXPECT_EQ(readWholeFile(sims / "GMSOOFMNLost Ball.txt"), older);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(sims)) {
        names.push_back(utf8FromPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GMSOOFMNLost Ball.txt", "filler"}));
}

TEST_F(LibraryTest, ChangesOnDiskUpdateTheRows) {
    open();
    // A new story appears.
    fs::copy_file(Fixture / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt",
                  theme("The Sims") / "GMSOOFMNFound Ball.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("GMSOOFMNFound Ball.txt") >= 0; }, 5000));
    EXPECT_EQ(rowTexts("GMSOOFMNFound Ball.txt")[0], "Lost Ball");
    // A story is written again with another title, as a save replaces it.
    const std::string changed =
        " Found Again\r\n - Crew\r\n\r\nA\r\n B\r\n C\r\n\r\nD\r\n E\r\n F\r\n\r\nG\r\n H\r\n "
        "I\r\n\r\nJ\r\n K\r\n L\r\n\r\n";
    writeWholeFile(theme("The Sims") / "GMSOOFMNFound.tmp", changed);
    fs::rename(theme("The Sims") / "GMSOOFMNFound.tmp",
               theme("The Sims") / "GMSOOFMNFound Ball.txt");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("GMSOOFMNFound Ball.txt")[0] == "Found Again"; }, 5000));
    // A copy goes from one theme folder: the row stays with the other.
    fs::remove(theme("Firaxis") / "GMSOOFMNLost Ball.txt");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rowTexts("GMSOOFMNLost Ball.txt")[2] == "Standard"; }, 5000));
    // The last copy goes: so does the row.
    fs::remove(theme("Standard") / "RSNSSOxTFog on the Fairway.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("RSNSSOxTFog on the Fairway.txt") < 0; }, 5000));
    // A theme folder made anew is read too.
    fs::remove_all(theme("More Stories"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("CFDPYMWGDouble Bogey Blues.txt")[2] == "Standard"; }, 5000));
    fs::create_directories(theme("More Stories"));
    QTest::qWait(300); // the new folder is watched once its making has been seen
    fs::copy_file(Fixture / "Themes" / "Firaxis" / "MxxLxFSBThe Missing Putter.txt",
                  theme("More Stories") / "MxxLxFSBThe Missing Putter.txt");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("MxxLxFSBThe Missing Putter.txt")[2] == "Firaxis, More Stories"; },
        5000));
    EXPECT_EQ(count(), "8 of 8 stories");
}

#ifndef _WIN32 // the other program is the shell's cat and dd, and the file's inode is stat's
// Another program rewrites a story in place (the same file, no rename, no new name in the folder):
// within 2 s the row shows the new text. Both a rewrite from the start (cat's > truncates) and
// bytes overwritten in the middle, the size unchanged.
TEST_F(LibraryTest, AStoryRewrittenInPlaceByAnotherProgramShowsItsNewText) {
    open();
    const fs::path story = theme("Standard") / "RSNSSOxTFog on the Fairway.txt";
    const auto inode = [](const fs::path& path) {
        struct stat state {};
        return ::stat(path.c_str(), &state) == 0 ? state.st_ino : 0;
    };
    const auto before = inode(story);
    TempFolder elsewhere;
    const std::string shorter =
        " Mist Again\r\n - Crew\r\n\r\nA\r\n B\r\n C\r\n\r\nD\r\n E\r\n F\r\n\r\nG\r\n H\r\n "
        "I\r\n\r\nJ\r\n K\r\n L\r\n\r\n";
    const std::string text = elsewhere.file("new.txt", shorter);
    ASSERT_EQ(std::system(("cat '" + text + "' > '" + story.string() + "'").c_str()), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("RSNSSOxTFog on the Fairway.txt")[0] == "Mist Again"; }, 2000));

    // The same number of bytes: "Mist" becomes "Rain" where it stands.
    ASSERT_EQ(std::system(("printf Rain | dd of='" + story.string() +
                           "' bs=1 seek=1 conv=notrunc status=none")
                              .c_str()),
              0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts("RSNSSOxTFog on the Fairway.txt")[0] == "Rain Again"; }, 2000));
    EXPECT_EQ(inode(story), before) << "written in place, not replaced";
}
#endif

TEST_F(LibraryTest, RowsAppearAsTheyAreReadWithTheProgressShown) {
    const std::string story =
        readWholeFile(Fixture / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt");
    for (int i = 0; i < 700; ++i) {
        writeWholeFile(theme("The Sims") / ("GMSOOFMNStory " + std::to_string(i) + ".txt"), story);
    }
    makeLibrary();
    QSignalSpy inserted(&library->stories(), &QAbstractItemModel::rowsInserted);
    library->setGameFolder(game.folder(), NativeSeparator);
    library->show();
    EXPECT_TRUE(library->reading());
    waitForReading();
    EXPECT_GE(inserted.size(), 3); // in batches, not at the end only
    EXPECT_EQ(count(), "708 of 708 stories");
    auto* progress = child<QProgressBar>("prgReading");
    EXPECT_EQ(progress->maximum(), 708);
    EXPECT_EQ(progress->value(), 708);
    EXPECT_EQ(progress->text(), "708 of 708 files read");

    // Another game folder: the rows start anew.
    TempFolder other;
    other.file("Themes/Standard/GMSOOFMNOnly.txt", story);
    library->setGameFolder(other.folder(), NativeSeparator);
    waitForReading();
    EXPECT_EQ(files(), QStringList({"GMSOOFMNOnly.txt"}));
    // No game folder: nothing, not the program's own folder.
    library->setGameFolder("", NativeSeparator);
    waitForReading();
    EXPECT_EQ(count(), "0 of 0 stories");
}

// Readings asked for while one runs wait for it and start from its listing; closing the window
// while it reads stops the reading, and what was read meanwhile goes with the window.
TEST_F(LibraryTest, ReadingsTakeTurnsAndClosingTheWindowMidReadingStopsIt) {
    const std::string story =
        readWholeFile(Fixture / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt");
    constexpr int Written = 4000; // enough that the first rows come long before the last
    for (int i = 0; i < Written; ++i) {
        writeWholeFile(theme("The Sims") / ("GMSOOFMNStory " + std::to_string(i) + ".txt"), story);
    }
    const QString all = QString("%1 of %1 stories").arg(Written + 8);
    makeLibrary();
    library->setGameFolder(game.folder(), NativeSeparator);
    library->show();
    // The same folder again, with a story more and one less, before the first reading is done.
    writeWholeFile(theme("Standard") / "GMSOOFMNLate Story.txt", story);
    fs::remove(theme("The Sims") / "GMSOOFMNStory 0.txt");
    library->setGameFolder(game.folder(), NativeSeparator);
    EXPECT_TRUE(library->reading());
    waitForReading();
    EXPECT_EQ(count(), all);
    EXPECT_GE(rowOf("GMSOOFMNLate Story.txt"), 0);
    EXPECT_LT(rowOf("GMSOOFMNStory 0.txt"), 0);

    for (int round = 0; round < 2; ++round) {
        makeLibrary();
        QSignalSpy inserted(&library->stories(), &QAbstractItemModel::rowsInserted);
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        ASSERT_TRUE(inserted.wait(10'000));
        EXPECT_TRUE(library->reading());
        EXPECT_LT(library->stories().rowCount(), Written);
        filterTester.reset();
        storiesTester.reset();
        library.reset();
        // The reports on their way went with the window; the pool is free for the next one.
        QApplication::processEvents();
    }
    open();
    EXPECT_EQ(count(), all);
}

TEST_F(LibraryTest, CoverageCountsTheShownStoriesForTwoAttributes) {
    open();
    auto* tabs = child<QTabWidget>("tabs");
    EXPECT_EQ(tabs->tabText(0), "Stories");
    EXPECT_EQ(tabs->tabText(1), "Coverage");
    tabs->setCurrentIndex(1);
    auto* rows = child<QComboBox>("cmbCoverageRows");
    auto* columns = child<QComboBox>("cmbCoverageColumns");
    EXPECT_EQ(rows->currentText(), "Story Style");
    EXPECT_EQ(columns->currentText(), "Character 1 Personality");
    auto* grid = child<QTableWidget>("tblCoverage");
    ASSERT_EQ(grid->rowCount(), 11);
    ASSERT_EQ(grid->columnCount(), 10); // no column for "Don't Care": it counts under each
    EXPECT_EQ(grid->verticalHeaderItem(3)->text(), "Golf");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Shy");
    const auto at = [&](const char* row, const char* column) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->verticalHeaderItem(r)->text() == row &&
                    grid->horizontalHeaderItem(c)->text() == column) {
                    return grid->item(r, c);
                }
            }
        }
        ADD_FAILURE() << row << " x " << column;
        return grid->item(0, 0);
    };
    // Only stories that open count: Three Parts and Wrong Age do not.
    EXPECT_EQ(at("Golf", "Outgoing")->text(), "1");
    EXPECT_EQ(at("Romance", "Shy")->text(), "1");
    EXPECT_EQ(at("Comedy", "Playful")->text(), "1");
    EXPECT_EQ(at("Life", "Active")->text(), "2");
    EXPECT_EQ(at("Mystery", "Lazy")->text(), "1");
    EXPECT_EQ(at("Romance", "Outgoing")->text(), "0");
    EXPECT_EQ(at("Romance", "Outgoing")->toolTip(), "No story yet");
    EXPECT_EQ(at("Life", "Active")->toolTip(), "");
    EXPECT_EQ(child<QLabel>("lblCoverage")->text(),
              "105 of 110 combinations have no story yet, counting the 6 stories shown that open.");

    // The filters and the search choose what is counted, once the window has taken the change.
    pick(4, "Character 2 Older");
    QApplication::processEvents();
    EXPECT_EQ(at("Life", "Active")->text(), "2");
    EXPECT_EQ(at("Comedy", "Playful")->text(), "1");
    EXPECT_EQ(at("Golf", "Outgoing")->text(), "0");
    child<QLineEdit>("txtSearch")->setText("Zo\u00eb");
    QApplication::processEvents();
    EXPECT_EQ(at("Life", "Active")->text(), "1");
    EXPECT_EQ(at("Comedy", "Playful")->text(), "0");

    // Another pair of attributes.
    child<QLineEdit>("txtSearch")->clear();
    pick(4, "Any");
    QApplication::processEvents();
    rows->setCurrentIndex(4);    // Character Ages
    columns->setCurrentIndex(1); // Character 1 Gender
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 2);
    // The Missing Putter cares for neither age nor character 1's gender: it counts in every
    // cell. Fog on the Fairway asks character 1 to be of character 2's gender and character 2 of
    // the opposite one: no pair fits, so it counts nowhere.
    EXPECT_EQ(at("Character 2 Older", "Male")->text(), "3");
    EXPECT_EQ(at("Character 2 Older", "Female")->text(), "2");
    EXPECT_EQ(at("Character 1 Older", "Male")->text(), "2");
    EXPECT_EQ(at("Character 1 Older", "Female")->text(), "1");
    EXPECT_EQ(at("Same Age Characters", "Male")->text(), "1");
    EXPECT_EQ(at("Same Age Characters", "Female")->text(), "1");
}

TEST_F(LibraryTest, TheCompareViewShowsTwoCopiesSideBySideWithTheDifferingLinesMarked) {
    open();
    auto* compare = child<QPushButton>("cmdCompare");
    select({"MxxLxFSBThe Missing Putter.txt"});
    EXPECT_FALSE(compare->isEnabled()); // one copy, no other story of its title
    select({"CFDPYMWGDouble Bogey Blues.txt"});
    ASSERT_TRUE(compare->isEnabled());
    compare->click();
    auto* view = compareView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Compare Copies");
    EXPECT_EQ(view->findChild<QComboBox*>("cmbLeft")->currentText(),
              "Standard: CFDPYMWGDouble Bogey Blues.txt");
    EXPECT_EQ(view->findChild<QComboBox*>("cmbRight")->currentText(),
              "More Stories: CFDPYMWGDouble Bogey Blues.txt");
    auto* lines = view->findChild<QTableWidget*>("tblLines");
    // Title, author, the eight attributes from the names, then four parts of six lines.
    ASSERT_EQ(lines->rowCount(), 34);
    EXPECT_EQ(lines->verticalHeaderItem(0)->text(), "Title");
    EXPECT_EQ(lines->verticalHeaderItem(2)->text(), "Story Style");
    EXPECT_EQ(lines->verticalHeaderItem(9)->text(), "Character 2 Personality");
    EXPECT_EQ(lines->verticalHeaderItem(10)->text(), "Part 1 Statement");
    EXPECT_EQ(lines->verticalHeaderItem(19)->text(), "Part 2 Wrong Response 2");
    EXPECT_EQ(lines->item(2, 0)->text(), "Comedy");
    EXPECT_EQ(lines->item(9, 1)->text(), "Grouchy");
    EXPECT_EQ(view->differingLines(), 1);
    EXPECT_EQ(view->differingAttributes(), 0);
    EXPECT_EQ(lines->item(19, 0)->text(), "Coffee is for quitters.");
    EXPECT_EQ(lines->item(19, 1)->text(), "Tea is for quitters.");
    EXPECT_EQ(lines->item(19, 1)->data(Qt::AccessibleDescriptionRole).toString(), "differs");
    EXPECT_TRUE(lines->item(19, 0)->font().bold());
    EXPECT_FALSE(lines->item(18, 0)->font().bold());
    EXPECT_EQ(lines->item(18, 0)->data(Qt::AccessibleDescriptionRole).toString(), "");
    // Every row one line high, its whole text in the tool tip.
    const int oneLine = lines->fontMetrics().height() + 6;
    for (int row = 0; row < lines->rowCount(); ++row) {
        EXPECT_EQ(lines->rowHeight(row), oneLine) << row;
    }
    EXPECT_EQ(lines->item(19, 1)->toolTip(), "Tea is for quitters.");
    EXPECT_EQ(view->findChild<QLabel*>("lblSummary")->text(), "1 line differs.");

    // A story with the same title under other codes is offered, and shown first when the copies
    // are the same.
    select({"GMSOOFMNLost Ball.txt"});
    compare->click();
    view = compareView();
    ASSERT_NE(view, nullptr);
    auto* right = view->findChild<QComboBox*>("cmbRight");
    EXPECT_EQ(right->count(), 3);
    EXPECT_EQ(right->currentText(), "Standard: LMSAYFMNLost Ball.txt");
    // The author and every line either holds: the title and the lines neither holds agree.
    EXPECT_EQ(view->differingLines(), 17);
    // Style, first personality and ages: L, A, Y against G, O, O.
    EXPECT_EQ(view->differingAttributes(), 3);
    lines = view->findChild<QTableWidget*>("tblLines");
    EXPECT_EQ(view->findChild<QLabel*>("lblSummary")->text(),
              "17 lines differ. 3 attributes differ.");
    EXPECT_EQ(lines->item(2, 0)->text(), "Golf");
    EXPECT_EQ(lines->item(2, 1)->text(), "Life");
    EXPECT_EQ(lines->item(2, 1)->data(Qt::AccessibleDescriptionRole).toString(), "differs");
    EXPECT_EQ(lines->item(3, 1)->data(Qt::AccessibleDescriptionRole).toString(), "");
    right->setCurrentIndex(1); // Firaxis: the same bytes
    EXPECT_EQ(view->differingLines(), 0);
    EXPECT_EQ(view->findChild<QLabel*>("lblSummary")->text(),
              "The two files are the same, byte for byte.");
    const QPointer<CompareView> shown = view;
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    QTest::keyClick(view->findChild<QTableWidget*>("tblLines"), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
}

TEST_F(LibraryTest, TheKeyboardReachesEveryControlAndTheKeysDoTheirCommands) {
    StoryLibrary& w = open();
    activate();
    auto* search = child<QLineEdit>("txtSearch");
    EXPECT_EQ(QApplication::focusWidget(), search);
    // Tab goes round every control of the stories tab and comes back.
    select({"GMSOOFMNLost Ball.txt"});
    search->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The tab widget takes the focus on its row of tabs.
        order << (qobject_cast<QTabWidget*>(focus->parentWidget()) ? focus->parentWidget() : focus)
                     ->objectName();
        if (QApplication::focusWidget() == search) {
            break;
        }
    }
    QStringList expected({"cmbFilter_1", "cmbFilter_2", "cmbFilter_3", "cmbFilter_4", "cmbFilter_5",
                          "cmbFilter_6", "cmbFilter_7", "cmbFilter_8", "tabs", "tblStories",
                          "tblFindings", "cmdOpen", "cmdCompare"});
#ifdef YARNLOOM_PACKS
    // A build without story packs (Windows) has none of their buttons.
    expected << "cmdExportPack"
             << "cmdInstallPack"
             << "cmdInstalledPacks";
#endif
    expected << "cmdReplace"
             << "cmbCopyInto"
             << "cmdCopy"
             << "cmdTrash"
             << "cmdPrint"
             << "cmdExportPdf"
             << "cmdExportLines"
             << "cmdImportLines"
             << "txtSearch";
    EXPECT_EQ(order, expected);
    // Ctrl+F from anywhere to the search box, its text selected to be typed over.
    search->setText("lake");
    table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(search->selectedText(), "lake");
    // Escape closes the window.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LibraryTest, AScreenReaderReadsTheControlsByNameAndTheTableCellByCell) {
    open();
    const std::pair<const char*, const char*> names[] = {
        {"txtSearch", "Search"},
        {"cmbFilter_1", "Story Style"},
        {"cmbFilter_4", "Character 1 Personality"},
        {"cmbFilter_8", "Character 2 Personality"},
        {"tblStories", "Stories"},
        {"tblFindings", "Findings"},
        {"cmdCompare", "Compare Copies"},
        {"cmbCopyInto", "Copy into"},
        {"cmdTrash", "Move to Trash"},
        {"tblCoverage", "Coverage"},
        {"prgReading", "Reading the stories"},
    };
    for (const auto& [object, name] : names) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(child(object));
        ASSERT_NE(reader, nullptr) << object;
        EXPECT_EQ(reader->text(QAccessible::Name), name) << object;
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(child("txtSearch"))->text(QAccessible::Description),
        "Ctrl+F");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(child("cmdTrash"))->text(QAccessible::Description),
        "Delete");
    // The drop-down's name stays its caption whatever is chosen.
    pick(0, "Golf");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(child("cmbFilter_1"))->text(QAccessible::Name),
              "Story Style");
    pick(0, "Any");

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table());
    EXPECT_EQ(reader->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = reader->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 8);
    EXPECT_EQ(cells->columnCount(), StoryTableModel::ColumnCount);
    const int row = rowOf("RSNSSOxTFog on the Fairway.txt");
    for (const auto& [c, text] : {std::pair{0, "Fog on the Fairway"}, std::pair{2, "Standard"},
                                  std::pair{3, "Romance"}, std::pair{6, "Shy"}, std::pair{12, "87"},
                                  std::pair{13, "RSNSSOxTFog on the Fairway.txt"}}) {
        QAccessibleInterface* cell = cells->cellAt(row, c);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), text) << c;
    }
    EXPECT_EQ(cells->columnDescription(3), "Story Style");
    // The window is a window named by its caption, and not modal.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(library.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Story Library");
    EXPECT_FALSE(library->isModal());
}

// ---- With the main window ----

namespace {

// The same fixture files, but with the main window, its settings and its document from the base
// class. The library isn't created by the test here: the main window makes it when Ctrl+L is
// pressed.
struct LibraryWithEditorTest : yarnloom::testing::MainWindowTest {
    LibraryWithEditorTest() {
        installAccessibility();
        fs::copy(Fixture / "Themes", fs::path(game.path().toStdString()) / "Themes",
                 fs::copy_options::recursive);
    }

    // Found among the top-level windows, and null while it is closed. A test can so tell a library
    // that is shown from one that merely exists.
    StoryLibrary* library() const {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<StoryLibrary*>(each); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(LibraryWithEditorTest, CtrlLShowsTheLibraryBesideTheEditorAndReturnOpensTheStoryInIt) {
    frmMain& w = open();
    auto* folder = yarnloom::testing::control<QLineEdit>(w, "txtDirectory");
    folder->setText(game.path());
    yarnloom::testing::control<QLineEdit>(w, "txtStoryTitle")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    StoryLibrary* shown = library();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(settings.SimGolfDir, game.path().toStdString() + Sep); // stored, as Open does
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->reading(); }, 10'000));
    EXPECT_EQ(shown->stories().rowCount(), 8);
    EXPECT_TRUE(w.isEnabled()); // not modal: the editor stays usable

    auto* table = shown->findChild<QTableView*>("tblStories");
    const QAbstractItemModel* rows = table->model();
    const auto select = [&](const QString& file) {
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, StoryTableModel::FileColumn).data().toString() == file) {
                table->selectionModel()->setCurrentIndex(rows->index(r, 0),
                                                         QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
                return;
            }
        }
        ADD_FAILURE() << file.toStdString();
    };
    select("MxxLxFSBThe Missing Putter.txt");
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(yarnloom::testing::control<QLineEdit>(w, "txtStoryTitle")->text(),
              "The Missing Putter");
    EXPECT_EQ(yarnloom::testing::control<QLineEdit>(w, "txtAuthorName")->text(), "A. Caddie");
    EXPECT_EQ(yarnloom::testing::attributeList(w, 1)->currentText(), "Mystery");
    EXPECT_EQ(yarnloom::testing::attributeList(w, 8)->currentText(), "Boring/Serious");
    EXPECT_EQ(yarnloom::testing::control<QLineEdit>(w, "txtStatement")->text(),
              "Has anyone seen my putter?");
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)); // the editor comes to the front

    // A file that does not open: the chooser's message, and the editor's story stays.
    select("GMSOOFMNThree Parts.txt");
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              yarnloom::testing::errorBox("Error loading story. Possible invalid story file"));
    EXPECT_EQ(yarnloom::testing::control<QLineEdit>(w, "txtStoryTitle")->text(),
              "The Missing Putter");
    EXPECT_EQ(document.StoryTitle(), "The Missing Putter");

    // Ctrl+L again brings the same window back.
    shown->close();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(library(), shown);
}

TEST_F(LibraryWithEditorTest, AStoryWithUnsavedChangesIsDroppedOnlyAfterTheQuestion) {
    frmMain& w = open();
    yarnloom::testing::control<QLineEdit>(w, "txtDirectory")->setText(game.path());
    auto* title = yarnloom::testing::control<QLineEdit>(w, "txtStoryTitle");
    title->setFocus();
    QTest::keyClicks(title, "Mine");
    ASSERT_TRUE(document.isModified() || !title->text().isEmpty());
    QTest::keyClick(title, Qt::Key_L, Qt::ControlModifier);
    StoryLibrary* shown = library();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->reading(); }, 10'000));
    const QString typed = title->text();
    QSignalSpy opened(shown, &StoryLibrary::openRequested);
    auto* table = shown->findChild<QTableView*>("tblStories");
    table->selectionModel()->setCurrentIndex(table->model()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    const ShownBox question{"This story has changes that are not saved.\rSave them first?",
                            "Yarnloom", MessageButtons::SaveDiscardCancel,
                            MessageIcon::Exclamation};

    // Cancel: the editor keeps what was typed.
    messages.answers = {MessageAnswer::Cancel};
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], question);
    EXPECT_EQ(title->text(), typed);

    // Don't Save: the story opens.
    messages.answers = {MessageAnswer::Discard};
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1], question);
    EXPECT_EQ(title->text(), "Double Bogey Blues");
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(LibraryWithEditorTest, TheMainWindowNamesTheLibrarysKeyForAScreenReader) {
    frmMain& w = open();
    // The shortcut is looked for within the window's description, which may hold other text
    // besides.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&w)
                    ->text(QAccessible::Description)
                    .contains("Ctrl+L: Story Library"));
}

TEST_F(LibraryWithEditorTest,
       TheEditorFollowsAStepOfTheLibraryOnItsStoryAndAsksWhenItHoldsChanges) {
    frmMain& w = open();
    yarnloom::testing::control<QLineEdit>(w, "txtDirectory")->setText(game.path());
    yarnloom::testing::control<QLineEdit>(w, "txtStoryTitle")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    StoryLibrary* shown = library();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->reading(); }, 10'000));
    const std::string folder =
        game.path().toStdString() + "/Themes/Firaxis/"; // the story's first copy
    const std::string name = "MxxLxFSBThe Missing Putter.txt";
    emit shown->openRequested(QString::fromStdString(folder + name));
    auto* statement = yarnloom::testing::control<QLineEdit>(w, "txtStatement");
    ASSERT_EQ(statement->text(), "Has anyone seen my putter?");

    const std::string before = readWholeFile(folder + name);
    std::string after = before;
    after.replace(after.find("my putter"), 9, "my wedge");
    FileRewrite step;
    step.add(folder, name, before, after);
    shown->applyStep("Replace in Stories", std::move(step));
    EXPECT_EQ(statement->text(), "Has anyone seen my wedge?");
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(messages.boxes.empty());

    // With a change of its own the editor asks; No keeps what the writer typed.
    QTest::keyClicks(yarnloom::testing::control<QLineEdit>(w, "txtAuthorName"), "!");
    ASSERT_TRUE(document.isModified());
    messages.answers = {MessageAnswer::No};
    shown->history().undo();
    EXPECT_EQ(readWholeFile(folder + name), before);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "The Story Library has changed the file of the story you "
                                      "are editing:\r" +
                                          folder + name +
                                          "\rRead it again and drop your unsaved changes?");
    EXPECT_EQ(statement->text(), "Has anyone seen my wedge?");
    EXPECT_TRUE(document.isModified());

    messages.answers = {MessageAnswer::Yes};
    shown->history().redo();
    shown->history().undo();
    EXPECT_EQ(statement->text(), "Has anyone seen my putter?");
    EXPECT_FALSE(document.isModified());
}
