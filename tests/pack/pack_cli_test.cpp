// yarnloom-pack as scripts run it: its forms, what it writes and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "check/json_path.h"
#include "pack/pack_fixtures.h"
#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "support/files.h"
#include "support/run_program.h"

namespace yarnloom::testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so a test starts with its own temporary folder,
// two source stories and an empty set of theme folders. Nothing is installed and no pack exists at
// that point.
class PackProgramTest : public ::testing::Test {
protected:
    PackProgramTest() {
        for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
            fs::create_directories(root.path() / "game" / "Themes" / theme);
        }
        lost = root.file("src/Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Lost."));
        fog = root.file("src/Themes/The Sims/RSNSSOxTFog.txt", storyBytes("Fog."));
        // This is just a path. No file is there until create() has run, so a test that needs the
        // pack calls create() and checks its status first.
        pack = utf8FromPath(root.path() / "tales.zip");
        gameFolder = utf8FromPath(root.path() / "game");
    }

    ProgramRun run(const std::vector<std::string>& args) {
        return runProgram(root.path(), YARNLOOM_PACK_PROGRAM, args);
    }

    // Returns the run instead of asserting on it, because an assertion that ends a test has to
    // stand in the test's own body.
    ProgramRun create() {
        return run({"create", "-o", pack, "--name", "Fairway Tales", "--version", "1.0.0",
                    "--author", "Pat", lost, fog});
    }

    TempFolder root;
    std::string lost, fog, pack, gameFolder;
};

TEST_F(PackProgramTest, CreateListVerifyInstallUninstall) {
    // The rest of the test works on this pack, so a failure stops here and shows what the program
    // wrote to its error stream.
    ProgramRun made = create();
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, pack + ": Fairway Tales 1.0.0, 2 story files\n");

    // The eight characters at the front of a story's name decode by position. In RSNSSOxT the
    // letter S means Same As Opponent in second place, Shy in fourth and Same Age Characters in
    // fifth.
    const ProgramRun listed = run({"list", pack});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out,
              "Themes/Standard/GMSOOFMNLost Ball.txt: Golf, Male, Single, Outgoing, Character 1 "
              "Older, Female, Married, Nice\n"
              "Themes/The Sims/RSNSSOxTFog.txt: Romance, Same As Opponent, Not Married, Shy, Same "
              "Age Characters, Opposite To Opponent, Don't Care, Neat\n");

    const ProgramRun verified = run({"verify", pack});
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(verified.out, pack + ": Fairway Tales 1.0.0, 2 story files, sound\n");

    const auto before = treeOf(root.path() / "game");
    // With --json the plan comes as one object per line, not as an array, and the text is compared
    // whole, so the order of the keys counts too. The action says "write" even in a dry run; the
    // tree comparison below shows that nothing was written.
    const ProgramRun dry = run({"install", pack, "--game", gameFolder, "--dry-run", "--json"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(
        dry.out,
        R"({"path":"Themes/Standard/GMSOOFMNLost Ball.txt","status":"new","reason":"","action":"write"})"
        "\n"
        R"({"path":"Themes/The Sims/RSNSSOxTFog.txt","status":"new","reason":"","action":"write"})"
        "\n");
    EXPECT_EQ(treeOf(root.path() / "game"), before);

    const ProgramRun installed = run({"install", pack, "--game", gameFolder});
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out,
              "new Themes/Standard/GMSOOFMNLost Ball.txt\nnew Themes/The Sims/RSNSSOxTFog.txt\n"
              "Installed Fairway Tales 1.0.0: 2 files written.\n");
    EXPECT_EQ(readWholeFile(root.path() / "game" / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt"),
              storyBytes("Lost."));

    // The edit comes after the install, so the uninstall meets a file whose bytes differ from what
    // the pack put there and has to keep it.
    writeWholeFile(root.path() / "game" / "Themes" / "The Sims" / "RSNSSOxTFog.txt",
                   storyBytes("Edited."));
    const ProgramRun removed = run({"uninstall", "Fairway Tales", "--game", gameFolder});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed Themes/Standard/GMSOOFMNLost Ball.txt\n"
                           "kept Themes/The Sims/RSNSSOxTFog.txt (changed since the install)\n"
                           "Uninstalled Fairway Tales 1.0.0.\n");
    // The folder of install records goes even though one story was kept, so the pack no longer
    // counts as installed.
    EXPECT_FALSE(fs::exists(root.path() / "game" / "Yarnloom Packs"));
}

TEST_F(PackProgramTest, ChangedFilesKeepTheInstalledCopyUnlessTakeTheirs) {
    ASSERT_EQ(create().status, 0);
    const fs::path mine = root.path() / "game" / "Themes" / "Standard" / "GMSOOFMNLost Ball.txt";
    // Written before the first install, so the plan finds a different file under the pack's name
    // and reports it as changed, not new.
    writeWholeFile(mine, storyBytes("Mine."));
    const ProgramRun kept = run({"install", pack, "--game", gameFolder});
    // Keeping the installed copy is a normal outcome, not a failure, so a script still sees status
    // 0.
    EXPECT_EQ(kept.status, 0);
    EXPECT_NE(
        kept.out.find("changed Themes/Standard/GMSOOFMNLost Ball.txt: keeps the installed copy\n"),
        std::string::npos)
        << kept.out;
    EXPECT_EQ(readWholeFile(mine), storyBytes("Mine."));
    // The second install finds the same difference again, since the first left this file alone.
    // The flag alone decides that it is now overwritten.
    const ProgramRun taken = run({"install", pack, "--game", gameFolder, "--take-theirs"});
    EXPECT_EQ(taken.status, 0);
    EXPECT_EQ(readWholeFile(mine), storyBytes("Lost."));
}

TEST_F(PackProgramTest, VerifyAndInstallSayWhatIsRefused) {
    const std::string hostile = utf8FromPath(root.path() / "hostile.zip");
    writeWholeFile(pathFromUtf8(hostile),
                   archiveOf(withManifest({{"Themes/Standard/GMSOOFMNGood.txt", storyBytes("Hi.")},
                                           {"../GMSOOFMNSlip.txt", storyBytes("Slip.")}})));
    const ProgramRun verified = run({"verify", hostile});
    // Status 1 means the pack could be read but holds refused files. A pack that cannot be read at
    // all ends with 2.
    EXPECT_EQ(verified.status, 1);
    // The two counts do not overlap: of the two stories, one is counted as a story file and the
    // other as refused.
    EXPECT_EQ(verified.out, "../GMSOOFMNSlip.txt: refused: a path with ..\n" + hostile +
                                ": Hostile 1.0.0, 1 story files, 1 refused\n");
    const ProgramRun json = run({"verify", hostile, "--json"});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["sound"], false);
    EXPECT_EQ(report["findings"][0]["reason"], "a path with ..");

    // Taken over the whole temporary folder, not just the game, because "../" from the game folder
    // would land beside it. The hostile pack is already written and so is in both snapshots.
    const auto before = treeOf(root.path());
    const ProgramRun installed = run({"install", hostile, "--game", gameFolder, "--json"});
    EXPECT_EQ(installed.status, 1);
    EXPECT_EQ(
        installed.out,
        R"({"path":"../GMSOOFMNSlip.txt","status":"refused","reason":"a path with ..","action":"none"})"
        "\n"
        R"({"path":"Themes/Standard/GMSOOFMNGood.txt","status":"new","reason":"","action":"write"})"
        "\n");
    // The sentence goes to the error stream, which leaves standard output as pure JSON lines. The
    // good file's action above is still "write", yet one refused file stops the whole install.
    EXPECT_EQ(installed.err, "Nothing was installed: the pack has refused files.\n");
    EXPECT_EQ(treeOf(root.path()), before);
}

#ifndef _WIN32
// A pack's path that is no UTF-8 keeps its readable form and adds its bytes in base64 under the
// key's name and "_bytes". (The names inside a pack are UTF-8, or refused by a name of ours.)
TEST_F(PackProgramTest, APathThatIsNoUtf8KeepsItsBytesInBase64) {
    ASSERT_EQ(create().status, 0);
    const std::string odd = utf8FromPath(root.path()) + "/tales\xff\xfe.zip";
    // The pack is made under a plain name and then renamed, so verify is the one command that
    // meets the odd path. The bytes 0xFF and 0xFE occur nowhere in valid UTF-8.
    fs::rename(pathFromUtf8(pack), pathFromUtf8(odd));
    const ProgramRun verified = run({"verify", odd, "--json"});
    EXPECT_EQ(verified.status, 0) << verified.err;
    const nlohmann::json report = nlohmann::json::parse(verified.out);
    // Two bad bytes give two replacement characters, one for each.
    EXPECT_EQ(report["pack"], utf8FromPath(root.path()) + "/tales\uFFFD\uFFFD.zip");
    EXPECT_EQ(report["pack_bytes"], base64(odd));
    EXPECT_EQ(report["sound"], true);

    const std::string junk = utf8FromPath(root.path()) + "/junk\xff.zip";
    writeWholeFile(pathFromUtf8(junk), "not a zip");
    const ProgramRun unreadable = run({"verify", junk, "--json"});
    // A pack that cannot be read still gets a JSON object on standard output under --json, and its
    // path follows the same rule for the bytes.
    EXPECT_EQ(unreadable.status, 2);
    const nlohmann::json error = nlohmann::json::parse(unreadable.out);
    EXPECT_EQ(error["pack_bytes"], base64(junk));
}
#endif

TEST_F(PackProgramTest, UnreadablePacksAndUsageErrorsEndWithTwo) {
    const std::string junk = root.file("junk.zip", "not a zip");
    const ProgramRun verified = run({"verify", junk});
    EXPECT_EQ(verified.status, 2);
    EXPECT_NE(verified.err.find("cannot be read"), std::string::npos);
    EXPECT_EQ(run({"install", junk, "--game", gameFolder}).status, 2);
    // No pack of this name was installed, and that counts as an error, not as work already done.
    EXPECT_EQ(run({"uninstall", "Nobody", "--game", gameFolder}).status, 2);
    EXPECT_EQ(run({"install", junk}).status, 2); // no --game
    const std::string loose = root.file("loose/GMSOOFMNLoose.txt", storyBytes("Hi."));
    const ProgramRun outside =
        run({"create", "-o", pack, "--name", "A", "--version", "1.0.0", loose});
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("not in a theme folder"), std::string::npos);
    // The story is usable and the folder is right, so the version with two numbers instead of
    // three is what fails.
    EXPECT_EQ(run({"create", "-o", pack, "--name", "A", "--version", "1.0", lost}).status, 2);
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("install"), std::string::npos);
}

TEST_F(PackProgramTest, CreateLeavesOutUnusableStoriesAndSaysSo) {
    const std::string broken =
        root.file("src/Themes/Firaxis/GMSOOFMNBroken.txt", " Title only\r\n");
    const ProgramRun made =
        run({"create", "-o", pack, "--name", "A", "--version", "1.0.0", lost, broken});
    // Status 1 here goes with a pack that was written all the same; the reader below finds the one
    // usable story in it.
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("GMSOOFMNBroken.txt: left out: does not open"), std::string::npos)
        << made.err;
    EXPECT_EQ(ReadPack(pack).files.size(), 1u);
}

} // namespace
} // namespace yarnloom::testing
