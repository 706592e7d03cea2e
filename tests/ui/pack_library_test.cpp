// Story packs in the library: a pack exported from one game folder and installed into another
// through the preview, the preview's statuses, diff, choices and totals, and install and
// uninstall as steps of the library's undo history, compared with the folders byte for byte.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "pack/sha256.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/recording_message_boxes.h"
#include "ui/library/pack_preview.h"
#include "ui/library/story_library.h"
#include "ui/main/editor.h"
#include "ui/main/main.h"

using namespace yarnloom;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::RecordingMessageBoxes;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace fs = std::filesystem;

namespace {

std::string storyBytes(const std::string& statement) {
    return " A Title\r\n - Pat\r\n\r\n" + statement +
           "\r\n Right answer.\r\n Wrong answer.\r\n\r\nPart two.\r\n Yes.\r\n No.\r\n\r\n"
           "Part three.\r\n Yes.\r\n No.\r\n\r\nPart four.\r\n Yes.\r\n No.\r\n\r\n"
           "*** Made with Kesmor's Yarnloom ***\r\n";
}

// A snapshot of the files under root, as path to hash of the bytes. Two snapshots are equal when
// the same paths hold the same bytes. Folders get no entry, so an empty one left behind makes no
// difference.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // Keys are relative to root and use forward slashes, so they are the same wherever the
            // temporary folder lies and on every platform.
            tree[entry.path().lexically_relative(root).generic_string()] =
                sha256Hex(readWholeFile(entry.path()));
        }
    }
    return tree;
}

// Waits for the Install Pack preview to be shown (it waits for its answer, as the library's
// Install Pack shows it), keeps the statuses of its files, and clicks Install; true once done.
bool installFromThePreview(QStringList& statuses, const std::function<bool()>& installed) {
    // The timer ticks inside whatever event loop is running, also that of a modal dialog. Its
    // lambda refers to the locals of this function, so the timer has to end with it.
    QTimer poll;
    bool clicked = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<PackPreview*>(QApplication::activeModalWidget());
        // Before the preview is up, the active modal widget is null or of another class, and the
        // cast gives null. The timer keeps ticking after the click, and the flag keeps a later
        // tick from adding the statuses twice.
        if (preview == nullptr || clicked) {
            return;
        }
        const auto* table = preview->findChild<QTableWidget*>("tblFiles");
        for (int row = 0; row < table->rowCount(); ++row) {
            statuses << table->item(row, 0)->text();
        }
        // Set before the click, because click() runs its handlers at once and a tick that arrives
        // during them must find the flag already set.
        clicked = true;
        preview->findChild<QPushButton*>("cmdInstall")->click();
    });
    poll.start(20);
    // Waiting processes the events that let the timer tick. Both conditions count: installed()
    // alone could hold without the preview having been answered. After ten seconds without both,
    // the result is false.
    return QTest::qWaitFor([&] { return clicked && installed(); }, 10'000);
}

// Two game folders with the same themes: from holds three stories, to holds none. The library is
// declared after the folders and the message boxes it works with, so it is destroyed before them.
struct PackLibraryTest : ::testing::Test {
    TempFolder from;
    TempFolder to;
    RecordingMessageBoxes messages;
    std::unique_ptr<StoryLibrary> library;

    PackLibraryTest() {
        // Both folders get all four themes, so an install finds its theme folder there and adds
        // files only. More Stories stays empty in both.
        for (const TempFolder* game : {&from, &to}) {
            for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
                fs::create_directories(game->path() / "Themes" / theme);
            }
        }
        from.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Lost."));
        from.file("Themes/The Sims/RSNSSOxTFog.txt", storyBytes("Fog."));
        from.file("Themes/Firaxis/CFDPYMWGDouble.txt", storyBytes("Double."));
        // The pack lies in from, beside Themes, so snapshots of to do not contain it.
        packPath = (from.path() / "tales.zip").string();
    }

    // Replaces the library with a new one on the given folder and returns once its reading is
    // over. The former library is destroyed, so references into it, such as its history, end here.
    // The message boxes are shared and keep adding up from one library to the next.
    StoryLibrary& open(const TempFolder& game) {
        library = std::make_unique<StoryLibrary>(messages);
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
        return *library;
    }

    // Leaves the library open on from and one box in messages, so a test that installs has to call
    // open(to) next and count that box. A failed assertion here returns from this helper only; the
    // calling test goes on.
    void exportAll() {
        open(from);
        ASSERT_TRUE(library->exportPack(packPath, {"Fairway Tales", "1.0.0", "Pat", "Three.", ""}));
    }

    std::string packPath;
};

TEST_F(PackLibraryTest, AnExportedPackInstallsAsNewAndUndoesToTheFormerFolder) {
    exportAll();
    EXPECT_TRUE(ReadPack(packPath).sound());
    EXPECT_EQ(ReadPack(packPath).files.size(), 3u);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("holds 3 story files"), std::string::npos);

    // Taken before the library opens on to, so the comparisons below also cover anything that
    // opening or previewing would leave in the folder.
    const auto before = treeOf(to.path());
    open(to);
    const std::unique_ptr<PackPreview> preview = library->previewPack(packPath);
    ASSERT_TRUE(preview);
    for (const PackPlanFile& file : preview->plan().files) {
        EXPECT_EQ(file.status, PackFileStatus::New) << file.path;
    }
    EXPECT_EQ(preview->findChild<QLabel*>("lblTotals")->text(),
              "3 new, 0 identical, 0 changed, 0 conflicts, 0 refused: 3 files to write, 0 "
              "installed copies kept.");
    EXPECT_TRUE(
        preview->findChild<QLabel*>("lblCoverageGain")->text().startsWith("Coverage gain: 3 of"));
    // The plan goes straight to the library, without a click on the preview's Install button.
    ASSERT_TRUE(library->installPlan(preview->plan()));
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt"),
              storyBytes("Lost."));
    // Three files are written, yet the history grows by one step, so a single undo takes all of
    // them back.
    EXPECT_EQ(library->history().count(), 1);
    EXPECT_EQ(library->history().undoText(), "Install Pack Fairway Tales");

    library->history().undo();
    EXPECT_EQ(treeOf(to.path()), before);
    // The redo is also what the uninstall below needs: after the undo the pack's files are gone.
    library->history().redo();
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "The Sims" / "RSNSSOxTFog.txt"),
              storyBytes("Fog."));

    ASSERT_TRUE(library->uninstallPack("Fairway Tales"));
    EXPECT_EQ(treeOf(to.path()), before);
    // Uninstalling is a step of its own on top of the install, not an undo of it.
    EXPECT_EQ(library->history().undoText(), "Uninstall Pack Fairway Tales");
}

TEST_F(PackLibraryTest, TheChangedFileShowsItsDiffAndTakesTheChoice) {
    exportAll();
    // Same path as a story of the pack but another statement, which makes it changed rather than
    // new. It is written before open(to), so that the library reads it.
    to.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Mine."));
    const auto before = treeOf(to.path());
    open(to);
    const std::unique_ptr<PackPreview> preview = library->previewPack(packPath);
    ASSERT_TRUE(preview);
    const auto& files = preview->plan().files;
    ASSERT_EQ(files.size(), 3u);
    // The pack's stories lie in Firaxis, Standard and The Sims, so by path the Standard one, the
    // only one that differs, comes second and has index 1. The table's rows follow the same order.
    ASSERT_EQ(files[1].status, PackFileStatus::Changed);
    // The changed file is the one shown first, its lines side by side with the differing one
    // marked.
    auto* table = preview->findChild<QTableWidget*>("tblFiles");
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->item(1, 0)->text(), "Changed");
    EXPECT_EQ(table->item(1, 1)->text(), "Keep mine");
    auto* diff = preview->findChild<QTableWidget*>("tblDiff");
    // item() gives null for a row that does not exist, so the count is asserted before the cells
    // are read.
    ASSERT_GT(diff->rowCount(), 4);
    // Row 3 is the statement, after the title, the author and the blank line. Column 1 has the
    // text of the installed file and column 3 that of the pack.
    EXPECT_EQ(diff->item(3, 1)->text(), "Mine.");
    EXPECT_EQ(diff->item(3, 3)->text(), "Lost.");
    // Row 2 is the blank line, equal on both sides, and so serves as the unmarked background to
    // compare with.
    EXPECT_NE(diff->item(3, 1)->background(), diff->item(2, 1)->background());
    EXPECT_NE(preview->findChild<QLabel*>("lblDetail")
                  ->text()
                  .indexOf("Story Style: Golf, Character 1 Gender: Male"),
              -1);

    // The click changes the table, the plan and the totals together: 2 new and 1 changed now make
    // 3 files to write.
    preview->findChild<QPushButton*>("cmdTakeTheirs")->click();
    EXPECT_EQ(table->item(1, 1)->text(), "Take theirs");
    EXPECT_TRUE(preview->plan().files[1].takeTheirs);
    EXPECT_EQ(preview->findChild<QLabel*>("lblTotals")->text(),
              "2 new, 0 identical, 1 changed, 0 conflicts, 0 refused: 3 files to write, 0 "
              "installed copies kept.");
    ASSERT_TRUE(library->installPlan(preview->plan()));
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt"),
              storyBytes("Lost."));
    // The title is matched without regard to case. The tree equals the earlier one only if the
    // replaced story, with "Mine.", is put back and not just the pack's files removed.
    ASSERT_TRUE(library->uninstallPack("fairway tales"));
    EXPECT_EQ(treeOf(to.path()), before);
}

TEST_F(PackLibraryTest, UnusableStoriesAreListedAndLeftOutWhenTheWriterGoesOn) {
    // A fourth story in from, with a title and nothing else. The export has to name it in its
    // question and still pack the other three.
    from.file("Themes/Standard/GMSOOFMNBroken.txt", " Title only\r\n");
    open(from);
    messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(library->exportPack(packPath, {"Fairway Tales", "1.0.0", "Pat", "", ""}));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_NE(messages.boxes[0].text.find("1 story is not usable"), std::string::npos);
    EXPECT_NE(messages.boxes[0].text.find("GMSOOFMNBroken.txt: does not open"), std::string::npos);
    EXPECT_EQ(ReadPack(packPath).files.size(), 3u);

    messages.answers = {MessageAnswer::No};
    // The first export left a pack at this path; without removing it, the check below could not
    // show that answering No writes nothing.
    fs::remove(packPath);
    EXPECT_FALSE(library->exportPack(packPath, {"Fairway Tales", "1.0.0", "Pat", "", ""}));
    EXPECT_FALSE(fs::exists(packPath));
}

TEST_F(PackLibraryTest, ARefusedPackCannotBeInstalled) {
    open(to);
    const std::string junk = to.file("junk.zip", "not a zip");
    // A pack that cannot be read gives a null preview and one box with the reason.
    EXPECT_FALSE(library->previewPack(junk));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Yarnloom");
    EXPECT_NE(messages.boxes[0].text.find("the archive cannot be read"), std::string::npos);
}

// A pack dropped on the library's window: the same preview and install as Install Pack, one step
// of the history. Only one local file named as a pack is taken.
TEST_F(PackLibraryTest, APackDroppedOnTheWindowIsPreviewedAndInstalled) {
    exportAll();
    open(to);
    // The caller owns the data returned and must keep it alive while the events are sent, since
    // drag and drop events only point to it.
    const auto dragOf = [](const std::vector<std::string>& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        data->setUrls(urls);
        return data;
    };
    const std::string story =
        (from.path() / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt").string();
    // One file that is no pack, then two packs at once: the first fails by its name, the second by
    // the number of files.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{story}, {packPath, packPath}}) {
        const std::unique_ptr<QMimeData> data(dragOf(refused));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and its answer
        // can be read on the next line.
        QApplication::sendEvent(library.get(), &enter);
        EXPECT_FALSE(enter.isAccepted()) << refused.front();
    }
    const std::unique_ptr<QMimeData> data(dragOf({packPath}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(library.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // This returns before anything clicks Install, so the drop handler must not wait for the
    // preview's answer itself. The preview comes up later, while installFromThePreview runs the
    // event loop.
    QApplication::sendEvent(library.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    const fs::path fog = to.path() / "Themes" / "The Sims" / "RSNSSOxTFog.txt";
    QStringList statuses;
    ASSERT_TRUE(installFromThePreview(statuses, [&] { return fs::exists(fog); }));
    EXPECT_EQ(statuses, (QStringList{"New", "New", "New"}));
    EXPECT_EQ(readWholeFile(fog), storyBytes("Fog."));
    EXPECT_EQ(library->history().undoText(), "Install Pack Fairway Tales");
    EXPECT_TRUE(messages.boxes.size() == 1u) << "only the export's box";
}

// The pack the editor's command line names: the first argument that is not an option and is
// named as a pack, in full.
TEST(PackOnTheCommandLine, TheFirstPackNamedCountsInFull) {
    const QString here = QDir::currentPath();
    // An empty pack means that none was named. "notes.txt" is passed over and "b.tgz" taken,
    // "-tales.zip" counts as an option, and ".zip" has no name before its ending. Endings match in
    // any case, a relative name is completed with the current folder, and an absolute one stays as
    // it is.
    const struct {
        QStringList arguments;
        QString pack;
    } cases[] = {
        {{"yarnloom"}, ""},
        {{"yarnloom", "story.txt"}, ""},
        {{"yarnloom", "--export-lines", "out.csv"}, ""},
        {{"yarnloom", "-tales.zip"}, ""},
        {{"yarnloom", "tales.zip"}, here + "/tales.zip"},
        {{"yarnloom", "/packs/Tales.TAR.GZ", "more.7z"}, "/packs/Tales.TAR.GZ"},
        {{"yarnloom", "notes.txt", "b.tgz"}, here + "/b.tgz"},
        {{"yarnloom", "x.tar.xz"}, here + "/x.tar.xz"},
        {{"yarnloom", ".zip"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packInArguments(c.arguments), c.pack) << c.arguments.join(' ').toStdString();
    }
}

// The editor given a pack (as Main does with its command line): the library opens on the game
// folder once it has read it, with the same preview and install as its Install Pack.
struct PackGivenToTheEditorTest : yarnloom::testing::MainWindowTest {};

TEST_F(PackGivenToTheEditorTest, TheLibraryPreviewsAndInstallsIt) {
    TempFolder source;
    for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
        fs::create_directories(source.path() / "Themes" / theme);
    }
    const std::string lost =
        source.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Lost."));
    const std::string pack = (source.path() / "tales.zip").string();
    // Written directly, without a library, so no message box comes from making the pack.
    WritePack(pack, {"Fairway Tales", "1.0.0", "Pat", "", ""}, {{0, lost}});
    const std::string gameFolder = makeThemes() + "/";
    writeBytes(dirDatPath(), gameFolder + "\r\n"); // the window's load reads the game folder
    // A story already in the game folder before the editor opens; with the one installed, the
    // library has to list two at the end.
    writeBytes(game.path().toStdString() + "/Themes/Firaxis/CFDPYMWGOther.txt",
               storyBytes("Other."));
    open();
    window.editor->installPack(QString::fromStdString(pack));

    // Built after open(), because the game folder in the settings comes from the window's load.
    const fs::path installed =
        pathFromUtf8(settings.SimGolfDir) / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt";
    QStringList statuses;
    ASSERT_TRUE(installFromThePreview(statuses, [&] { return fs::exists(installed); }));
    EXPECT_EQ(statuses, QStringList{"New"});
    EXPECT_EQ(readWholeFile(installed), storyBytes("Lost."));
    StoryLibrary* shown = nullptr;
    // The test holds no pointer to the library that the editor opened, so it looks for the visible
    // one among the top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* each = qobject_cast<StoryLibrary*>(top); each != nullptr && each->isVisible()) {
            shown = each;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->history().undoText(), "Install Pack Fairway Tales");
    // Waited for, because the list may take in the new story only after the file is on disk: 1
    // story from before and 1 installed make 2 rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->stories().rowCount() == 2; }, 10'000));
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
