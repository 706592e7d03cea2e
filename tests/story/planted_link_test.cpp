// A save as root into a theme folder that others may write, where user nobody planted a symbolic
// link in the story's place pointing outside the game folder: the link is not followed and the
// save fails as a write does, leaving the file outside as it was. The user's own links, the folder
// owner's, and links in folders nobody else may write are still written through.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "story/errors.h"
#include "story/files.h"
#include "support/files.h"
#include "support/run_program.h"

namespace yarnloom {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::shellQuoted;
using testing::TempFolder;
using testing::writeWholeFile;

constexpr uid_t Nobody = 65534;

gid_t groupId(const char* name) {
    const struct group* found = ::getgrnam(name);
    return found == nullptr ? static_cast<gid_t>(-1) : found->gr_gid;
}

// Makes the link as user nobody, as an attacker with a login of their own would.
void linkAsNobody(const fs::path& to, const fs::path& link) {
    const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s " +
                                shellQuoted(to.string()) + " " + shellQuoted(link.string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void save(const fs::path& folder, const std::string& text) {
    SaveFile file(folder.string() + "/", "story.txt", FileEncoding::Cp1252);
    file.writeLine(text);
    file.commit();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

struct PlantedLink : ::testing::Test {
    TempFolder dir;
    fs::path themes = dir.path() / "Themes" / "Standard";
    fs::path outside = dir.path() / "etc" / "shadow";

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root, to plant a link as another user";
        }
        if (std::system("command -v setpriv >/dev/null") != 0) {
            GTEST_SKIP() << "needs setpriv to make a link as nobody";
        }
        fs::create_directories(themes);
        fs::create_directories(outside.parent_path());
        writeWholeFile(outside, "root:secret\n");
    }

    // The theme folder as the case has it, after the link was made in it.
    void shape(unsigned mode, uid_t owner, gid_t group) {
        ASSERT_EQ(::chown(themes.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(themes.c_str(), mode), 0);
    }
};

TEST_F(PlantedLink, AStrangersLinkInAFolderOthersMayWriteIsNotFollowed) {
    struct Case {
        const char* what;
        unsigned mode;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"sticky and world-writable, as /tmp", 01777, 0, 0},
        {"world-writable", 0777, 0, 0},
        {"group-writable by nobody's own group", 0775, 0, groupId("nogroup")},
        {"sticky and group-writable by nobody's own group", 03775, 0, groupId("nogroup")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(themes / "story.txt");
        shape(01777, 0, 0);
        linkAsNobody(outside, themes / "story.txt");
        shape(c.mode, c.owner, c.group);
        try {
            save(themes, "Fore!");
            ADD_FAILURE() << "saved through the link";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot write the file: " + themes.string() + "/story.txt");
        }
        EXPECT_EQ(readWholeFile(outside), "root:secret\n");
        EXPECT_EQ(fs::read_symlink(themes / "story.txt"), outside);
        EXPECT_EQ(namesIn(themes), std::vector<std::string>{"story.txt"});
        EXPECT_EQ(namesIn(outside.parent_path()), std::vector<std::string>{"shadow"});
    }
}

TEST_F(PlantedLink, LinksNoStrangerCouldHavePlantedAreWrittenThrough) {
    struct Case {
        const char* what;
        bool byNobody; // else made by the user, root
        unsigned mode;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"the user's own link in a sticky world-writable folder", false, 01777, 0, 0},
        {"the folder owner's link", true, 01777, Nobody, groupId("nogroup")},
        {"a folder only its owner may write", true, 0755, 0, 0},
        // Debian gives no account but root the group root.
        {"a folder group-writable by a group the user is alone in", true, 0775, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(themes / "story.txt");
        shape(01777, 0, 0);
        if (c.byNobody) {
            linkAsNobody(outside, themes / "story.txt");
        } else {
            fs::create_symlink(outside, themes / "story.txt");
        }
        shape(c.mode, c.owner, c.group);
        save(themes, "Fore!");
        EXPECT_EQ(readWholeFile(outside), "Fore!\r\n");
        EXPECT_TRUE(fs::is_symlink(themes / "story.txt"));
        writeWholeFile(outside, "root:secret\n");
    }
}

// Every link of a chain is judged where it lies: the user's own link leads to a planted one.
TEST_F(PlantedLink, APlantedLinkFurtherAlongAChainIsNotFollowed) {
    const fs::path shared = dir.path() / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    linkAsNobody(outside, shared / "hop.txt");
    fs::create_symlink(shared / "hop.txt", themes / "story.txt");
    EXPECT_THROW(save(themes, "Fore!"), FileError);
    EXPECT_EQ(readWholeFile(outside), "root:secret\n");
    EXPECT_EQ(namesIn(shared), std::vector<std::string>{"hop.txt"});
}

} // namespace
} // namespace yarnloom
