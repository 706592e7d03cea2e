#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "platform/host/drives.h"
#include "platform/host/folder_listing.h"
#include "support/chooser_fixture.h"
#include "support/folder_reads.h"

using namespace yarnloom;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::FolderReads;

namespace {

void makeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A folder nobody has changed for an hour, as a game's theme folders are.
void age(const QString& folder) {
#ifdef _WIN32
    // std::filesystem sets the times of files only there; a folder needs a handle of its own.
    const std::wstring name = QDir::toNativeSeparators(folder).toStdWString();
    const HANDLE handle = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << folder.toStdString();
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(handle, nullptr, nullptr, &written));
    ULARGE_INTEGER ticks{};
    ticks.LowPart = written.dwLowDateTime;
    ticks.HighPart = written.dwHighDateTime;
    ticks.QuadPart -= 36'000'000'000ULL; // an hour in 100 ns steps
    written.dwLowDateTime = ticks.LowPart;
    written.dwHighDateTime = ticks.HighPart;
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);
#else
    const std::filesystem::path path(folder.toStdString());
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                               std::chrono::hours(1));
#endif
}

// The user's next action: the event loop runs in between.
void nextAction() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

// One reading serves both lists, and gives exactly what QDir gives each of them.
TEST(FolderListingTest, GivesTheFoldersAndFilesQDirListsInItsOrder) {
    QTemporaryDir dir;
    const QString f = dir.path();
    for (const char* name : {"b.txt", "A.TXT", "c.Txt", "d.txt.bak", "e.doc", ".hidden.txt", "txt",
                             "Zeta.txt", "alpha.txt"}) {
        makeFile(f + "/" + name);
    }
    for (const char* name : {"folder.txt", "Beta", "alpha", ".dot", "zebra"}) {
        ASSERT_TRUE(QDir(f).mkdir(name));
    }
    QFile::link(f + "/b.txt", f + "/link.txt");
    QFile::link(f + "/Beta", f + "/linked folder");
    QFile::link(f + "/missing", f + "/broken.txt");

    FolderListing listing;
    const FolderEntries& entries = listing.entries(f);
    // Dot folders too on POSIX: a Wine prefix is one.
    const QDir::Filters folders = HostDriveStyle == DriveStyle::Posix
                                      ? QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                      : QDir::Dirs | QDir::NoDotAndDotDot;
    EXPECT_EQ(folderNames(entries), QDir(f).entryList(folders, QDir::Name | QDir::IgnoreCase));
    EXPECT_EQ(folderNames(entries).contains(".dot"), HostDriveStyle == DriveStyle::Posix);
    for (const char* pattern : {"*.txt", "*.TXT", "a*", "*", "?.txt", "*.doc", "*.t?t", "[ab]*"}) {
        EXPECT_EQ(fileNames(entries, pattern),
                  QDir(f).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            << pattern;
    }
}

// Enough entries that the sort is not a plain insertion, names that differ only in letter case
// (whose order QDir leaves to its sort), letters beyond ASCII, dot entries, sub-folders and links:
// the reading holds exactly QDir's entries, in its order, with what QFileInfo says of each.
TEST(FolderListingTest, HoldsQDirsEntriesInItsOrderForManyNamesAndNamesAlikeInAnyCase) {
    QTemporaryDir dir;
    const QString f = dir.path();
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        const QString name = QString("Story %1 %2.txt").arg(i % 7).arg(QChar(u'a' + i % 26));
        names += {name, name.toUpper(), name.toLower(), "." + name};
    }
    names +=
        {"Émile.txt", "émile.TXT", "Zoë.txt", "zoë.txt", "Straße.txt", "_x.txt", "~y.txt", "0.txt"};
    for (const QString& name : names) {
        makeFile(f + "/" + name);
    }
    for (const char* name : {"Folder", "FOLDER", "folder", ".Folder", "Ärger", "ärger", "Zebra"}) {
        // Names alike but for their letter case are one folder where the file system ignores it.
        ASSERT_TRUE(QDir(f).mkpath(name));
    }
    QFile::link(f + "/Zoë.txt", f + "/link.txt");
    QFile::link(f + "/Zebra", f + "/Linked folder");
    QFile::link(f + "/missing", f + "/broken.txt");

    FolderListing listing;
    const FolderEntries& entries = listing.entries(f);
    const QFileInfoList expected =
        QDir(f).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                              QDir::Name | QDir::IgnoreCase);
    ASSERT_EQ(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].fileName()) << i;
        EXPECT_EQ(entries[i].isFile, expected[i].isFile()) << i;
        EXPECT_EQ(entries[i].isDir, expected[i].isDir()) << i;
        EXPECT_EQ(entries[i].isHidden, expected[i].isHidden()) << i;
    }
}

TEST(FolderListingTest, AFolderIsReadAgainAtTheNextActionOrWhenItChanged) {
    QTemporaryDir dir;
    makeFile(dir.filePath("a.txt"));
    age(dir.path());
    FolderListing listing;
    listing.entries(dir.path());
    listing.entries(dir.path());
    EXPECT_EQ(listing.reads(), 1);
    nextAction();
    listing.entries(dir.path());
    EXPECT_EQ(listing.reads(), 2);

    makeFile(dir.filePath("b.txt")); // within the same action
    EXPECT_EQ(fileNames(listing.entries(dir.path()), "*.txt"), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(listing.reads(), 3);
    // Changed just now: a change within the file system's time resolution might not show in
    // the modification time, so the folder is read each time until it has been left alone.
    listing.entries(dir.path());
    EXPECT_EQ(listing.reads(), 4);
}

struct FolderReadsTest : ChooserTest {
    void SetUp() override {
        if (!FolderReads::Supported) {
            GTEST_SKIP() << "counting folder openings needs Linux";
        }
        copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
        age(themesPath());
        age(native(themesPath() + "/Standard"));
    }
};

TEST_F(FolderReadsTest, OpeningTheChooserReadsTheThemesFolderOnce) {
    FolderReads themes(themesPath());
    frmFile& dialog = openInOpenMode();
    EXPECT_EQ(themes.take(), 1);
    EXPECT_EQ(dialog.Directory()->path(), QDir::toNativeSeparators(themesPath()));
    EXPECT_EQ(fileNames(), QStringList({"readme.txt"}));
}

TEST_F(FolderReadsTest, OpeningAFolderInTheListReadsItOnce) {
    openInOpenMode();
    nextAction();
    FolderReads themes(themesPath());
    FolderReads standard(native(themesPath() + "/Standard"));
    openFolderLine("Standard");
    EXPECT_EQ(standard.take(), 1);
    EXPECT_EQ(themes.take(), 0);
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));
}

// A refresh right after setting the same folder keeps the rows it would have rebuilt, and leaves
// the lists as a fresh listing does: no file selected, the open folder's line current.
TEST_F(FolderReadsTest, ARefreshThatReusesTheReadingLeavesTheListsAsANewListingWould) {
    frmFile& dialog = openInOpenMode();
    nextAction();
    FolderReads standard(native(themesPath() + "/Standard"));
    FolderList& folders = *dialog.Directory();
    FileList& files = *dialog.Filename();
    folders.setPath(native(themesPath() + "/Standard"));
    files.item(0)->setSelected(true);
    folders.setCurrentItem(folders.lines().front());
    folders.refresh();
    files.refresh();
    EXPECT_EQ(standard.take(), 1);
    EXPECT_EQ(folders.currentItem(), folders.openLine());
    EXPECT_EQ(files.selectedFileName(), "");
    EXPECT_EQ(fileNames(), QStringList({"GMSOOFMNLost Ball.txt"}));
}
