#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "story/errors.h"
#include "story/files.h"
#include "story/host_file.h"
#include "support/files.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__unix__)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace yarnloom;
namespace fs = std::filesystem;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace {

// Directory iteration has no fixed order, so the names are sorted to let tests compare them with
// literal lists. Subfolders and names with a leading dot are included, which is how a leftover
// temporary file would show up.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SaveFile, WritesConvertedLinesAndReplacesThePreviousFile) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
    file.writeLine(" Café");
    file.writeLine("");
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n") << "replaced before commit";
    file.commit();
    // The é arrives as two UTF-8 bytes and leaves as the single byte E9. The leading blank
    // survives, and the empty line becomes a bare CR LF.
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), " Caf\xe9\r\n\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

TEST(SaveFile, HostEncodingKeepsTheBytes) {
    TempFolder dir;
    SaveFile file(dir.folder(), "dir.dat", FileEncoding::Host);
    file.writeLine("/home/zoë/SimGolf/");
    file.commit();
    // With Host the ë keeps its UTF-8 bytes, where Cp1252 would write one byte; the line still
    // ends in CR LF.
    EXPECT_EQ(readWholeFile(dir.path() / "dir.dat"), "/home/zoë/SimGolf/\r\n");
}

// Where the host can make a file without a name, nothing shows in the folder until the rename;
// else the temporary file's name is none the game would list.
bool hostMakesUnnamedFiles(const fs::path& folder) {
    // Probes by making such a file and closing it at once; NoFile is the answer where the host or
    // this folder's file system cannot do it.
    const host::FileHandle file = host::createUnnamedFile(folder);
    if (file == host::NoFile) {
        return false;
    }
    host::closeFile(file);
    return true;
}

TEST(SaveFile, TheTemporaryFileIsNoStoryTheGameWouldList) {
    TempFolder dir;
    // Named forces a visible temporary file even on hosts that could do without, so the name
    // checks below run everywhere.
    SaveFile named(dir.folder(), "story.txt", FileEncoding::Cp1252, SaveFile::Temporary::Named);
    named.writeLine("text");
    const std::vector<std::string> names = namesIn(dir.path());
    // An ASSERT, since names[0] is read next and must exist. No story.txt was there before, so the
    // one entry is the temporary file.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(names[0].ends_with(".txt")) << names[0];
    EXPECT_TRUE(isTemporaryFileName(names[0])) << names[0];
    named.commit();
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});

    SaveFile file(dir.folder(), "other.txt", FileEncoding::Cp1252);
    file.writeLine("text");
    if (hostMakesUnnamedFiles(dir.path())) {
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"}) << "no name yet";
    } else {
        // The two entries are the story.txt committed above and the temporary file for other.txt.
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    }
    file.commit();
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"other.txt", "story.txt"}));
}

TEST(SaveFile, AbandonedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    {
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
        file.writeLine("half a story");
    }
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

#if defined(__unix__)
// A process killed (SIGKILL, nothing of it runs after) with a megabyte of the new file written:
// the old file is whole, and nothing the game would list is left beside it.
TEST(SaveFile, AProcessKilledMidWriteLeavesTheOldFileWhole) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(ready[0]);
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
        const std::string line(1000, 'a');
        for (int i = 0;; ++i) {
            file.writeLine(line);
            if (i == 1000 && write(ready[1], "w", 1) != 1) {
                _exit(1);
            }
            if (i > 1000) {
                pause(); // killed here, the file never committed
            }
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    // Where the file system has no unnamed files, the half-written one keeps a name of ours
    // that the game never lists (and a later save sweeps away).
    for (const std::string& name : namesIn(dir.path())) {
        EXPECT_TRUE(name == "story.txt" || isTemporaryFileName(name)) << name;
    }
}
#endif

// A batch: every file prepared, the disk flushed once, then the renames. Until its rename a
// target is as it was, and a file prepared but never renamed leaves nothing behind.
TEST(SaveFile, ABatchReplacesEachTargetOnlyAtItsRename) {
    TempFolder dir;
    writeWholeFile(dir.path() / "a.txt", "old a\r\n");
    {
        SaveFile a(dir.folder(), "a.txt", FileEncoding::Host);
        SaveFile b(dir.folder(), "b.txt", FileEncoding::Host);
        a.writeBytes("new a\r\n");
        b.writeBytes("new b\r\n");
        a.prepare();
        b.prepare();
        SyncFileSystem(dir.folder());
        EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "old a\r\n");
        a.replace();
        EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "new a\r\n");
        EXPECT_THROW(a.replace(), FileError);
    } // b is never renamed
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});
}

// Many files at once: each in place in the order given, and no temporary file left; when one
// cannot even be started (its folder is missing), no target has changed yet and none is left.
TEST(SaveFile, ABatchPutsEachFileInPlaceOrNoneBeforeAFailure) {
    TempFolder dir;
    writeWholeFile(dir.path() / "a.txt", "old a\r\n");
    fs::create_directory(dir.path() / "sub");
    const std::string sub = dir.folder() + "sub" + static_cast<char>(fs::path::preferred_separator);
    std::vector<std::size_t> order;
    SaveFilesAtOnce({{dir.folder(), "a.txt", "new a\r\n"},
                     {sub, "b.txt", "new b\r\n"},
                     {dir.folder(), "c.txt", "new c\r\n"}},
                    [&order](std::size_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "new a\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "sub" / "b.txt"), "new b\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "c.txt"), "new c\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "c.txt", "sub"}));

    order.clear();
    const std::string missing =
        dir.folder() + "missing" + static_cast<char>(fs::path::preferred_separator);
    EXPECT_THROW(SaveFilesAtOnce({{dir.folder(), "a.txt", "newer a\r\n"},
                                  {missing, "d.txt", "d\r\n"},
                                  {dir.folder(), "c.txt", "newer c\r\n"}},
                                 [&order](std::size_t i) { order.push_back(i); }),
                 FileError);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "new a\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "c.txt"), "new c\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "c.txt", "sub"}));
}

TEST(SaveFile, MissingFolderFailsAndIsNotCreated) {
    TempFolder dir;
    // The constructor alone has to throw: no line is written and commit is never reached. The path
    // check then shows that not even the first missing level, Themes, was made.
    EXPECT_THROW(SaveFile(dir.folder() + "Themes/Standard/", "story.txt", FileEncoding::Cp1252),
                 FileError);
    EXPECT_FALSE(fs::exists(dir.path() / "Themes"));
}

class RefusedNames : public ::testing::TestWithParam<std::string> {};

// The refusal must come from the constructor, and the error must carry folder and name joined as
// plain text, so that a message can show the name as it was asked for. The last two checks show
// that no refused name left a file in the folder or in sub.
TEST_P(RefusedNames, FailLikeAFileThatCannotBeCreated) {
    TempFolder dir;
    writeWholeFile(dir.path() / "keep.txt", "kept");
    fs::create_directories(dir.path() / "sub");
    try {
        SaveFile file(dir.folder(), GetParam(), FileEncoding::Cp1252);
        FAIL() << "accepted " << GetParam();
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), dir.folder() + GetParam());
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"keep.txt", "sub"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
}

// Covers the characters Windows forbids in file names, both kinds of slash, and control
// characters: a tab and 0x1F, the last one before the blank. The empty string checks that a
// missing name is refused too.
INSTANTIATE_TEST_SUITE_P(WindowsRules, RefusedNames,
                         ::testing::Values("xxxxxxxxWhy?.txt", "xxxxxxxx*.txt", "xxxxxxxxa:b.txt",
                                           "xxxxxxxx\"q\".txt", "xxxxxxxx<b>.txt",
                                           "xxxxxxxxa|b.txt", "xxxxxxxx../sub/x.txt",
                                           "xxxxxxxxsub\\x.txt", "xxxxxxxxtab\t.txt",
                                           std::string("xxxxxxxx\x1f.txt"), ""));

// Guards against refusing too much: blanks inside the name or just before the extension, a doubled
// extension and letters beyond ASCII must all pass.
TEST(SaveFile, NamesWindowsAcceptsAreWritten) {
    TempFolder dir;
    for (const std::string name : {"xxxxxxxx.txt", "xxxxxxxx Lost Ball .txt",
                                   "xxxxxxxxCafé.txt.txt", "GMSOOFMNLost Ball.txt"}) {
        SaveFile file(dir.folder(), name, FileEncoding::Cp1252);
        file.writeLine("x");
        file.commit();
        // The name goes through u8string because a path built from a plain string would be read in
        // the system's narrow encoding on Windows, and the é would then name another file.
        EXPECT_TRUE(fs::exists(dir.path() / fs::path(std::u8string(name.begin(), name.end()))))
            << name;
    }
}

#if defined(__unix__)
namespace {

// Writes far more than a small limit can take, so the failure strikes mid-file.
void writeLongFile(SaveFile& file) {
    // Each line is 56 characters, the number and CR LF, so 2000 lines come to 122,890 bytes, far
    // beyond both the 4096-byte limit and the 16k file system used below. Buffering may delay the
    // error, so callers must expect FileError from a writeLine or from the final commit.
    for (int i = 0; i < 2000; ++i) {
        file.writeLine("A line long enough to fill a small disk quickly, number " +
                       std::to_string(i));
    }
    file.commit();
}

} // namespace

// A file-size limit makes the kernel refuse writes past it, as a full disk does.
TEST(SaveFile, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns an
    // error instead, which SaveFile can turn into a FileError.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
        writeLongFile(file);
    } catch (const FileError&) {
        failed = true;
    }
    // The limit applies to the whole process, so it is lifted before the checks and before other
    // tests write files. The handler comes back after it, so that no write can pass the limit
    // while the default action is active.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

// A real full file system, where this machine lets the tests mount one.
TEST(SaveFile, FullFileSystemLeavesTheOldFile) {
    TempFolder dir;
    const fs::path mountPoint = dir.path() / "small";
    fs::create_directories(mountPoint);
    const std::string mount =
        "mount -t tmpfs -o size=16k tmpfs '" + mountPoint.string() + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    writeWholeFile(mountPoint / "story.txt", "old story\r\n");
    // Said as such, so the writer learns why the write failed.
    std::string said;
    bool full = false;
    try {
        SaveFile file(mountPoint.string() + "/", "story.txt", FileEncoding::Cp1252);
        writeLongFile(file);
    } catch (const FileError& error) {
        said = error.what();
        full = error.isDiskFull();
    }
    EXPECT_TRUE(full);
    EXPECT_EQ(said, "The disk is full: " + mountPoint.string() + "/story.txt");
    EXPECT_EQ(readWholeFile(mountPoint / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(mountPoint), std::vector<std::string>{"story.txt"});
    EXPECT_EQ(std::system(("umount '" + mountPoint.string() + "'").c_str()), 0);
}
#endif

// Names and paths too long for the file system, by each host's rule: bytes of a name on POSIX,
// UTF-16 characters of a name and of the whole path on Windows.
TEST(NameTooLongReason, FollowsEachHostsLimits) {
    const std::string e = "\u00e9"; // two bytes, one character
    std::string wide;
    for (int i = 0; i < 128; ++i) {
        wide += e;
    }
    const std::string folder = "C:\\Games\\SimGolf\\Themes\\Standard\\";
    struct Case {
        std::string folder;
        std::string name;
        NameRules rules;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{
             {"/game/", std::string(255, 'a'), NameRules::Posix, ""},
             {"/game/", std::string(256, 'a'), NameRules::Posix,
              "The file name is too long: 256 bytes, where the file system takes at most 255"},
             {"/game/", wide, NameRules::Posix,
              "The file name is too long: 256 bytes, where the file system takes at most 255"},
             {"", wide, NameRules::Windows, ""},
             {"", std::string(256, 'a'), NameRules::Windows,
              "The file name is too long: 256 characters, where Windows takes at most 255"},
             {folder, std::string(259 - folder.size(), 'a'), NameRules::Windows, ""},
             {folder, std::string(260 - folder.size(), 'a'), NameRules::Windows,
              "The path is too long: 260 characters, where Windows takes at most 259"},
         }) {
        EXPECT_EQ(NameTooLongReason(c.folder, c.name, c.rules), c.reason)
            << c.name.size() << " bytes";
    }
}

// "Café" and "Ça va" are one name on every system: UTF-8 bytes on Linux, UTF-16 on Windows.
TEST(SaveFile, NamesBeyondAsciiAreTheSameFileNameEverywhere) {
    TempFolder dir;
    for (const std::string title : {"Caf\u00e9", "\u00c7a va"}) {
        SaveFile file(dir.folder(), "GMSOOFMN" + title + ".txt", FileEncoding::Cp1252);
        file.writeLine(title);
        file.commit();
    }
    std::vector<fs::path::string_type> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // native() gives the name's code units as the system holds them, so the comparison shows
        // the real encoding without a conversion in between.
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
#ifdef _WIN32
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"GMSOOFMNCaf\u00e9.txt", L"GMSOOFMN\u00c7a va.txt"}));
#else
    // The literal is split after \x87 because a hex escape takes every hex digit that follows, and
    // the "a" of "a va" would become part of it. Café sorts first, as the byte 43 of its C is
    // below C3.
    EXPECT_EQ(names, (std::vector<std::string>{"GMSOOFMNCaf\xc3\xa9.txt", "GMSOOFMN\xc3\x87"
                                                                          "a va.txt"}));
#endif
    // Name and content are encoded apart: the name is found through its UTF-8 form while the text
    // inside holds the Cp1252 byte E9.
    EXPECT_EQ(readWholeFile(pathFromUtf8(dir.folder() + "GMSOOFMNCaf\u00e9.txt")), "Caf\xe9\r\n");
}

// A folder name that is no UTF-8 (a dir.dat edited in another code page) names a folder that is
// not there: the write fails like any missing folder.
TEST(SaveFile, FolderThatIsNoUtf8FailsLikeAMissingFolder) {
    TempFolder dir;
    // A lone E9 starts a three-byte UTF-8 sequence that the separator after it breaks off. That
    // separator is taken from the end of dir.folder(), so the string still ends like a folder on
    // each platform.
    EXPECT_THROW(
        SaveFile(dir.folder() + "Caf\xe9" + dir.folder().back(), "story.txt", FileEncoding::Cp1252),
        FileError);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

#ifdef _WIN32
// Windows refuses to replace a file that another program holds open without delete sharing, as
// an editor or a virus scanner may: the save fails and the old file stays whole.
TEST(SaveFile, TargetOpenInAnotherProgramFailsAndIsKept) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    // Sharing for reading and writing is granted, so leaving out FILE_SHARE_DELETE is the one
    // thing that blocks the replacement.
    HANDLE other = CreateFileW((dir.path() / "story.txt").c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_THROW(
        {
            SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
            file.writeLine("new story");
            file.commit();
        },
        FileError);
    CloseHandle(other);
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}
#endif

namespace {

// Saves a single line and commits it, letting any FileError reach the caller. SaveFile takes its
// folder as UTF-8 text ending in a separator, so one is added to the path here.
void saveStory(const fs::path& folder, const std::string& name, const std::string& text,
               SaveFile::Temporary temporary = SaveFile::Temporary::UnnamedWherePossible) {
    SaveFile file(utf8FromPath(folder) + static_cast<char>(fs::path::preferred_separator), name,
                  FileEncoding::Cp1252, temporary);
    file.writeLine(text);
    file.commit();
}

// Lets a test repeat its checks for both kinds of temporary file, since keeping permissions and
// following links must work whichever one is used.
const SaveFile::Temporary BothWays[] = {SaveFile::Temporary::UnnamedWherePossible,
                                        SaveFile::Temporary::Named};

} // namespace

#if defined(__unix__)
// Follows links, so for a link this gives the bits of the file it points at.
fs::perms permsOf(const fs::path& path) {
    return fs::status(path).permissions();
}

// A private story stays private, and a shared one shared.
TEST(SaveFile, ReplacingAFileKeepsItsPermissionBits) {
    for (const SaveFile::Temporary temporary : BothWays) {
        TempFolder dir;
        writeWholeFile(dir.path() / "private.txt", "old\r\n");
        fs::permissions(dir.path() / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
        writeWholeFile(dir.path() / "shared.txt", "old\r\n");
        // 0664 differs from the 0644 that a common umask of 022 gives new files, so finding it
        // again shows that the old file's bits were carried over.
        fs::permissions(dir.path() / "shared.txt", fs::perms(0664));
        saveStory(dir.path(), "private.txt", "new", temporary);
        saveStory(dir.path(), "shared.txt", "new", temporary);
        EXPECT_EQ(permsOf(dir.path() / "private.txt"), fs::perms(0600));
        EXPECT_EQ(permsOf(dir.path() / "shared.txt"), fs::perms(0664));
        EXPECT_EQ(readWholeFile(dir.path() / "private.txt"), "new\r\n");

        // A new file gets what the process makes new files with.
        writeWholeFile(dir.path() / "reference", "");
        // Compared with a file made the plain way instead of a fixed number, because the result
        // depends on the umask of whoever runs the tests.
        saveStory(dir.path(), "fresh.txt", "new", temporary);
        EXPECT_EQ(permsOf(dir.path() / "fresh.txt"), permsOf(dir.path() / "reference"));
    }
}

TEST(SaveFile, ReplacingAFileKeepsItsOwnerWhereTheProcessMaySetIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file away";
    }
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old\r\n");
    ASSERT_EQ(::chown((dir.path() / "story.txt").c_str(), 65534, 65534), 0);
    ::chmod((dir.path() / "story.txt").c_str(), 0640);
    saveStory(dir.path(), "story.txt", "new");
    struct stat state {};
    ASSERT_EQ(::stat((dir.path() / "story.txt").c_str(), &state), 0);
    EXPECT_EQ(state.st_uid, 65534u);
    EXPECT_EQ(state.st_gid, 65534u);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
    // becomes 0640.
    EXPECT_EQ(state.st_mode & 07777, 0640u);
}

// The owner's write bit says the user wants the file kept; it holds for root too.
TEST(SaveFile, AReadOnlyTargetFailsAndStays) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old\r\n");
    // Renaming over a file needs write permission on the folder, not on the file, so the system
    // alone would allow this replacement; the refusal depends on the target's mode being looked
    // at.
    fs::permissions(dir.path() / "story.txt", fs::perms(0444));
    try {
        saveStory(dir.path(), "story.txt", "new");
        FAIL() << "replaced a read-only file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), dir.folder() + "story.txt");
    }
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old\r\n");
    EXPECT_EQ(permsOf(dir.path() / "story.txt"), fs::perms(0444));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

// A link stays a link: the file it points at gets the new text, its temporary file beside it.
TEST(SaveFile, ALinkIsWrittenThroughToTheFileItPointsAt) {
    for (const SaveFile::Temporary temporary : BothWays) {
        TempFolder dir;
        fs::create_directories(dir.path() / "real");
        fs::create_directories(dir.path() / "Themes");
        writeWholeFile(dir.path() / "real" / "story.txt", "old\r\n");
        fs::permissions(dir.path() / "real" / "story.txt", fs::perms(0600));
        // Two hops: Themes/story.txt leads to hop.txt, which leads to ../real/story.txt. A
        // relative link is resolved from the folder that holds it, so the text must land in real,
        // not in Themes.
        fs::create_symlink("../real/story.txt", dir.path() / "Themes" / "hop.txt");
        fs::create_symlink("hop.txt", dir.path() / "Themes" / "story.txt");
        saveStory(dir.path() / "Themes", "story.txt", "new", temporary);
        EXPECT_TRUE(fs::is_symlink(dir.path() / "Themes" / "story.txt"));
        // The first link must still name hop.txt; the chain may not be shortened to point straight
        // at the final file.
        EXPECT_EQ(fs::read_symlink(dir.path() / "Themes" / "story.txt"), "hop.txt");
        EXPECT_EQ(readWholeFile(dir.path() / "real" / "story.txt"), "new\r\n");
        EXPECT_EQ(permsOf(dir.path() / "real" / "story.txt"), fs::perms(0600));
        EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"story.txt"});
        EXPECT_EQ(namesIn(dir.path() / "Themes"),
                  (std::vector<std::string>{"hop.txt", "story.txt"}));

        // A link to a file not there yet makes that file; a loop of links makes nothing.
        fs::create_symlink("../real/later.txt", dir.path() / "Themes" / "later.txt");
        saveStory(dir.path() / "Themes", "later.txt", "made", temporary);
        EXPECT_EQ(readWholeFile(dir.path() / "real" / "later.txt"), "made\r\n");
        fs::create_symlink("loop.txt", dir.path() / "Themes" / "loop.txt");
        // loop.txt points at itself, so following it never reaches a file and the save has to give
        // up with an error. is_symlink looks at the link itself and therefore still works on it.
        EXPECT_THROW(saveStory(dir.path() / "Themes", "loop.txt", "x", temporary), FileError);
        EXPECT_TRUE(fs::is_symlink(dir.path() / "Themes" / "loop.txt"));
    }
}

#endif

// Temporary files a crash left behind go once they are a day old; nothing else is touched.
TEST(SaveFile, StaleTemporaryFilesOfOursAreRemoved) {
    TempFolder dir;
    const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // Only the first name has the prefix, the .tmp ending and the age. The others each miss
    // something: the second is new, notes.tmp lacks the prefix, .yarnloom-kept.txt has the wrong
    // ending, and old.txt is merely old.
    for (const char* name : {".yarnloom-0123456789ab.tmp", ".yarnloom-fresh0000000.tmp",
                             "notes.tmp", ".yarnloom-kept.txt", "old.txt"}) {
        writeWholeFile(dir.path() / name, "left");
        if (std::string(name) != ".yarnloom-fresh0000000.tmp") {
            fs::last_write_time(dir.path() / name, twoDaysAgo);
        }
    }
    // An ordinary save is what sets off the clean-up, in the folder it writes to. Five files were
    // there; one goes and story.txt joins, so five names remain.
    saveStory(dir.path(), "story.txt", "new");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".yarnloom-fresh0000000.tmp", ".yarnloom-kept.txt",
                                        "notes.tmp", "old.txt", "story.txt"}));
}

// The sweep lists the whole folder, so it runs at a folder's first save in a run only: a save
// into a full folder then costs what it costs in an empty one.
TEST(SaveFile, EachFolderIsSweptAtItsFirstSaveOnly) {
    TempFolder dir;
    const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
    const auto plantStale = [&](const fs::path& folder) {
        writeWholeFile(folder / ".yarnloom-0123456789ab.tmp", "left");
        fs::last_write_time(folder / ".yarnloom-0123456789ab.tmp", twoDaysAgo);
    };
    fs::create_directory(dir.path() / "Romance");
    fs::create_directory(dir.path() / "Serious");
    plantStale(dir.path() / "Romance");
    saveStory(dir.path() / "Romance", "story.txt", "new");
    EXPECT_EQ(namesIn(dir.path() / "Romance"), std::vector<std::string>{"story.txt"});

    plantStale(dir.path() / "Romance");
    plantStale(dir.path() / "Serious");
    saveStory(dir.path() / "Romance", "story.txt", "newer");
    saveStory(dir.path() / "Serious", "story.txt", "new");
    EXPECT_EQ(namesIn(dir.path() / "Romance"),
              (std::vector<std::string>{".yarnloom-0123456789ab.tmp", "story.txt"}))
        << "swept already in this run";
    EXPECT_EQ(namesIn(dir.path() / "Serious"), std::vector<std::string>{"story.txt"});
}

// A named temporary file has an entry in the folder that does not vanish by itself when the file
// is closed, so this covers the removal that the unnamed kind may not need.
TEST(SaveFile, AnAbandonedNamedWriteLeavesNothing) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    {
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252, SaveFile::Temporary::Named);
        file.writeLine("half a story");
    }
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

#ifdef _WIN32
// Windows keeps "read-only" as a file attribute, not in permission bits; it is kept all the same.
TEST(SaveFile, AReadOnlyAttributeFailsAndStays) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old\r\n");
    const std::wstring target = (dir.path() / "story.txt").native();
    ASSERT_NE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_THROW(saveStory(dir.path(), "story.txt", "new"), FileError);
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    // Cleared only after the attribute has been checked; Windows would otherwise refuse to delete
    // the file when the folder is tidied up.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}
#endif

// A line break inside a text would split its line in two and shift everything after it.
TEST(SaveFile, NoLineBreakIsWrittenInsideALine) {
    TempFolder dir;
    SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
    file.writeLine("one\r\ntwo\rthree\nfour\n\n");
    file.commit();
    // CR LF counts as one break and gives one blank, a lone CR or LF gives one each, and the two
    // LFs at the end give two. Only the line's own CR LF is left.
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "one two three four  \r\n");
}

TEST(ExistingFileName, IsTheNameTheFolderHoldsTheFileUnderLetterCaseAside) {
    TempFolder dir;
    writeWholeFile(dir.path() / "LMSAYFMNTee Time.TXT", "x");
    std::filesystem::create_directory(dir.path() / "LMSAYFMNFolder.txt");
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNTee Time.txt"), "LMSAYFMNTee Time.TXT");
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNTee Time.TXT"), "LMSAYFMNTee Time.TXT");
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNOther.txt"), "LMSAYFMNOther.txt");
    // A folder of that name is no file to write over.
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNfolder.txt"), "LMSAYFMNfolder.txt");
    // A folder that cannot be listed gives the name as it is.
    EXPECT_EQ(existingFileName(dir.folder() + "missing", "LMSAYFMNTee Time.txt"),
              "LMSAYFMNTee Time.txt");
#ifndef _WIN32
    // Twins can only be made where the file system tells case apart: the name itself first, else
    // the first in byte order.
    writeWholeFile(dir.path() / "LMSAYFMNTee Time.tXt", "x");
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNTee Time.txt"), "LMSAYFMNTee Time.TXT");
    writeWholeFile(dir.path() / "LMSAYFMNTee Time.txt", "x");
    EXPECT_EQ(existingFileName(dir.folder(), "LMSAYFMNTee Time.txt"), "LMSAYFMNTee Time.txt");
#endif
}
