/*
 * Exercises the functions that keep the game folder in dir.dat, a small text file in the home
 * folder, and those that build paths around it. The text helpers are checked on strings alone,
 * with either separator on any platform, while reads and writes run on real files in a temporary
 * home. A value is written as one line, quoted where needed, and read back as the first field of
 * the first line. A read that finds nothing usable gives an empty string, whereas a failed write
 * throws FileError. The choice of the home folder and the working folder are checked on real
 * folders too.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "story/errors.h"
#include "story/line_reader.h"
#include "support/files.h"

#if defined(__unix__)
#include <sys/stat.h>
#endif

using namespace yarnloom;
namespace fs = std::filesystem;

namespace {

// A home folder of its own, with its dir.dat.
struct TempHome : yarnloom::testing::TempFolder {
    // UTF-8, with a drive letter and backslashes on Windows.
    std::string dir() const { return utf8FromPath(path()); }
    // Takes the path from DirDatPath, as the code under test does, whereas write and read below go
    // to the file directly. A wrong path from DirDatPath would therefore show up as a mismatch
    // between the two.
    std::string dirDat() const { return DirDatPath(dir(), NativeSeparator); }
    void write(const std::string& bytes) const {
        yarnloom::testing::writeWholeFile(path() / "dir.dat", bytes);
    }
    std::string read() const { return yarnloom::testing::readWholeFile(path() / "dir.dat"); }
};

} // namespace

// The position in the array carries meaning, so the order is compared as well as the names. Each
// name ends in the separator, ready for a file name to be appended.
TEST(ThemeFolderNames, InCheckBoxOrderInBothPathStyles) {
    EXPECT_EQ(ThemeFolderNames('\\'),
              (std::array<std::string, 4>{"Themes\\Standard\\", "Themes\\Firaxis\\",
                                          "Themes\\More Stories\\", "Themes\\The Sims\\"}));
    EXPECT_EQ(ThemeFolderNames('/'),
              (std::array<std::string, 4>{"Themes/Standard/", "Themes/Firaxis/",
                                          "Themes/More Stories/", "Themes/The Sims/"}));
}

struct NormaliseCase {
    std::string text;
    char sep;
    std::string stored;
};

// Test names must not end in a backslash, which CTest would read as a line continuation.
void PrintTo(const NormaliseCase& c, std::ostream* os) {
    *os << (c.sep == '\\' ? "backslash style" : "slash style");
}

class NormaliseGameFolderCases : public ::testing::TestWithParam<NormaliseCase> {};

// Only the separator passed in counts as an ending: with a backslash, "C:\Games/" still gets one
// more. An empty text stays empty, since a lone separator would turn "no folder" into the root.
TEST_P(NormaliseGameFolderCases, AppendsOneSeparatorWhenMissing) {
    EXPECT_EQ(NormaliseGameFolder(GetParam().text, GetParam().sep), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    BothStyles, NormaliseGameFolderCases,
    ::testing::Values(NormaliseCase{"C:\\Games\\SimGolf", '\\', "C:\\Games\\SimGolf\\"},
                      NormaliseCase{"C:\\Games\\SimGolf\\", '\\', "C:\\Games\\SimGolf\\"},
                      NormaliseCase{"C:", '\\', "C:\\"}, NormaliseCase{"", '\\', ""},
                      NormaliseCase{"C:\\Games/", '\\', "C:\\Games/\\"},
                      NormaliseCase{"C:\\Games ", '\\', "C:\\Games \\"},
                      NormaliseCase{"/opt/SimGolf", '/', "/opt/SimGolf/"},
                      NormaliseCase{"/opt/SimGolf/", '/', "/opt/SimGolf/"},
                      NormaliseCase{"/", '/', "/"}, NormaliseCase{"", '/', ""},
                      NormaliseCase{"/opt/SimGolf\\", '/', "/opt/SimGolf\\/"}));

// The separator is added even after a root that ends in one, so "/" gives "//dir.dat". The folder
// passed in is therefore expected without a final separator, unlike a stored game folder, which
// has one.
TEST(DirDatPath, JoinsWithoutLookingAtTheEnd) {
    EXPECT_EQ(DirDatPath("C:\\Yarnloom", '\\'), "C:\\Yarnloom\\dir.dat");
    EXPECT_EQ(DirDatPath("/home/writer", '/'), "/home/writer/dir.dat");
    EXPECT_EQ(DirDatPath("/", '/'), "//dir.dat");
    EXPECT_EQ(EditorIniPath("C:\\Yarnloom", '\\'), "C:\\Yarnloom\\yarnloom.ini");
    EXPECT_EQ(EditorIniPath("/home/writer", '/'), "/home/writer/yarnloom.ini");
    EXPECT_EQ(ArtPath("C:\\Yarnloom", '\\', "Tick.gif"), "C:\\Yarnloom\\Art\\Tick.gif");
    EXPECT_EQ(ArtPath("/home/writer", '/', "back.jpg"), "/home/writer/Art/back.jpg");
}

struct FieldCase {
    std::string content;
    std::string value;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as FieldCase.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.value.size() << " characters";
}

class DirDatField : public ::testing::TestWithParam<FieldCase> {};

// Leading blanks are skipped, then a plain field runs to a comma or a line end and keeps its
// trailing blanks. After an opening quote, commas belong to the value and the closing quote ends
// it, so "rest" is dropped; without a closing quote the line end does.
TEST_P(DirDatField, ReadsTheFirstFormattedField) {
    EXPECT_EQ(ParseDirDatField(GetParam().content), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DirDatField,
    ::testing::Values(FieldCase{"C:\\Games\\SimGolf\\\r\n", "C:\\Games\\SimGolf\\"},
                      FieldCase{"\r\n", ""}, FieldCase{"", ""}, FieldCase{"   ", ""},
                      FieldCase{"C:\\Games, Old\\SimGolf\\\r\n", "C:\\Games"},
                      FieldCase{" C:\\SimGolf\\\r\n", "C:\\SimGolf\\"},
                      FieldCase{"\"C:\\A, B\\\"rest\r\n", "C:\\A, B\\"},
                      FieldCase{"  \"quoted\r\n", "quoted"},
                      FieldCase{"/opt/SimGolf/\nsecond line\r\n", "/opt/SimGolf/"},
                      FieldCase{"/opt/SimGolf/\rsecond", "/opt/SimGolf/"},
                      FieldCase{"/trailing spaces/  \r\n", "/trailing spaces/  "}));

TEST(DirDat, WritesOneLineThatReadsBack) {
    TempHome home;
    WriteDirDat(home.dir(), NativeSeparator, "/opt/SimGolf/");
    EXPECT_EQ(home.read(), "/opt/SimGolf/\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), "/opt/SimGolf/");
    WriteDirDat(home.dir(), NativeSeparator, "");
    EXPECT_EQ(home.read(), "\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
    WriteDirDat(home.dir(), NativeSeparator, "/home/zoë/Sim Golf/");
    EXPECT_EQ(ReadDirDat(home.dirDat()), "/home/zoë/Sim Golf/");
    // Counts the entries of the home: after three writes dir.dat is alone, so no write left a
    // helper file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
}

TEST(DirDat, MissingOrUnreadableFileGivesAnEmptyGameFolder) {
    TempHome home;
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
    fs::create_directories(home.path() / "dir.dat"); // a folder where the file should be
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
}

// Two ways for a write to fail: the folder does not exist, or dir.dat is itself a folder. The
// entry "inside" keeps that folder from being empty, so it could not be cleared away by a plain
// remove either.
TEST(DirDat, AFailedWriteLeavesThePreviousFile) {
    TempHome home;
    home.write("/old/\r\n");
    EXPECT_THROW(WriteDirDat(home.dir() + NativeSeparator + "missing", NativeSeparator, "/new/"),
                 FileError);
    fs::create_directories(home.path() / "blocked" / "dir.dat" / "inside");
    EXPECT_THROW(WriteDirDat(home.dir() + NativeSeparator + "blocked", NativeSeparator, "/new/"),
                 FileError);
    EXPECT_EQ(home.read(), "/old/\r\n");
}

// The home stays in the start folder where it can be written, and moves to the fallback (made
// once) only where it cannot be and the fallback can. A folder under a regular file stands for
// one that cannot be written, even for root.
TEST(ChooseHomeFolder, MovesOnlyWhenTheStartFolderCannotBeWritten) {
    yarnloom::testing::TempFolder root;
    const auto at = [&](const std::string& name) {
        return utf8FromPath(root.path()) + NativeSeparator + name;
    };
    yarnloom::testing::writeWholeFile(root.path() / "file", "x");
    const std::string writable = at("start");
    fs::create_directory(pathFromUtf8(writable));
    // Its parent is a regular file, so neither this folder nor anything in it can be created.
    const std::string unwritable = at("file") + NativeSeparator + "start";
    // "Local" does not exist yet either, so making the fallback takes two levels of folders.
    const std::string fallback = at("Local") + NativeSeparator + "Yarnloom";
    const std::string unmakeable = at("file") + NativeSeparator + "Yarnloom";

    struct Case {
        std::string start, fallback, home;
        bool moved, made;
    };
    // The order of the rows matters: the fourth makes the fallback folder, and the fifth finds it
    // there, so it expects a move with nothing made. In the second and third rows there is no
    // usable fallback, and the start folder is kept although it cannot be written.
    for (const Case& c : std::vector<Case>{
             {writable, fallback, writable, false, false},
             {unwritable, "", unwritable, false, false},
             {unwritable, unmakeable, unwritable, false, false},
             {unwritable, fallback, fallback, true, true},
             {unwritable, fallback, fallback, true, false}, // made by the one before
         }) {
        SCOPED_TRACE(c.start + " / " + c.fallback);
        const HomeFolder home = ChooseHomeFolder(c.start, c.fallback, NativeSeparator);
        EXPECT_EQ(home.AppDir, c.home);
        EXPECT_EQ(home.Moved, c.moved);
        EXPECT_EQ(home.Made, c.made);
    }
    // The probes leave nothing behind.
    EXPECT_TRUE(fs::is_empty(pathFromUtf8(writable)));
    // is_empty throws for a path that does not exist, so this also shows that the fallback folder
    // was really made.
    EXPECT_TRUE(fs::is_empty(pathFromUtf8(fallback)));
}

TEST(CurrentDirectory, IsTheProcessesWorkingFolder) {
    TempHome home;
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back right after the call,
    // before anything is compared.
    fs::current_path(home.path());
    const std::string dir = CurrentDirectory();
    fs::current_path(before);
    // The system may report the folder with symbolic links resolved, as where the temporary folder
    // is reached through one, hence the canonical path on the right.
    EXPECT_EQ(fs::path(dir), fs::canonical(home.path()));
}

// The home folder's name comes back in UTF-8 whatever the system keeps it in.
TEST(CurrentDirectory, NamesBeyondAsciiComeBackInUtf8) {
    TempHome home;
    const fs::path folder = home.path() / fs::path(u8"Zo\u00eb");
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const std::string dir = CurrentDirectory();
    fs::current_path(before);
    // The expected bytes are spelled out, C3 AB being the UTF-8 form of the last letter. Only the
    // end is compared, so the path that leads to the temporary folder does not matter.
    EXPECT_TRUE(dir.ends_with(std::string(1, NativeSeparator) + "Zo\xc3\xab")) << dir;
}

#ifdef _WIN32
// The Win32 current directory: a drive letter and backslashes, and a final backslash only at a
// drive's root.
TEST(CurrentDirectory, KeepsTheFinalBackslashOnlyAtADrivesRoot) {
    TempHome home;
    const fs::path before = fs::current_path();
    fs::current_path(home.path());
    const std::string folder = CurrentDirectory();
    fs::current_path(L"C:\\");
    const std::string root = CurrentDirectory();
    fs::current_path(before);
    EXPECT_EQ(folder, home.dir());
    EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(root, "C:\\");
    // The root already ends in a backslash and the join adds its own, giving two in a row.
    EXPECT_EQ(DirDatPath(root, '\\'), "C:\\\\dir.dat");
}

// Windows compares file names without regard to case: the start-up read of "Dir.dat" finds the
// "dir.dat" the writes make, and a write replaces a "Dir.dat" left by an older copy instead of
// adding a second file.
TEST(DirDat, DirDatAndLowerCaseDirDatAreOneFile) {
    TempHome home;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the read below.
    std::ofstream(home.path() / "Dir.dat", std::ios::binary) << "C:\\Old\\\r\n";
    EXPECT_EQ(ReadDirDat(home.dirDat()), "C:\\Old\\");
    WriteDirDat(home.dir(), '\\', "D:\\SimGolf\\");
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadDirDat(home.dir() + "\\Dir.dat"), "D:\\SimGolf\\");
    EXPECT_EQ(ReadDirDat(home.dir() + "\\DIR.DAT"), "D:\\SimGolf\\");
    EXPECT_EQ(home.read(), "D:\\SimGolf\\\r\n");
}
#endif

// The value to store, the line expected for it without its CR LF, and what a read then gives,
// which differs from the value where quoting was not possible.
struct LineCase {
    std::string value;
    std::string line;
    std::string readBack;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.line.size() << " characters";
}

class DirDatRoundTrip : public ::testing::TestWithParam<LineCase> {};

// A value the field would cut at a comma or strip of its leading blanks goes between quotes;
// one with a double quote cannot be quoted and is written as before.
TEST_P(DirDatRoundTrip, QuotesOnlyWhatWouldNotReadBack) {
    const LineCase& c = GetParam();
    EXPECT_EQ(DirDatLine(c.value), c.line);
    TempHome home;
    WriteDirDat(home.dir(), '/', c.value);
    EXPECT_EQ(home.read(), c.line + "\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), c.readBack);
}

// Three blanks are quoted, as they would otherwise read back as nothing. The value /a "b", c/
// holds quotes, so it goes out plain and is cut at its comma. One that starts with a quote loses
// that quote on reading but keeps its comma, because the field counts as quoted up to the line
// end.
INSTANTIATE_TEST_SUITE_P(
    Values, DirDatRoundTrip,
    ::testing::Values(LineCase{"/home/u/My Games, 2004/SimGolf/",
                               "\"/home/u/My Games, 2004/SimGolf/\"",
                               "/home/u/My Games, 2004/SimGolf/"},
                      LineCase{"C:\\Games, Old\\SimGolf\\", "\"C:\\Games, Old\\SimGolf\\\"",
                               "C:\\Games, Old\\SimGolf\\"},
                      LineCase{" C:\\SimGolf\\", "\" C:\\SimGolf\\\"", " C:\\SimGolf\\"},
                      LineCase{"   ", "\"   \"", "   "},
                      LineCase{"/opt/SimGolf/", "/opt/SimGolf/", "/opt/SimGolf/"},
                      LineCase{"", "", ""}, LineCase{"/trailing /", "/trailing /", "/trailing /"},
                      LineCase{"/a \"b\", c/", "/a \"b\", c/", "/a \"b\""},
                      LineCase{"\"/quoted, start/", "\"/quoted, start/", "/quoted, start/"}));

// Only the first line is read, with the same bound as a story line.
TEST(DirDat, TheStartUpReadTakesTheFirstLineOnly) {
    TempHome home;
    home.write("\"/opt/Sim\r\nGolf/\"\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), "/opt/Sim");
    // One byte over the bound gives nothing at all, not a shortened path; exactly MaxLineBytes is
    // still accepted, the line end not counted.
    home.write(std::string(MaxLineBytes + 1, 'x') + "\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
    home.write(std::string(MaxLineBytes, 'x') + "\r\n");
    EXPECT_EQ(ReadDirDat(home.dirDat()), std::string(MaxLineBytes, 'x'));
}

#if defined(__unix__)
TEST(DirDat, AFifoOrAHugeFileGivesAnEmptyGameFolderAtOnce) {
    TempHome home;
    // Has to succeed for the test to mean anything: without the FIFO the read would find no file
    // and give the same empty string. A plain blocking open of a FIFO that has no writer would
    // hang here.
    ASSERT_EQ(::mkfifo((home.path() / "dir.dat").c_str(), 0600), 0);
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
    fs::remove(home.path() / "dir.dat");
    home.write("");
    // Extends the empty file to 2 GiB of zero bytes, with no line end in it. The shift is done in
    // uintmax_t, as 2 << 30 does not fit a 32-bit int.
    fs::resize_file(home.path() / "dir.dat", std::uintmax_t{2} << 30);
    EXPECT_EQ(ReadDirDat(home.dirDat()), "");
}
#endif
