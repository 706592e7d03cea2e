// The folder watch on real folders: a file rewritten in place (no new name) is told, as are names
// made and removed; a folder removed drops out of the watch, and a folder no longer asked for
// tells nothing. One watch per folder, however many files it holds.

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/folder_watch.h"
#include "support/files.h"

using yarnloom::FolderWatch;
using yarnloom::testing::TempFolder;

namespace fs = std::filesystem;

namespace {

QString folderOf(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Whether the watch tells of a change within 2 s of change().
template <class Change> bool tells(FolderWatch& watch, Change&& change) {
    QSignalSpy spy(&watch, &FolderWatch::changed);
    change();
    return spy.count() > 0 || spy.wait(2000);
}

TEST(FolderWatch, TellsOfFilesWrittenInPlaceMadeAndRemoved) {
    TempFolder dir;
    const fs::path folder = dir.path() / "Standard";
    fs::create_directories(folder);
    for (int i = 0; i < 2000; ++i) {
        std::ofstream(folder / ("story " + std::to_string(i) + ".txt")) << "x\r\n";
    }
    FolderWatch watch;
    watch.setFolders({folderOf(folder)});
    ASSERT_EQ(watch.folders(), QStringList{folderOf(folder)});
    ASSERT_TRUE(watch.seesWritesInPlace());

    const fs::path story = folder / "story 7.txt";
    EXPECT_TRUE(tells(watch, [&] { std::ofstream(story, std::ios::app) << "more\r\n"; }))
        << "appended in place";
    EXPECT_TRUE(tells(watch, [&] { std::ofstream(story, std::ios::trunc) << "new\r\n"; }))
        << "rewritten in place";
    EXPECT_TRUE(tells(watch, [&] { std::ofstream(folder / "made.txt") << "m\r\n"; }));
    EXPECT_TRUE(tells(watch, [&] { fs::rename(folder / "made.txt", folder / "moved.txt"); }));
    EXPECT_TRUE(tells(watch, [&] { fs::remove(folder / "moved.txt"); }));
}

TEST(FolderWatch, AFolderRemovedDropsOutAndOneNoLongerAskedForTellsNothing) {
    TempFolder dir;
    const fs::path kept = dir.path() / "Firaxis";
    const fs::path gone = dir.path() / "The Sims";
    fs::create_directories(kept);
    fs::create_directories(gone);
    FolderWatch watch;
    watch.setFolders({folderOf(kept), folderOf(gone), folderOf(dir.path() / "missing")});
    EXPECT_EQ(watch.folders().size(), 2);

    EXPECT_TRUE(tells(watch, [&] { fs::remove_all(gone); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.folders().size() == 1; }, 2000));
    EXPECT_EQ(watch.folders(), QStringList{folderOf(kept)});
    // Made again, it is watched again once asked for.
    fs::create_directories(gone);
    watch.setFolders({folderOf(gone)});
    EXPECT_EQ(watch.folders(), QStringList{folderOf(gone)});
    EXPECT_TRUE(tells(watch, [&] { std::ofstream(gone / "a.txt") << "a\r\n"; }));

    QSignalSpy spy(&watch, &FolderWatch::changed);
    std::ofstream(kept / "b.txt") << "b\r\n";
    EXPECT_FALSE(spy.wait(300)) << "the folder dropped from the watch";
}

} // namespace
