/*
 * Checks that saving a story either replaces the old file completely or leaves it untouched.
 * SaveFile takes a folder, a name and an encoding, collects lines in a temporary file beside the
 * target, and puts that file in place when commit is called. The tests stop this path at different
 * points: before commit, at a refused name, in a missing folder and on a full disk. After each
 * stop they look at the old bytes and at the names left in the folder. A last test covers reading
 * a file back byte for byte.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "story/errors.h"
#include "story/files.h"
#include "support/files.h"

#if defined(__unix__)
#include <sys/resource.h>
#endif

using namespace yarnloom;
namespace fs = std::filesystem;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace {

// Sorted because a directory iterator gives its entries in no fixed order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes far more than a small limit can take, so the failure strikes mid-file.
void writeLongFile(SaveFile& file) {
    // Each line takes about 60 bytes with its CRLF, so 2000 of them make some 120,000 bytes, well
    // past both the 4096-byte and the 16k limit used below.
    for (int i = 0; i < 2000; ++i) {
        file.writeLine("A line long enough to fill a small disk quickly, number " +
                       std::to_string(i));
    }
    // Buffered output may not reach the disk before this point, so the failure can come from a
    // writeLine or from here. The callers accept either.
    file.commit();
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
    // The two UTF-8 bytes of "é" become the single byte E9 of code page 1252. Every line gets a
    // CRLF, so the empty line leaves a bare one.
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), " Caf\xe9\r\n\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

TEST(SaveFile, HostEncodingKeepsTheBytes) {
    TempFolder dir;
    SaveFile file(dir.folder(), "dir.dat", FileEncoding::Host);
    file.writeLine("/home/zoë/SimGolf/");
    file.commit();
    // With the Host encoding "ë" keeps its two UTF-8 bytes, but the line still ends in CRLF.
    EXPECT_EQ(readWholeFile(dir.path() / "dir.dat"), "/home/zoë/SimGolf/\r\n");
}

TEST(SaveFile, TheTemporaryFileIsNoStoryTheGameWouldList) {
    TempFolder dir;
    SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
    file.writeLine("text");
    const std::vector<std::string> names = namesIn(dir.path());
    // Nothing has been committed, so the one name in the folder is that of the temporary file.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(names[0].ends_with(".txt")) << names[0];
}

TEST(SaveFile, AbandonedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    {
        // The inner block destroys the SaveFile without a commit, and its destructor has to remove
        // the temporary file.
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
        file.writeLine("half a story");
    }
    EXPECT_EQ(readWholeFile(dir.path() / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"story.txt"});
}

TEST(SaveFile, MissingFolderFailsAndIsNotCreated) {
    TempFolder dir;
    // The constructor itself throws, so a caller learns of the missing folder before it has
    // written a line.
    EXPECT_THROW(SaveFile(dir.folder() + "Themes/Standard/", "story.txt", FileEncoding::Cp1252),
                 FileError);
    EXPECT_FALSE(fs::exists(dir.path() / "Themes"));
}

class RefusedNames : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedNames, FailLikeAFileThatCannotBeCreated) {
    TempFolder dir;
    writeWholeFile(dir.path() / "keep.txt", "kept");
    fs::create_directories(dir.path() / "sub");
    // A try block is used in place of EXPECT_THROW because the path inside the error is checked
    // too: it must be folder plus name, exactly as they were given.
    try {
        SaveFile file(dir.folder(), GetParam(), FileEncoding::Cp1252);
        FAIL() << "accepted " << GetParam();
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), dir.folder() + GetParam());
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"keep.txt", "sub"}));
    // "xxxxxxxx../sub/x.txt" is the case that could have put a file in here.
    EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
}

INSTANTIATE_TEST_SUITE_P(WindowsRules, RefusedNames,
                         ::testing::Values("xxxxxxxxWhy?.txt", "xxxxxxxx*.txt", "xxxxxxxxa:b.txt",
                                           "xxxxxxxx\"q\".txt", "xxxxxxxx<b>.txt",
                                           "xxxxxxxxa|b.txt", "xxxxxxxx../sub/x.txt",
                                           "xxxxxxxxsub\\x.txt", "xxxxxxxxtab\t.txt",
                                           std::string("xxxxxxxx\x1f.txt"), ""));

TEST(SaveFile, NamesWindowsAcceptsAreWritten) {
    TempFolder dir;
    // Accepted although unusual: a space before the extension, a doubled extension and a letter
    // beyond ASCII.
    for (const std::string name : {"xxxxxxxx.txt", "xxxxxxxx Lost Ball .txt",
                                   "xxxxxxxxCafé.txt.txt", "GMSOOFMNLost Ball.txt"}) {
        SaveFile file(dir.folder(), name, FileEncoding::Cp1252);
        file.writeLine("x");
        file.commit();
        // The char8_t string tells the path that the bytes are UTF-8. From a plain string they
        // would be read in the host's narrow encoding, which on Windows can turn "é" into
        // something else.
        EXPECT_TRUE(fs::exists(dir.path() / fs::path(std::u8string(name.begin(), name.end()))))
            << name;
    }
}

#if defined(__unix__)
// A file-size limit makes the kernel refuse writes past it, as a full disk does.
TEST(SaveFile, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    writeWholeFile(dir.path() / "story.txt", "old story\r\n");
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead, and SaveFile can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Lowering the soft limit alone lets the test raise it again later without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveFile file(dir.folder(), "story.txt", FileEncoding::Cp1252);
        writeLongFile(file);
    } catch (const FileError&) {
        failed = true;
    }
    // The limit and the handler belong to the whole process, so they are put back before the
    // expectations run. The outcome waits in a flag until then.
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
    // Mounting usually needs root, so a refusal skips the test and does not fail it.
    if (std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    writeWholeFile(mountPoint / "story.txt", "old story\r\n");
    EXPECT_THROW(
        {
            SaveFile file(mountPoint.string() + "/", "story.txt", FileEncoding::Cp1252);
            writeLongFile(file);
        },
        FileError);
    EXPECT_EQ(readWholeFile(mountPoint / "story.txt"), "old story\r\n");
    EXPECT_EQ(namesIn(mountPoint), std::vector<std::string>{"story.txt"});
    // The unmounting must come before the TempFolder is cleaned up, and it works because the
    // SaveFile has already been destroyed and holds no file open there.
    EXPECT_EQ(std::system(("umount '" + mountPoint.string() + "'").c_str()), 0);
}
#endif

TEST(ReadFileBytes, FailsOnAFolderOrAMissingFile) {
    TempFolder dir;
    EXPECT_THROW(readFileBytes(dir.folder()), FileError);
    EXPECT_THROW(readFileBytes(dir.folder() + "missing.txt"), FileError);
    // The explicit length 3 is needed because the first byte is a zero, which would otherwise end
    // the literal. All three bytes must come back, with the CRLF unconverted.
    writeWholeFile(dir.path() / "a.txt", std::string("\0\r\n", 3));
    EXPECT_EQ(readFileBytes(dir.folder() + "a.txt"), std::string("\0\r\n", 3));
}
