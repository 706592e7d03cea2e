// Story packs: the reader against hostile packs, the writer, and install, upgrade and uninstall
// on real folders, compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pack/line_diff.h"
#include "pack/pack_fixtures.h"
#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "pack/sha256.h"
#include "support/files.h"

namespace yarnloom::testing {
namespace {

namespace fs = std::filesystem;

// "Standard" sorts before "The Sims", so in a plan holding just these two stories files[0] is Lost
// and files[1] is Fog. Tests below index by that order.
const std::string Lost = "Themes/Standard/GMSOOFMNLost Ball.txt";
const std::string Fog = "Themes/The Sims/RSNSSOxTFog.txt";

// A game folder with its four theme folders, inside a folder that also holds one outside it, so
// a write anywhere in reach shows.
class PackTest : public ::testing::Test {
protected:
    PackTest() {
        for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
            fs::create_directories(root.path() / "game" / "Themes" / theme);
        }
        fs::create_directories(root.path() / "outside");
        // The path keeps its separator at the end. The test of the read-only file builds its
        // expected message by appending "Themes" straight to it.
        game = utf8FromPath(root.path() / "game") + NativeSeparator;
    }

    fs::path gamePath(const std::string& relative) const {
        return root.path() / "game" / pathFromUtf8(relative);
    }

    // A sound pack of the given story files (path in the pack, bytes).
    std::string packOf(const std::vector<std::pair<std::string, std::string>>& files,
                       const std::string& version = "1.0.0",
                       const std::string& name = "Fairway Tales") {
        // Size and hash are computed from the very bytes that are archived, so the manifest agrees
        // with the content whatever a test passes in.
        PackManifest manifest;
        manifest.info = {name, version, "Pat", "Stories of the fairway.", ""};
        std::vector<PackArchiveFile> archived;
        for (const auto& [path, bytes] : files) {
            manifest.files.push_back({path, bytes.size(), sha256Hex(bytes)});
            archived.push_back({path, bytes});
        }
        // Name and version are both part of the file name, as in "pack-Fairway Tales-2.0.0.zip",
        // so one test can hold two versions or two packs without overwriting either.
        const std::string path =
            utf8FromPath(root.path() / ("pack-" + name + "-" + version + ".zip"));
        writeWholeFile(pathFromUtf8(path), PackZipBytes(manifest, archived));
        return path;
    }

    // The plan shows the game folder as it is at this call, so a test puts its own files in place
    // before planning.
    PackPlan plan(const std::string& packPath) {
        return PlanPackInstall(ReadPack(packPath), game, NativeSeparator);
    }

    TempFolder root;
    std::string game;
};

struct HostileCase {
    const char* what;
    std::vector<RawEntry> entries; // the manifest is added first, listing every file entry
    // Looked for as a part of the refusal text, so a case may give just the telling words.
    const char* reason;
    // Zip has no links or FIFOs, and libarchive reads a zip's backslashes as the folders they
    // stand for on Windows: those cases come as tar archives (backslashes in one made by hand).
    const char* format = "zip";
};

TEST_F(PackTest, EveryHostileFileIsRefusedWithItsReasonAndNothingIsWritten) {
    // A valid story, listed with its true size and hash, so a case that uses it can be refused for
    // its name or its kind of entry but not for its content.
    const std::string story = storyBytes("Hello.");
    // The manifest helper lists regular files alone, so links and the FIFO are not in the
    // manifest, and the reasons expected here show that the kind of entry is reported ahead of
    // that. The entry over the limit is noise, one byte too long, so that the compression ratio
    // does not refuse the pack first.
    const std::vector<HostileCase> cases = {
        {"zip slip up from the pack", {{"../GMSOOFMNSlip.txt", story}}, "a path with .."},
        {"zip slip out of a theme",
         {{"Themes/Standard/../../../outside/GMSOOFMNSlip.txt", story}},
         "a path with .."},
        {"zip slip through the theme folder",
         {{"Themes/../GMSOOFMNSlip.txt", story}},
         "a path with .."},
        {"absolute path", {{"/tmp/GMSOOFMNAbsolute.txt", story}}, "an absolute path"},
        {"drive letter", {{"C:/Windows/GMSOOFMNAbsolute.txt", story}}, "an absolute path"},
        {"backslashes",
         {{"Themes\\Standard\\GMSOOFMNSlash.txt", story}},
         "a backslash in the path",
         "hand-made tar"},
        {"backslash slip",
         {{"Themes/Standard/..\\..\\GMSOOFMNSlash.txt", story}},
         "a backslash in the path",
         "hand-made tar"},
        {"backslash slip in a zip",
         {{"Themes\\Standard\\..\\..\\GMSOOFMNSlash.txt", story}},
         "a path with .."},
        {"symbolic link",
         {{"Themes/Standard/GMSOOFMNLink.txt", "", RawEntry::Kind::Symlink, "/etc/passwd"}},
         "a link",
         "pax"},
        {"symbolic link in a zip",
         {{"Themes/Standard/GMSOOFMNLink.txt", "", RawEntry::Kind::Symlink, "/etc/passwd"}},
         "a link"},
        {"hard link",
         {{"Themes/Standard/GMSOOFMNA.txt", story},
          {"Themes/Standard/GMSOOFMNHard.txt", "", RawEntry::Kind::Hardlink,
           "Themes/Standard/GMSOOFMNA.txt"}},
         "a link",
         "pax"},
        {"a FIFO",
         {{"Themes/Standard/GMSOOFMNFifo.txt", "", RawEntry::Kind::Fifo}},
         "not a regular file",
         "pax"},
        {"case twins",
         {{"Themes/Standard/GMSOOFMNTwin.txt", story}, {"Themes/Standard/GMSOOFMNTWIN.txt", story}},
         "two names that differ only in letter case"},
        {"the same name twice",
         {{"Themes/Standard/GMSOOFMNTwice.txt", story},
          {"Themes/Standard/GMSOOFMNTwice.txt", story}},
         "the pack holds this name twice"},
        {"no theme folder", {{"GMSOOFMNTop.txt", story}}, "not under a known theme folder"},
        {"an unknown theme",
         {{"Themes/Mine/GMSOOFMNMine.txt", story}},
         "not under a known theme folder"},
        {"a theme in other letters",
         {{"themes/standard/GMSOOFMNLow.txt", story}},
         "not under a known theme folder"},
        {"too deep",
         {{"Themes/Standard/x/GMSOOFMNDeep.txt", story}},
         "not under a known theme folder"},
        {"a name Windows refuses",
         {{"Themes/Standard/GMSOOFMNa:b.txt", story}},
         "a name that Windows refuses"},
        {"a name ending in a dot",
         {{"Themes/Standard/GMSOOFMN.txt.", story}},
         "a name that Windows refuses"},
        {"a name that does not decode",
         {{"Themes/Standard/ZZSOOFMNBad.txt", story}},
         "the name does not decode (name position 1: 'Z' is no Story Style code)"},
        {"not a story file's name",
         {{"Themes/Standard/GMSOOFMNText.doc", story}},
         "not a story file's name"},
        {"over 1 MiB",
         {{"Themes/Standard/GMSOOFMNBig.txt", noiseBytes(MaxPackEntryBytes + 1)}},
         "over 1 MiB"},
        {"not story text",
         {{"Themes/Standard/GMSOOFMNShort.txt", " Title only\r\n"}},
         "not valid story text"},
    };
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        // Taken again for each case over the whole temporary folder, which includes "outside", the
        // target of one of the slips.
        const auto before = treeOf(root.path());
        const Pack pack = ReadPackBytes(archiveOf(withManifest(hostile.entries), hostile.format));
        EXPECT_FALSE(pack.sound());
        // Some cases hold more than one file, such as the hard link and its target, so one
        // matching reason anywhere in the pack is enough.
        bool found = false;
        for (const PackEntry& file : pack.files) {
            found = found || file.refused.find(hostile.reason) != std::string::npos;
        }
        EXPECT_TRUE(found) << (pack.files.empty() ? "no file" : pack.files.back().refused);
        // Planning accepts an unsound pack and carries the refusals along, so a caller can show
        // them. The stop comes in InstallPack, which throws.
        const PackPlan planned = PlanPackInstall(pack, game, NativeSeparator);
        EXPECT_TRUE(planned.refusesInstall());
        EXPECT_GT(planned.count(PackFileStatus::Refused), 0);
        EXPECT_THROW(InstallPack(planned), PackInstallError);
        // Compared after the throw: an install that wrote the good files first and then gave up
        // would fail here.
        EXPECT_EQ(treeOf(root.path()), before);
    }
}

TEST_F(PackTest, FilesThatDisagreeWithTheManifestAreRefused) {
    const std::string story = storyBytes("Hello.");
    const std::vector<RawEntry> listed = {{Lost, story}};
    struct Case {
        const char* what;
        std::string manifest;
        std::vector<RawEntry> files;
        const char* reason;
    };
    // "Other." and "Hellx." are both six characters long, so in the first case the sizes agree and
    // the hash alone differs. The second case adds two bytes, which changes size and hash alike,
    // and the size is what gets reported.
    const std::vector<Case> cases = {
        {"another hash",
         manifestFor({{Lost, storyBytes("Other.")}}),
         {{Lost, storyBytes("Hellx.")}},
         "the SHA-256 does not match the manifest"},
        {"another size",
         manifestFor(listed),
         {{Lost, story + "\r\n"}},
         "the size does not match the manifest"},
        {"not listed", manifestFor({}), {{Lost, story}}, "not listed in the manifest"},
        {"listed, not there",
         manifestFor(listed),
         {},
         "listed in the manifest but not in the pack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RawEntry> entries = c.files;
        // The manifest goes in by hand, because withManifest would compute one that agrees with
        // the files.
        entries.insert(entries.begin(), RawEntry{"manifest.json", c.manifest});
        const Pack pack = ReadPackBytes(archiveOf(entries));
        // A file that is listed but absent still appears as an entry, so the reader's list has one
        // element in that case too.
        ASSERT_EQ(pack.files.size(), 1u);
        EXPECT_EQ(pack.files[0].refused, c.reason);
        // A refused entry hands on no content, so later steps have nothing they could write by
        // mistake.
        EXPECT_TRUE(pack.files[0].bytes.empty());
    }
}

TEST_F(PackTest, BombsAndOversizedPacksAreRefusedAsAWhole) {
    // 100 entries of a MiB of zeros: each alone within bounds, together far over 100:1.
    std::vector<RawEntry> bomb;
    // Together these are 100 MiB, which is over the 64 MiB limit as well. The reason expected
    // below therefore requires the ratio to trip before the total does.
    for (int i = 0; i < 100; ++i) {
        bomb.push_back({"Themes/Standard/GMSOOFMNBomb" + std::to_string(i) + ".txt",
                        std::string(MaxPackEntryBytes, '\0')});
    }
    EXPECT_EQ(ReadPackBytes(archiveOf(withManifest(bomb))).refused,
              "the pack is compressed over 100:1");

    // 65 stored entries of a MiB each: not compressed at all, but over 64 MiB unpacked.
    std::vector<RawEntry> huge;
    std::string noise = noiseBytes(MaxPackEntryBytes);
    for (int i = 0; i < 65; ++i) {
        // Changing the first byte gives the 65 stories different content without building new
        // noise for each.
        noise[0] = static_cast<char>(i);
        huge.push_back({"Themes/Standard/GMSOOFMNHuge" + std::to_string(i) + ".txt", noise});
    }
    // Stored entries take as much room in the archive as unpacked, so the ratio stays near 1:1 and
    // the total size is the limit that is met.
    const Pack pack =
        ReadPackBytes(archiveOf(withManifest(huge), "zip", "", "zip:compression=store"));
    EXPECT_EQ(pack.refused, "the pack unpacks to over 64 MiB");
    const auto before = treeOf(root.path());
    // A pack refused as a whole is returned, not thrown, so planning has to honour that refusal
    // even where no single file carries one.
    EXPECT_TRUE(PlanPackInstall(pack, game, NativeSeparator).refusesInstall());
    EXPECT_EQ(treeOf(root.path()), before);
}

TEST_F(PackTest, PacksThatCannotBeReadSayWhy) {
    const std::string story = storyBytes("Hello.");
    const std::string sound = archiveOf(withManifest({{Lost, story}}));
    // The brackets balance, so this is well-formed JSON, and only its depth of 100,000 can be the
    // complaint. A parser that recurses for each level could run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string nonUtf8 = archiveOf(withManifest({{"Themes/Standard/GMSOOFMNName@.txt", story}}));
    // The name's @ becomes a byte that starts no UTF-8 character, in the entry's both headers.
    for (std::size_t at = nonUtf8.find("Name@"); at != std::string::npos;
         at = nonUtf8.find("Name@", at)) {
        // The @ is the fifth character of "Name@", at offset 4. One byte replaces one byte, so the
        // offsets stored in the zip still hold, and the changed name no longer matches, so the
        // next search moves on to the other header.
        nonUtf8[at + 4] = '\xff';
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"truncated", sound.substr(0, sound.size() / 2), "the archive cannot be read"},
        {"not an archive", "just some text\n", "the archive cannot be read"},
        {"empty", "", "the archive cannot be read"},
        {"no manifest", archiveOf({{Lost, story}}), "the pack has no manifest.json"},
        {"manifest not JSON", archiveOf({{"manifest.json", "{\"format\": "}}),
         "the manifest is not JSON"},
        {"manifest not an object", archiveOf({{"manifest.json", "[1, 2]"}}),
         "the manifest is not a JSON object"},
        {"manifest nested deep", archiveOf({{"manifest.json", deep}}),
         "the manifest is nested too deep"},
        {"manifest with a size as text",
         archiveOf(
             {{"manifest.json",
               R"({"format":"yarnloom-story-pack","format_version":1,"name":"A","version":"1.0.0",)"
               R"("author":"","description":"","website":"","files":[{"path":"x","size":"12","sha256":""}]})"}}),
         "the manifest's \"size\" is not a whole number"},
        {"manifest with a name as a number",
         archiveOf(
             {{"manifest.json",
               R"({"format":"yarnloom-story-pack","format_version":1,"name":7,"version":"1.0.0",)"
               R"("author":"","description":"","website":"","files":[]})"}}),
         "the manifest's \"name\" is not a string"},
        {"another format", archiveOf({{"manifest.json", R"({"format":"zip","format_version":1})"}}),
         "the manifest's format is not \"yarnloom-story-pack\""},
        {"a later format version",
         archiveOf({{"manifest.json", R"({"format":"yarnloom-story-pack","format_version":2})"}}),
         "the manifest's format_version is not 1"},
        {"a version that is not semantic",
         archiveOf({{"manifest.json", manifestFor({}, "A", "1.0")}}),
         "the version is not a semantic version"},
        {"a name that is a path", archiveOf({{"manifest.json", manifestFor({}, "../A")}}),
         "the name is no file name that Windows takes"},
        {"a huge manifest",
         archiveOf({{"manifest.json", std::string(MaxPackManifestBytes + 1, ' ')}}),
         "the manifest is over 8 MiB"},
        {"two manifests",
         archiveOf({{"manifest.json", manifestFor({})}, {"manifest.json", manifestFor({})}}),
         "the pack holds manifest.json twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain EXPECT_THROW would not look at the message, and here the message is what tells
        // the cases apart. If the reader returns instead of throwing, ADD_FAILURE reports it.
        try {
            ReadPackBytes(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const PackError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // Unlike the cases above, a bad name does not make the reader throw. The pack comes back with
    // that entry refused.
    const Pack pack = ReadPackBytes(nonUtf8);
    ASSERT_FALSE(pack.files.empty());
    EXPECT_EQ(pack.files[0].refused, "the name is not UTF-8");
    // Readable words stand in for the name, so callers can print or serialise the path without
    // meeting invalid UTF-8.
    EXPECT_EQ(pack.files[0].path, "(a name that is not UTF-8)");
}

TEST_F(PackTest, ADescriptionOfMoreThan250CharactersIsRefused) {
    // Exactly 250 characters still pass; the one appended below makes 251 and is refused.
    PackInfo info{"A", "1.0.0", "", std::string(250, 'x'), ""};
    EXPECT_EQ(packInfoProblem(info), "");
    info.description += "y";
    EXPECT_EQ(packInfoProblem(info), "the description is longer than 250 characters");
    // 0xC3 opens a two-byte character, and here no valid second byte ever follows. With 125 bytes
    // the text is well under the limit, so the encoding is the one thing wrong.
    info.description = std::string(125, '\xc3'); // no UTF-8 at all
    EXPECT_EQ(packInfoProblem(info), "the description is not UTF-8");
}

TEST_F(PackTest, SemanticVersionsAreReadAndOrdered) {
    for (const char* good : {"0.1.0", "1.0.0", "10.20.30", "1.0.0-alpha.1", "1.0.0+build.5"}) {
        EXPECT_TRUE(isSemanticVersion(good)) << good;
    }
    // Among these are a leading zero in the major number, a pre-release part that is empty after
    // its hyphen, and "01", a numeric pre-release identifier with a leading zero.
    for (const char* bad : {"1.0", "1", "01.0.0", "1.0.0-", "v1.0.0", "1.0.0-01", ""}) {
        EXPECT_FALSE(isSemanticVersion(bad)) << bad;
    }
    // A pre-release comes before its release, and numbers compare as numbers: as text, "1.9.0"
    // would come after "1.10.0" and "alpha.2" after "alpha.10". Build metadata after the plus sign
    // does not count. For unequal versions just the sign of the result is tested.
    EXPECT_LT(compareSemanticVersions("1.0.0-alpha", "1.0.0"), 0);
    EXPECT_LT(compareSemanticVersions("1.9.0", "1.10.0"), 0);
    EXPECT_LT(compareSemanticVersions("1.0.0-alpha.2", "1.0.0-alpha.10"), 0);
    EXPECT_EQ(compareSemanticVersions("1.0.0+a", "1.0.0+b"), 0);
}

TEST_F(PackTest, AnExportedPackInstallsByteForByteAndUninstallsToTheFormerFolder) {
    // The sources live in a separate temporary folder, so they cannot show up in the snapshots of
    // the game.
    TempFolder source;
    const std::string lost =
        source.file("Themes/Standard/GMSOOFMNLost Ball.txt", storyBytes("Lost."));
    const std::string fog = source.file("Themes/The Sims/RSNSSOxTFog.txt", storyBytes("Fog."));
    const std::string packPath = utf8FromPath(root.path() / "tales.zip");
    // The number before each file picks its theme folder: 0 gives Standard and 3 gives The Sims,
    // matching their places in the fixture's list of themes.
    WritePack(packPath, {"Fairway Tales", "1.0.0", "Pat", "Two stories.", ""},
              {{0, lost}, {3, fog}});
    // The same stories make the same bytes, so a pack can be rebuilt and compared.
    const std::string first = readWholeFile(pathFromUtf8(packPath));
    WritePack(packPath, {"Fairway Tales", "1.0.0", "Pat", "Two stories.", ""},
              {{0, lost}, {3, fog}});
    EXPECT_EQ(readWholeFile(pathFromUtf8(packPath)), first);

    const auto before = treeOf(root.path() / "game");
    const PackPlan planned = plan(packPath);
    ASSERT_EQ(planned.files.size(), 2u);
    for (const PackPlanFile& file : planned.files) {
        EXPECT_EQ(file.status, PackFileStatus::New) << file.path;
    }
    const PackRecord record = InstallPack(planned);
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Lost."));
    EXPECT_EQ(readWholeFile(gamePath(Fog)), storyBytes("Fog."));
    // The record read back from disk has to equal the one InstallPack returned, and it has to be
    // the only one.
    EXPECT_EQ(ReadPackRecords(game, NativeSeparator), std::vector<PackRecord>{record});
    EXPECT_TRUE(fs::exists(root.path() / "game" / "Yarnloom Packs" / "Fairway Tales.json"));

    // Installing it again finds every file identical and writes nothing.
    const PackPlan again = plan(packPath);
    EXPECT_EQ(again.count(PackFileStatus::Identical), 2);
    EXPECT_EQ(again.written(), 0);

    // The name is given in lower case although the pack is called "Fairway Tales": a lookup
    // ignores letter case.
    const PackUninstallPlan out = PlanPackUninstall(game, NativeSeparator, "fairway tales");
    for (const PackUninstallFile& file : out.files) {
        EXPECT_EQ(file.action, PackUninstallAction::Remove);
    }
    UninstallPack(out, false);
    // The snapshot includes folders, so an empty "Yarnloom Packs" left behind would make this
    // fail.
    EXPECT_EQ(treeOf(root.path() / "game"), before);
}

TEST_F(PackTest, AnOverwrittenFileIsBackedUpAndRestoredOnUninstall) {
    writeWholeFile(gamePath(Lost), storyBytes("Mine."));
    const auto before = treeOf(root.path() / "game");
    PackPlan planned = plan(packOf({{Lost, storyBytes("Theirs.")}, {Fog, storyBytes("Fog.")}}));
    ASSERT_EQ(planned.files[0].status, PackFileStatus::Changed);
    EXPECT_FALSE(planned.files[0].takeTheirs); // keep mine unless the writer says otherwise
    EXPECT_EQ(planned.files[0].mine, storyBytes("Mine."));
    // The plan may be edited between planning and installing; this is how a choice for one file
    // reaches InstallPack.
    planned.files[0].takeTheirs = true;
    InstallPack(planned);
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Theirs."));
    // The backup sits under the pack's name and then the theme folder and file name, without the
    // "Themes" level.
    EXPECT_EQ(readWholeFile(root.path() / "game" / "Yarnloom Packs" / "Fairway Tales" / "Standard" /
                            "GMSOOFMNLost Ball.txt"),
              storyBytes("Mine."));

    const PackUninstallPlan out = PlanPackUninstall(game, NativeSeparator, "Fairway Tales");
    // Where a backup exists, uninstalling plans to put the old file back instead of just removing
    // the pack's copy.
    EXPECT_EQ(out.files[0].action, PackUninstallAction::Restore);
    UninstallPack(out, false);
    EXPECT_EQ(treeOf(root.path() / "game"), before);
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Mine."));
}

TEST_F(PackTest, KeepingMineLeavesTheInstalledCopyAndTheRecordWithoutIt) {
    writeWholeFile(gamePath(Lost), storyBytes("Mine."));
    const PackRecord record =
        InstallPack(plan(packOf({{Lost, storyBytes("Theirs.")}, {Fog, storyBytes("Fog.")}})));
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Mine."));
    // A file that was left alone is not recorded as the pack's, so of the two stories just Fog is
    // in the record.
    ASSERT_EQ(record.files.size(), 1u);
    EXPECT_EQ(record.files[0].path, Fog);
}

TEST_F(PackTest, AnUpgradeReplacesWhatTheOlderVersionInstalledAndUninstallsToTheStart) {
    const std::string other = "Themes/Firaxis/GMSOOFMNOther.txt";
    writeWholeFile(gamePath(Lost), storyBytes("Mine."));
    const auto before = treeOf(root.path() / "game");
    PackPlan first = plan(packOf(
        {{Lost, storyBytes("One.")}, {Fog, storyBytes("Fog.")}, {other, storyBytes("Other.")}}));
    first.files[1].takeTheirs = true; // Lost is files[1]: paths sort Firaxis, Standard, The Sims
    ASSERT_EQ(first.files[1].path, Lost);
    InstallPack(first);

    // Version 2 changes Lost, keeps Fog, drops Other and adds a story.
    const std::string added = "Themes/More Stories/GMSOOFMNAdded.txt";
    const PackPlan second = plan(
        packOf({{Lost, storyBytes("Two.")}, {Fog, storyBytes("Fog.")}, {added, storyBytes("New.")}},
               "2.0.0"));
    // The earlier install is recognised by the pack's name, which packOf keeps the same while the
    // version changes.
    ASSERT_TRUE(second.previous);
    EXPECT_EQ(second.previous->info.version, "1.0.0");
    // The plan covers what version 2 holds, so the dropped story is not in it. "More Stories"
    // sorts before "Standard", which puts the added story first.
    ASSERT_EQ(second.files.size(), 3u);
    EXPECT_EQ(second.files[0].path, added);
    EXPECT_EQ(second.files[0].status, PackFileStatus::New);
    EXPECT_EQ(second.files[1].status, PackFileStatus::Changed);
    EXPECT_EQ(second.files[1].reason, "as version 1.0.0 installed it");
    // The file on disk is exactly what version 1.0.0 wrote, not someone's edit, so replacing it is
    // preselected. A file the pack did not write starts with this set to false.
    EXPECT_TRUE(second.files[1].takeTheirs);
    EXPECT_EQ(second.files[2].status, PackFileStatus::Identical);
    const PackRecord record = InstallPack(second);
    EXPECT_EQ(record.info.version, "2.0.0");
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Two."));
    // Three stories of version 2 and the one it dropped make four. Leaving the dropped one out of
    // the record would leave its file behind at uninstall.
    ASSERT_EQ(record.files.size(), 4u); // the dropped story stays the pack's until it goes

    UninstallPack(PlanPackUninstall(game, NativeSeparator, "Fairway Tales"), false);
    // Lost has to be "Mine." again, not the "One." that version 1 put there, so the backup from
    // the first install must survive the upgrade.
    EXPECT_EQ(treeOf(root.path() / "game"), before);
}

TEST_F(PackTest, AFileAnotherPackInstalledIsAConflict) {
    InstallPack(plan(packOf({{Lost, storyBytes("A.")}}, "1.0.0", "Pack A")));
    // The bytes differ from Pack A's, so the file is not identical and the question of who owns it
    // arises.
    const PackPlan planned = plan(packOf({{Lost, storyBytes("B.")}}, "1.0.0", "Pack B"));
    EXPECT_EQ(planned.files[0].status, PackFileStatus::Conflict);
    EXPECT_EQ(planned.files[0].reason, "installed by the pack Pack A");
    // Pack A is another pack, not an earlier version of Pack B, so there is nothing to upgrade
    // from.
    EXPECT_FALSE(planned.previous);
}

TEST_F(PackTest, UninstallKeepsAFileChangedSinceUnlessTold) {
    InstallPack(plan(packOf({{Lost, storyBytes("Theirs.")}, {Fog, storyBytes("Fog.")}})));
    writeWholeFile(gamePath(Lost), storyBytes("Edited."));
    const PackUninstallPlan out = PlanPackUninstall(game, NativeSeparator, "Fairway Tales");
    EXPECT_EQ(out.files[0].action, PackUninstallAction::KeepChanged);
    EXPECT_EQ(out.files[1].action, PackUninstallAction::Remove);
    // With false as the second argument the edited file stays where it is, while the untouched one
    // is removed.
    UninstallPack(out, false);
    EXPECT_EQ(readWholeFile(gamePath(Lost)), storyBytes("Edited."));
    EXPECT_FALSE(fs::exists(gamePath(Fog)));
    EXPECT_FALSE(fs::exists(root.path() / "game" / "Yarnloom Packs"));
}

TEST_F(PackTest, AFailedWriteInTheMiddleLeavesTheFoldersAsBefore) {
    // The Sims holds a read-only copy the pack would replace: the safe write refuses it (root
    // too), after the Standard story was already written.
    writeWholeFile(gamePath(Fog), storyBytes("Mine."));
    // Set before planning and before the snapshot. The snapshot compares content, not permissions.
    fs::permissions(gamePath(Fog),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    PackPlan planned = plan(packOf({{Lost, storyBytes("Theirs.")}, {Fog, storyBytes("Fog.")}}));
    const auto before = treeOf(root.path());
    ASSERT_EQ(planned.files[1].status, PackFileStatus::Changed);
    // Without this the plan would keep the installed copy, and the install would never try the
    // write that has to fail.
    planned.files[1].takeTheirs = true;
    try {
        InstallPack(planned);
        ADD_FAILURE() << "installed";
    } catch (const PackInstallError& error) {
        // The message joins the cause and the outcome with a carriage return, and names the file
        // by its full path with native separators.
        EXPECT_EQ(std::string(error.what()), "The file is read-only: " + game + "Themes" +
                                                 NativeSeparator + "The Sims" + NativeSeparator +
                                                 "RSNSSOxTFog.txt\rNothing was installed.");
    }
    // The new Standard story has to be gone again, and so does whatever the install made for its
    // records, since folders are compared too.
    EXPECT_EQ(treeOf(root.path()), before);
}

#ifndef _WIN32
TEST_F(PackTest, AReadOnlyThemeFolderStopsTheInstallAndPutsBackWhatWasWritten) {
    // Permission bits do not hold root back, so the write would succeed and there would be no
    // failure to recover from.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    writeWholeFile(gamePath(Lost), storyBytes("Mine."));
    // Without write permission on the folder no new file can be created in it, so Fog fails. Lost
    // lies in another folder and can be replaced first.
    fs::permissions(root.path() / "game" / "Themes" / "The Sims", fs::perms::owner_write,
                    fs::perm_options::remove);
    PackPlan planned = plan(packOf({{Lost, storyBytes("Theirs.")}, {Fog, storyBytes("Fog.")}}));
    const auto before = treeOf(root.path());
    // This makes the install overwrite an existing file before it fails, so the recovery has to
    // bring back old content and not merely delete a new file.
    planned.files[0].takeTheirs = true;
    EXPECT_THROW(InstallPack(planned), PackInstallError);
    // The permission comes back before the comparison, so the temporary folder can be cleared.
    // EXPECT_THROW does not end the test when it fails, so this line is reached in that case too.
    fs::permissions(root.path() / "game" / "Themes" / "The Sims", fs::perms::owner_write,
                    fs::perm_options::add);
    EXPECT_EQ(treeOf(root.path()), before);
}
#endif

TEST_F(PackTest, CompressedTarAnd7zPacksAreReadToo) {
    const std::string story = storyBytes("Hello.");
    const struct {
        const char* format;
        const char* filter;
        const char* options;
    } cases[] = {
        {"pax", "gzip", ""},
        {"pax", "xz", ""},
        // The 7z that 7-Zip makes by default.
        {"7zip", "", "7zip:compression=lzma2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.filter + c.options);
        // The reader gets the bytes alone and has to find out the format and the compression by
        // itself.
        const Pack pack =
            ReadPackBytes(archiveOf(withManifest({{Lost, story}}), c.format, c.filter, c.options));
        EXPECT_TRUE(pack.sound());
        ASSERT_EQ(pack.files.size(), 1u);
        EXPECT_EQ(pack.files[0].bytes, story);
    }
}

TEST_F(PackTest, UnusableStoriesAreTold) {
    TempFolder source;
    // An empty reason means that the story can be used.
    EXPECT_EQ(unusableStoryReason(source.file("Standard/GMSOOFMNGood.txt", storyBytes("Hi."))), "");
    EXPECT_NE(unusableStoryReason(source.file("Standard/GMSOOFMNShort.txt", " Title\r\n"))
                  .find("does not open"),
              std::string::npos);
    std::string incomplete = storyBytes("Hi.");
    // Cuts just the nine characters of "Part two.", so the text still opens but one part has no
    // statement.
    incomplete.replace(incomplete.find("Part two."), 9, "");
    // A result of 0 from rfind with start 0 means that the reason begins with "incomplete"; what
    // follows is left open.
    EXPECT_EQ(unusableStoryReason(source.file("Standard/GMSOOFMNNone.txt", incomplete))
                  .rfind("incomplete", 0),
              0u);
}

TEST(LineDiff, LinesArePairedSideBySide) {
    using K = DiffRow::Kind;
    const std::vector<DiffRow> rows =
        sideBySideDiff({"a", "b", "c", "d"}, {"a", "x", "c", "d", "e"});
    // A row holds its kind, the left and right text, and the two line numbers, counted from 1. A
    // number of 0 marks the side that has no line, as for the added "e". A line replaced by
    // another becomes one Changed row, not a removal and an addition.
    const std::vector<DiffRow> expected = {{K::Same, "a", "a", 1, 1},
                                           {K::Changed, "b", "x", 2, 2},
                                           {K::Same, "c", "c", 3, 3},
                                           {K::Same, "d", "d", 4, 4},
                                           {K::Added, "", "e", 0, 5}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(sideBySideDiff({"a", "b"}, {"b"}),
              (std::vector<DiffRow>{{K::Removed, "a", "", 1, 0}, {K::Same, "b", "b", 2, 1}}));
    // A carriage return with a line feed ends one line, not two, and either character alone ends a
    // line as well. The lone byte 0xE9 is not UTF-8 and is read as the single-byte code for é,
    // which comes out as the two bytes 0xC3 0xA9.
    EXPECT_EQ(storyTextLines("one\r\ntwo\rthree\nf\xe9"),
              (std::vector<std::string>{"one", "two", "three", "f\xc3\xa9"}));
}

// The digests of FIPS 180's own examples, the same from nettle on Linux and CNG on Windows.
TEST(Sha256, GivesTheStandardsDigests) {
    // The lengths reach different paths. The third text has 56 bytes, and with the padding byte
    // and the 8-byte length that makes 65, one more than a 64-byte block, so the padding spills
    // into a second block. The million letters run through many blocks.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [bytes, digest] : cases) {
        // Shortened because the last input is a million characters long and would flood a failure
        // message.
        SCOPED_TRACE(bytes.substr(0, 8));
        EXPECT_EQ(sha256Hex(bytes), digest);
        EXPECT_TRUE(isSha256Hex(sha256Hex(bytes)));
    }
    // The right digest of "abc", but in capitals: the check takes lower case only. The next one
    // has 8 digits instead of 64.
    EXPECT_FALSE(isSha256Hex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    EXPECT_FALSE(isSha256Hex("ba7816bf"));
}

} // namespace
} // namespace yarnloom::testing
