// The editor's own files (dir.dat, yarnloom.ini, drafts, words.txt) are never written through a
// link, nor into a folder another user made; drafts live only in folders nobody but the user (or
// root) may write, else in a private folder of the program's own. The cases as another user would
// set them up: run as root (CI does), with user nobody as the other user; skipped otherwise.

#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "spell/word_list.h"
#include "story/draft.h"
#include "story/errors.h"
#include "story/files.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/main/remembered_ticks.h"

namespace yarnloom::testing {
namespace {

namespace fs = std::filesystem;

// The usual numbers of user nobody and its group on Linux. They are passed to chown as they are,
// so no account has to be looked up.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order, so they are sorted before being
    // compared. Callers compare the whole list, which also catches a temporary file left beside
    // the expected one.
    std::sort(names.begin(), names.end());
    return names;
}

void shape(const fs::path& folder, unsigned mode, uid_t owner) {
    ASSERT_EQ(::chown(folder.c_str(), owner, owner == 0 ? 0 : NoGroup), 0);
    // Creating a folder applies the umask, so 0777 could end up as 0755; chmod sets exactly the
    // bits asked for.
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

// A link made as user nobody would make it.
void linkAsNobody(const fs::path& to, const fs::path& link) {
    fs::create_symlink(to, link);
    // lchown changes the link itself. A plain chown would follow it and give the victim file to
    // nobody.
    ASSERT_EQ(::lchown(link.c_str(), Nobody, NoGroup), 0);
}

// A write refuses in one of two ways, by returning false or by throwing FileError; refused() below
// turns both into one answer.
struct OwnWriter {
    const char* what;
    std::string name;
    std::function<bool(const std::string& folder)> write; // folder ends in "/"
};

std::vector<OwnWriter> ownWriters() {
    return {
        {"dir.dat", "dir.dat",
         [](const std::string& folder) {
             // This function takes the folder and its separator apart, so the final "/" is cut
             // off: "/tmp/x/home/" is passed as "/tmp/x/home" and '/'.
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
             // The result is passed on here because this writer reports failure by returning
             // false; the lambdas above return true whenever nothing was thrown.
             return RememberTicks(folder.substr(0, folder.size() - 1), '/',
                                  {true, false, true, false});
         }},
    };
}

// Only FileError counts as a refusal. Another exception leaves this function and fails the test,
// so a crash of a different kind is not taken for a refusal.
bool refused(const OwnWriter& writer, const std::string& folder) {
    try {
        return !writer.write(folder);
    } catch (const FileError&) {
        return true;
    }
}

struct OwnFilesTest : MainWindowTest {
    TempFolder dir;
    fs::path victim = dir.path() / "etc" / "shadow";

    void SetUp() override {
        if (::geteuid() != 0) {
            // Skipping in SetUp also keeps the test body from running, so the chown calls are not
            // tried without the rights they need.
            GTEST_SKIP() << "needs root, to act as another user";
        }
        fs::create_directories(victim.parent_path());
        writeWholeFile(victim, "root:secret\n");
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    }
};

TEST_F(OwnFilesTest, ALinkInAnOwnFilesPlaceIsNeverFollowed) {
    struct Case {
        const char* what;
        unsigned mode;
        uid_t folderOwner;
        bool byNobody;
    };
    // The first two were followed before: the link's owner owns the folder.
    const Case cases[] = {
        {"a folder another user made open to all, his link", 0777, Nobody, true},
        {"a home of another user, his link", 0755, Nobody, true},
        {"a sticky folder open to all, another user's link", 01777, 0, true},
        {"the user's own folder, the user's own link", 0755, 0, false},
    };
    for (const Case& c : cases) {
        for (const OwnWriter& writer : ownWriters()) {
            SCOPED_TRACE(std::string(writer.what) + " in " + c.what);
            const fs::path folder = dir.path() / "home";
            // Built anew for each writer, so no link, owner or mode is carried over from the round
            // before.
            fs::remove_all(folder);
            fs::create_directory(folder);
            if (c.byNobody) {
                linkAsNobody(victim, folder / writer.name);
            } else {
                fs::create_symlink(victim, folder / writer.name);
            }
            shape(folder, c.mode, c.folderOwner);
            EXPECT_TRUE(refused(writer, utf8FromPath(folder) + "/"));
            // The three checks cover different failures: writing through the link, replacing the
            // link by a file, and leaving a temporary file beside it.
            EXPECT_EQ(readWholeFile(victim), "root:secret\n");
            EXPECT_EQ(fs::read_symlink(folder / writer.name), victim);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{writer.name});
        }
    }
}

// Whatever its mode: the other user may swap what is written there at any time.
TEST_F(OwnFilesTest, NothingIsWrittenIntoAFolderAnotherUserMade) {
    for (const OwnWriter& writer : ownWriters()) {
        SCOPED_TRACE(writer.what);
        const fs::path folder = dir.path() / "theirs";
        fs::remove_all(folder);
        fs::create_directory(folder);
        shape(folder, 0777, Nobody);
        EXPECT_TRUE(refused(writer, utf8FromPath(folder) + "/"));
        // Empty means more than a missing target: a temporary file made before the refusal would
        // show here too.
        EXPECT_TRUE(fs::is_empty(folder));
    }
    // Root's folders are the system's, and trusted as the user's own.
    const fs::path mine = dir.path() / "mine";
    fs::create_directory(mine);
    shape(mine, 0755, 0);
    for (const OwnWriter& writer : ownWriters()) {
        SCOPED_TRACE(writer.what);
        // The counterpart of the loop above: without it, writers that refuse every folder would
        // pass this test.
        EXPECT_FALSE(refused(writer, utf8FromPath(mine) + "/"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mine / writer.name)));
    }
}

// Sets a variable for the length of a scope and puts the old state back at its end. It must be
// held in a named object, since a temporary would undo the change at once.
struct Environment {
    std::string name;
    std::string before;
    bool had;
    Environment(std::string variable, const std::string& value) : name(std::move(variable)) {
        const char* old = std::getenv(name.c_str());
        // Kept apart from the value because unset and set to empty are different states; the
        // destructor removes the variable only in the first.
        had = old != nullptr;
        // Copied before setenv runs, since that call may make the pointer from getenv invalid.
        before = had ? old : "";
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        if (had) {
            ::setenv(name.c_str(), before.c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

TEST_F(OwnFilesTest, DraftsGoToAPrivateFolderWhenTheHomeIsNotOnlyTheUsers) {
    struct Case {
        const char* what;
        unsigned homeMode;
        uid_t draftsOwner; // the drafts folder is made when not -1
        unsigned draftsMode;
        unsigned locksMode;     // drafts/locks made when not 0
        // Compared letter for letter, final separator included: the drafts folder is named as
        // "home/drafts/", the locks folder without a slash at its end.
        const char* distrusted; // the folder named, relative to the test's folder; empty: trusted
        const char* why;
    };
    const Case cases[] = {
        {"a home only the user may write", 0755, 0, 0700, 0700, "", ""},
        {"a sticky home open to all, as the case was found", 01777, uid_t(-1), 0, 0, "home",
         " may be written by other users"},
        {"a drafts folder another user made", 0755, Nobody, 0777, 0, "home/drafts/",
         " belongs to another user"},
        {"a locks folder open to all", 0755, 0, 0700, 0777, "home/drafts/locks",
         " may be written by other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = dir.path() / "home";
        const fs::path cache = dir.path() / "cache";
        fs::remove_all(home);
        // The cache goes too, so a private folder made in one round cannot satisfy the checks of
        // the next.
        fs::remove_all(cache);
        fs::create_directories(home);
        fs::create_directories(cache);
        // The private folder is made under the user's cache folder, which this variable names;
        // pointing it here keeps the test out of root's own cache.
        const Environment xdg("XDG_CACHE_HOME", cache.string());
        if (c.draftsOwner != uid_t(-1)) {
            fs::create_directory(home / "drafts");
            if (c.locksMode != 0) {
                fs::create_directory(home / "drafts" / "locks");
                shape(home / "drafts" / "locks", c.locksMode, 0);
            }
            shape(home / "drafts", c.draftsMode, c.draftsOwner);
        }
        // The home gets its mode last, after the folders inside it exist, so ChooseDraftFolder
        // sees the finished arrangement.
        shape(home, c.homeMode, 0);
        const DraftPlace place = ChooseDraftFolder(home.string(), '/');
        if (std::string(c.distrusted).empty()) {
            EXPECT_EQ(place.folder, home.string() + "/drafts/");
            EXPECT_EQ(place.distrust, "");
            continue;
        }
        EXPECT_EQ(place.distrust, (dir.path() / c.distrusted).string() + c.why);
        EXPECT_EQ(place.folder, cache.string() + "/yarnloom/drafts/");
        for (const fs::path& made : {cache / "yarnloom", cache / "yarnloom" / "drafts"}) {
            // Exact equality with owner_all means mode 0700, with nothing for group or others.
            // Both levels are checked because both are newly made.
            EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
        }
    }
}

TEST_F(OwnFilesTest, AnEditorInAnOpenHomeSaysSoOnceAndKeepsItsDraftPrivately) {
    const fs::path appDir = pathFromUtf8(settings.AppDir);
    const fs::path cache = dir.path() / "cache";
    fs::create_directories(cache);
    const Environment xdg("XDG_CACHE_HOME", cache.string());
    // The other user's drafts folder, with a draft of his planted in it for the editor to take.
    fs::create_directory(appDir / "drafts");
    // The draft is planted while the folder still belongs to root, because KeepDraftFile refuses a
    // folder of another user; the next line then hands it over.
    KeepDraftFile(settings.AppDir + "/drafts/", "draft-1-planted.txt", Draft{});
    shape(appDir / "drafts", 0777, Nobody);

    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    // The wait above ends at the first box. This extra time lets a second one appear, so that the
    // count of one proves the message comes once.
    QTest::qWait(50);
    const std::string kept = cache.string() + "/yarnloom/drafts/";
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, settings.AppDir +
                                          "/drafts/ belongs to another user, so your "
                                          "unsaved stories are kept in " +
                                          kept + " instead.");
    auto* statement = control<QLineEdit>(*window, "txtStatement");
    statement->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(statement, "Kept where only I may write");
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    // A close event starts out accepted, so this shows that the window did not turn the close
    // down.
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(messages.boxes.size(), 1u);
    const std::vector<std::string> drafts = DraftFileNames(kept);
    // Exactly one draft, holding the typed text: the planted one was neither moved nor copied into
    // the private folder.
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(LoadDraftFile(kept + drafts[0]).boxes[0], "Kept where only I may write");
    EXPECT_EQ(namesIn(appDir / "drafts"), std::vector<std::string>{"draft-1-planted.txt"});
}

} // namespace
} // namespace yarnloom::testing
