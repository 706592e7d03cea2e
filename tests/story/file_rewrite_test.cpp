/*
 * Runs FileRewrite against real files in a temporary folder. A step is built from entries that
 * pair the content a file should hold now with the content it should get, where std::nullopt
 * stands for no file; apply, undo and a second apply then run on that same object. Each run
 * compares the disk with what the step recorded, and the tests check both the returned Outcome and
 * the bytes left on disk. The later tests cover outside edits, failures partway through, and
 * renames, whose two halves succeed or are skipped together.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "story/errors.h"
#include "story/file_rewrite.h"
#include "support/files.h"

using namespace yarnloom;
namespace fs = std::filesystem;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::TempFolder;
using yarnloom::testing::writeWholeFile;

namespace {

// Bytes a text reader would change: CR LF, a lone CR, a Windows-1252 byte, no line end at the end.
const std::string OddBytes = "Caf\xe9\r\nline\rlast";

// Keeps the order of the names, so comparing an Outcome list with the result checks the order of
// the work as well as its contents. The names are joined by plain concatenation, which relies on
// folder() ending in a separator.
std::vector<std::string> paths(const TempFolder& dir, std::initializer_list<const char*> names) {
    std::vector<std::string> all;
    for (const char* name : names) {
        all.push_back(dir.folder() + name);
    }
    return all;
}

} // namespace

TEST(FileRewrite, AppliesAndUndoesByteForByteAndRedoes) {
    TempFolder dir;
    dir.file("a.txt", OddBytes);
    dir.file("b.txt", "two\r\n");
    dir.file("gone.txt", "old name\r\n");
    FileRewrite step;
    step.add(dir.folder(), "a.txt", OddBytes, "new a\r\n");
    // Added second on purpose: the entry order is a, gone, b, made, yet the expected order below
    // is a, b, made, gone.
    step.add(dir.folder(), "gone.txt", "old name\r\n", std::nullopt);
    step.add(dir.folder(), "b.txt", "two\r\n", "new b\r\n");
    step.add(dir.folder(), "made.txt", std::nullopt, "new name\r\n");

    std::vector<std::string> removed;
    // The callback has to delete the file itself, since apply hands the removal over to it;
    // recording the path shows that only gone.txt went this way.
    const auto remove = [&removed](const std::string& path) {
        removed.push_back(path);
        FileRewrite::deleteFile(path);
    };
    FileRewrite::Outcome applied = step.apply(remove);
    // Writes come first, the removal last.
    EXPECT_EQ(applied.changed, paths(dir, {"a.txt", "b.txt", "made.txt", "gone.txt"}));
    EXPECT_TRUE(applied.skipped.empty());
    EXPECT_EQ(removed, paths(dir, {"gone.txt"}));
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "new a\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "b.txt"), "new b\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "made.txt"), "new name\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "gone.txt"));

    // Undo swaps the two sides of each entry: made.txt had no earlier content and has to
    // disappear, while gone.txt is recreated from the text recorded in the step.
    const FileRewrite::Outcome undone = step.undo(remove);
    EXPECT_EQ(undone.changed.size(), 4u);
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), OddBytes);
    EXPECT_EQ(readWholeFile(dir.path() / "b.txt"), "two\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "gone.txt"), "old name\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "made.txt"));

    // Applying again works only because undo restored the exact recorded bytes; one altered line
    // end would make the entry count as changed by someone else.
    applied = step.apply(remove);
    EXPECT_EQ(applied.changed.size(), 4u);
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "new a\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "gone.txt"));
}

TEST(FileRewrite, FilesChangedBehindItsBackAreListedAndLeft) {
    TempFolder dir;
    dir.file("a.txt", "one\r\n");
    dir.file("b.txt", "two\r\n");
    dir.file("c.txt", "three\r\n");
    FileRewrite step;
    step.add(dir.folder(), "a.txt", "one\r\n", "ONE\r\n");
    step.add(dir.folder(), "b.txt", "two\r\n", "TWO\r\n");
    step.add(dir.folder(), "c.txt", "three\r\n", "THREE\r\n");
    step.add(dir.folder(), "d.txt", std::nullopt, "four\r\n");

    // Between the preview and the write: b is edited, d is made by someone else.
    writeWholeFile(dir.path() / "b.txt", "two, edited\r\n");
    // The entry expects no file here, so the mere presence of d.txt is a mismatch, whatever it
    // contains.
    writeWholeFile(dir.path() / "d.txt", "theirs\r\n");
    FileRewrite::Outcome applied = step.apply();
    EXPECT_EQ(applied.changed, paths(dir, {"a.txt", "c.txt"}));
    EXPECT_EQ(applied.skipped, paths(dir, {"b.txt", "d.txt"}));
    EXPECT_EQ(readWholeFile(dir.path() / "b.txt"), "two, edited\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "d.txt"), "theirs\r\n");

    // After the write: c is edited (same length, other bytes), so undo leaves it.
    writeWholeFile(dir.path() / "c.txt", "THREe\r\n");
    const FileRewrite::Outcome undone = step.undo();
    EXPECT_EQ(undone.changed, paths(dir, {"a.txt"}));
    // Only c.txt is listed: b.txt and d.txt were dropped when apply skipped them, so undo does not
    // report them again.
    EXPECT_EQ(undone.skipped, paths(dir, {"c.txt"}));
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "one\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "b.txt"), "two, edited\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "c.txt"), "THREe\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "d.txt"), "theirs\r\n");

    // What was skipped is no longer part of the step, either way.
    applied = step.apply();
    // Undo brought a.txt back to "one\r\n", which is what its entry expects, so it is the one
    // entry left to apply.
    EXPECT_EQ(applied.changed, paths(dir, {"a.txt"}));
    EXPECT_TRUE(applied.skipped.empty());
    EXPECT_EQ(readWholeFile(dir.path() / "c.txt"), "THREe\r\n");
}

TEST(FileRewrite, AFailedWritePutsBackWhatWasWritten) {
    TempFolder dir;
    dir.file("a.txt", "one\r\n");
    dir.file("b.txt", "two\r\n");
    dir.file("gone.txt", "old\r\n");
    FileRewrite step;
    step.add(dir.folder(), "a.txt", "one\r\n", "ONE\r\n");
    step.add(dir.folder(), "made.txt", std::nullopt, "made\r\n");
    step.add(dir.folder(), "gone.txt", "old\r\n", std::nullopt);
    // A folder that does not exist is not made: this write fails after the first two.
    step.add(dir.folder() + "missing" + static_cast<char>(fs::path::preferred_separator), "c.txt",
             std::nullopt, "three\r\n");
    step.add(dir.folder(), "b.txt", "two\r\n", "TWO\r\n");

    // Stays false for two reasons: gone.txt, though queued before the failing write, is not
    // reached, and taking made.txt away again during the rollback does not go through this
    // callback.
    bool removedAny = false;
    EXPECT_THROW(step.apply([&removedAny](const std::string&) { removedAny = true; }), FileError);
    EXPECT_FALSE(removedAny) << "removals come after every write";
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "one\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "b.txt"), "two\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "gone.txt"), "old\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "made.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));

    // Nothing was applied, so there is nothing to undo.
    EXPECT_TRUE(step.undo().changed.empty());
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "one\r\n");
}

TEST(FileRewrite, AFailedRemovalPutsBackTheWrites) {
    TempFolder dir;
    dir.file("a.txt", "one\r\n");
    dir.file("gone.txt", "old\r\n");
    FileRewrite step;
    step.add(dir.folder(), "a.txt", "one\r\n", "ONE\r\n");
    step.add(dir.folder(), "gone.txt", "old\r\n", std::nullopt);
    // The callback throws before touching gone.txt. By then a.txt already holds "ONE\r\n", because
    // writes precede removals, so its old text has to be put back before the error reaches the
    // caller.
    EXPECT_THROW(step.apply([](const std::string& path) { throw FileError("No trash", path); }),
                 FileError);
    EXPECT_EQ(readWholeFile(dir.path() / "a.txt"), "one\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "gone.txt"), "old\r\n");
}

TEST(FileRewrite, ARenameIsMadeWholeOrSkippedWhole) {
    TempFolder dir;
    dir.file("old.txt", "story\r\n");
    FileRewrite step;
    step.addRename(dir.folder(), "old.txt", "new.txt", "story\r\n", "new story\r\n");
    // Someone made a file of the new name since: the old file must not go.
    dir.file("new.txt", "theirs\r\n");
    const FileRewrite::Outcome outcome = step.apply();
    EXPECT_TRUE(outcome.changed.empty());
    // Only new.txt conflicts, but old.txt is listed too: removing it without having written
    // new.txt would lose the story.
    EXPECT_EQ(outcome.skipped, paths(dir, {"new.txt", "old.txt"}));
    EXPECT_EQ(readWholeFile(dir.path() / "old.txt"), "story\r\n");
    EXPECT_EQ(readWholeFile(dir.path() / "new.txt"), "theirs\r\n");

    fs::remove(dir.path() / "new.txt");
    // A fresh step is needed, because the skipped rename is no longer part of the first one.
    FileRewrite again;
    again.addRename(dir.folder(), "old.txt", "new.txt", "story\r\n", "new story\r\n");
    EXPECT_EQ(again.apply().changed, paths(dir, {"new.txt", "old.txt"}));
    // The renamed file edited since: undo leaves both where they are.
    writeWholeFile(dir.path() / "new.txt", "edited\r\n");
    EXPECT_EQ(again.undo().skipped, paths(dir, {"new.txt", "old.txt"}));
    EXPECT_EQ(readWholeFile(dir.path() / "new.txt"), "edited\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "old.txt"));
}

TEST(FileRewrite, ARenameMadeOrTakenBackSaysWhereTheFileWent) {
    TempFolder dir;
    dir.file("old.txt", "story\r\n");
    dir.file("other.txt", "other\r\n");
    FileRewrite step;
    // A plain rewrite in the same step, to show that moved lists renames alone.
    step.add(dir.folder(), "other.txt", "other\r\n", "changed\r\n");
    step.addRename(dir.folder(), "old.txt", "new.txt", "story\r\n", "new story\r\n");
    using Moves = std::vector<std::pair<std::string, std::string>>;
    // Each pair reads from, then to, so undo reports the same two paths swapped.
    EXPECT_EQ(step.apply().moved, (Moves{{dir.folder() + "old.txt", dir.folder() + "new.txt"}}));
    EXPECT_EQ(step.undo().moved, (Moves{{dir.folder() + "new.txt", dir.folder() + "old.txt"}}));
    // A rename skipped moved nothing.
    writeWholeFile(dir.path() / "old.txt", "edited\r\n");
    // Here the old name is the side that no longer matches, and the rename is dropped while the
    // unrelated rewrite of other.txt still goes ahead.
    const FileRewrite::Outcome skipped = step.apply();
    EXPECT_EQ(skipped.changed, paths(dir, {"other.txt"}));
    EXPECT_TRUE(skipped.moved.empty());
}
