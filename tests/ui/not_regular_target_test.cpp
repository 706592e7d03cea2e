// Every file the program writes replaces only a regular file. A device, FIFO, socket or folder in
// its place (or at the end of a link in its place) is refused and stays what it was: a save renames
// its new file over the name, which would put a file where the device was (as root, in /dev too).

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "spell/word_list.h"
#include "story/draft.h"
#include "story/errors.h"
#include "story/file_copy.h"
#include "story/files.h"
#include "support/files.h"
#include "ui/main/remembered_ticks.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeWholeFile;

enum class Kind { Device, Fifo, Socket, Folder };

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Device:
        return "a character device";
    case Kind::Fifo:
        return "a FIFO";
    case Kind::Socket:
        return "a socket";
    case Kind::Folder:
        return "a folder";
    }
    return "";
}

// Makes a node of the kind at path; false where this user may not (a device needs root).
bool makeNode(Kind kind, const fs::path& path) {
    switch (kind) {
    case Kind::Device:
        // The numbers of /dev/null, made here so a failing test harms no real device.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::Fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case Kind::Socket: {
        const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const bool made =
            ::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(handle);
        return made;
    }
    case Kind::Folder:
        return fs::create_directory(path);
    }
    return false;
}

bool stillKind(Kind kind, const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    switch (kind) {
    case Kind::Device:
        return fs::is_character_file(status);
    case Kind::Fifo:
        return fs::is_fifo(status);
    case Kind::Socket:
        return fs::is_socket(status);
    case Kind::Folder:
        return fs::is_directory(status) && fs::is_empty(path);
    }
    return false;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Writer {
    const char* what;
    std::string name; // the file it writes in its folder
    // Writes the file into folder (ending in "/"); false or a throw when it refused.
    std::function<bool(const std::string& folder)> write;
};

std::vector<Writer> writers(const std::string& source) {
    return {
        {"a story", "LMSAYFMNFore.txt",
         [](const std::string& folder) {
             SaveFile file(folder, "LMSAYFMNFore.txt", FileEncoding::Cp1252);
             file.writeLine("Fore");
             file.commit();
             return true;
         }},
        {"a copied story", "LMSAYFMNFore.txt",
         [source](const std::string& folder) {
             CopyFileSafely(source, folder, "LMSAYFMNFore.txt");
             return true;
         }},
        {"dir.dat", "dir.dat",
         [](const std::string& folder) {
             WriteDirDat(folder.substr(0, folder.size() - 1), '/', "/games/SimGolf/");
             return true;
         }},
        {"a draft", "draft-1-ab.txt",
         [](const std::string& folder) {
             KeepDraftFile(folder, "draft-1-ab.txt", Draft{});
             return true;
         }},
        {"words.txt", "words.txt",
         [](const std::string& folder) {
             WriteWordList(folder, {"fariway"});
             return true;
         }},
        {"yarnloom.ini", "yarnloom.ini",
         [](const std::string& folder) {
             return RememberTicks(folder.substr(0, folder.size() - 1), '/',
                                  {true, false, true, false});
         }},
    };
}

// What a refused write must leave: the node as it was and nothing beside it.
void expectRefused(const Writer& writer, const std::string& folder) {
    bool wrote = false;
    try {
        wrote = writer.write(folder);
    } catch (const FileError&) {
    }
    EXPECT_FALSE(wrote) << "written";
}

TEST(NotRegularTarget, EveryWriterRefusesADeviceFifoSocketOrFolderInItsPlace) {
    TempFolder source;
    const std::string from = source.file("LMSAYFMNFore.txt", "Fore\r\n");
    for (const Kind kind : {Kind::Device, Kind::Fifo, Kind::Socket, Kind::Folder}) {
        for (const Writer& writer : writers(from)) {
            SCOPED_TRACE(std::string(writer.what) + " in the place of " + kindName(kind));
            TempFolder dir;
            const fs::path target = dir.path() / writer.name;
            if (!makeNode(kind, target)) {
                ASSERT_EQ(kind, Kind::Device) << "cannot make " << kindName(kind);
                continue; // a device needs root
            }
            expectRefused(writer, dir.folder());
            EXPECT_TRUE(stillKind(kind, target));
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{writer.name});
        }
    }
}

// The case as it was found: a link in the file's place to a device elsewhere (as root at /dev/zero,
// the real device was replaced). Here the device is made in a folder of the test's own.
TEST(NotRegularTarget, ALinkToADeviceFifoSocketOrFolderIsRefusedAndTheNodeStays) {
    TempFolder source;
    const std::string from = source.file("LMSAYFMNFore.txt", "Fore\r\n");
    for (const Kind kind : {Kind::Device, Kind::Fifo, Kind::Socket, Kind::Folder}) {
        for (const Writer& writer : writers(from)) {
            SCOPED_TRACE(std::string(writer.what) + " linked to " + kindName(kind));
            TempFolder dir;
            fs::create_directory(dir.path() / "dev");
            const fs::path node = dir.path() / "dev" / "fake-null";
            if (!makeNode(kind, node)) {
                ASSERT_EQ(kind, Kind::Device) << "cannot make " << kindName(kind);
                continue; // a device needs root
            }
            fs::create_directory(dir.path() / "home");
            fs::create_symlink(node, dir.path() / "home" / writer.name);
            expectRefused(writer, dir.folder() + "home/");
            EXPECT_TRUE(stillKind(kind, node));
            EXPECT_EQ(namesIn(dir.path() / "dev"), std::vector<std::string>{"fake-null"});
            EXPECT_EQ(namesIn(dir.path() / "home"), std::vector<std::string>{writer.name});
        }
    }
}

TEST(NotRegularTarget, TheErrorNamesThePathFirst) {
    TempFolder dir;
    ASSERT_TRUE(makeNode(Kind::Fifo, dir.path() / "LMSAYFMNFore.txt"));
    try {
        SaveFile file(dir.folder(), "LMSAYFMNFore.txt", FileEncoding::Cp1252);
        FAIL() << "opened";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  dir.folder() + "LMSAYFMNFore.txt is not a regular file");
        EXPECT_EQ(error.path(), dir.folder() + "LMSAYFMNFore.txt");
    }
}

} // namespace
} // namespace yarnloom
