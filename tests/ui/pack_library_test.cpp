// Story packs in the library: a pack exported from one game folder and installed into another
// through the preview, the preview's statuses, diff, choices and totals, and install and
// uninstall as steps of the library's undo history, compared with the folders byte for byte.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/sha256.h"
#include "support/files.h"
#include "support/recording_message_boxes.h"
#include "ui/library/pack_preview.h"
#include "ui/library/story_library.h"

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

std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            tree[entry.path().lexically_relative(root).generic_string()] =
                sha256Hex(readWholeFile(entry.path()));
        }
    }
    return tree;
}

struct PackLibraryTest : ::testing::Test {
    TempFolder from;
    TempFolder to;
    RecordingMessageBoxes messages;
    std::unique_ptr<StoryLibrary> library;

    PackLibraryTest() {
        for (const TempFolder* game : {&from, &to}) {
            for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
                fs::create_directories(game->path() / "Themes" / theme);
            }
        }
        from.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Lost."));
        from.file("Themes/The Sims/RSNSSOxTFog.txt", storyBytes("Fog."));
        from.file("Themes/Firaxis/CFDPYMWGDouble.txt", storyBytes("Double."));
        packPath = (from.path() / "tales.zip").string();
    }

    StoryLibrary& open(const TempFolder& game) {
        library = std::make_unique<StoryLibrary>(messages);
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
        return *library;
    }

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
    ASSERT_TRUE(library->installPlan(preview->plan()));
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt"),
              storyBytes("Lost."));
    EXPECT_EQ(library->history().count(), 1);
    EXPECT_EQ(library->history().undoText(), "Install Pack Fairway Tales");

    library->history().undo();
    EXPECT_EQ(treeOf(to.path()), before);
    library->history().redo();
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "The Sims" / "RSNSSOxTFog.txt"),
              storyBytes("Fog."));

    ASSERT_TRUE(library->uninstallPack("Fairway Tales"));
    EXPECT_EQ(treeOf(to.path()), before);
    EXPECT_EQ(library->history().undoText(), "Uninstall Pack Fairway Tales");
}

TEST_F(PackLibraryTest, TheChangedFileShowsItsDiffAndTakesTheChoice) {
    exportAll();
    to.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Mine."));
    const auto before = treeOf(to.path());
    open(to);
    const std::unique_ptr<PackPreview> preview = library->previewPack(packPath);
    ASSERT_TRUE(preview);
    const auto& files = preview->plan().files;
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(files[1].status, PackFileStatus::Changed);
    // The changed file is the one shown first, its lines side by side with the differing one
    // marked.
    auto* table = preview->findChild<QTableWidget*>("tblFiles");
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->item(1, 0)->text(), "Changed");
    EXPECT_EQ(table->item(1, 1)->text(), "Keep mine");
    auto* diff = preview->findChild<QTableWidget*>("tblDiff");
    ASSERT_GT(diff->rowCount(), 4);
    EXPECT_EQ(diff->item(3, 1)->text(), "Mine.");
    EXPECT_EQ(diff->item(3, 3)->text(), "Lost.");
    EXPECT_NE(diff->item(3, 1)->background(), diff->item(2, 1)->background());
    EXPECT_NE(preview->findChild<QLabel*>("lblDetail")
                  ->text()
                  .indexOf("Story Style: Golf, Character 1 Gender: Male"),
              -1);

    preview->takeTheirs(true);
    EXPECT_EQ(table->item(1, 1)->text(), "Take theirs");
    EXPECT_TRUE(preview->plan().files[1].takeTheirs);
    EXPECT_EQ(preview->findChild<QLabel*>("lblTotals")->text(),
              "2 new, 0 identical, 1 changed, 0 conflicts, 0 refused: 3 files to write, 0 "
              "installed copies kept.");
    ASSERT_TRUE(library->installPlan(preview->plan()));
    EXPECT_EQ(readWholeFile(to.path() / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt"),
              storyBytes("Lost."));
    ASSERT_TRUE(library->uninstallPack("fairway tales"));
    EXPECT_EQ(treeOf(to.path()), before);
}

TEST_F(PackLibraryTest, UnusableStoriesAreListedAndLeftOutWhenTheWriterGoesOn) {
    from.file("Themes/Standard/GMSOOFMNBroken.txt", " Title only\r\n");
    open(from);
    messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(library->exportPack(packPath, {"Fairway Tales", "1.0.0", "Pat", "", ""}));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_NE(messages.boxes[0].text.find("1 story is not usable"), std::string::npos);
    EXPECT_NE(messages.boxes[0].text.find("GMSOOFMNBroken.txt: does not open"), std::string::npos);
    EXPECT_EQ(ReadPack(packPath).files.size(), 3u);

    messages.answers = {MessageAnswer::No};
    fs::remove(packPath);
    EXPECT_FALSE(library->exportPack(packPath, {"Fairway Tales", "1.0.0", "Pat", "", ""}));
    EXPECT_FALSE(fs::exists(packPath));
}

TEST_F(PackLibraryTest, ARefusedPackCannotBeInstalled) {
    open(to);
    const std::string junk = to.file("junk.zip", "not a zip");
    EXPECT_FALSE(library->previewPack(junk));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_NE(messages.boxes[0].text.find("the archive cannot be read"), std::string::npos);
}

} // namespace
