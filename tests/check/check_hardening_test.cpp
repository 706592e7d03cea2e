// The checker on hostile trees and names: unlistable sub-folders, link loops, FIFOs, huge files,
// control characters in names and titles, and titles that make a refused file name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/checker.h"
#include "story/files.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/sanitizers.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace yarnloom {
namespace {

// FIFOs, permissions, links and a second user are POSIX matters.
#ifndef _WIN32

namespace fs = std::filesystem;

using yarnloom::testing::ProgramRun;
using yarnloom::testing::readWholeFile;
using yarnloom::testing::shellQuoted;

const std::string GoodStory =
    readWholeFile(std::string(YARNLOOM_FIXTURES) + "/check/LMSAYFMNTee Time.txt");

// A temporary tree that nobody may read, and that is removed even with folders locked in it.
class Tree : public yarnloom::testing::TempFolder {
public:
    Tree() {
        fs::permissions(path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }
    ~Tree() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(
                 path(), fs::directory_options::skip_permission_denied, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
    }
    std::string file(const std::string& relative, const std::string& bytes = GoodStory) const {
        return TempFolder::file(relative, bytes);
    }
};

ProgramRun runProgram(const Tree& tree, const std::vector<std::string>& args,
                      const std::vector<std::string>& prefix = {}) {
    return yarnloom::testing::runProgram(tree.path(), YARNLOOM_CHECK_PROGRAM, args, prefix);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Root lists every folder, so the check runs as nobody, as a user meets such a tree.
TEST(CheckHardening, AnUnlistableSubFolderIsNamedAndTheRestIsChecked) {
    Tree tree;
    tree.file("a/LMSAYFMNTee Time.txt");
    tree.file("locked/LMSAYFMNTee Time.txt");
    tree.file("z/deeper/LMSAYFMNTee Time.txt");
    fs::permissions(tree.path() / "locked", fs::perms::none);
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) {
            GTEST_SKIP() << "needs setpriv to run as nobody";
        }
        prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    // The program is copied where nobody may run it.
    const fs::path program = tree.path() / "yarnloom-check";
    fs::copy_file(YARNLOOM_CHECK_PROGRAM, program);
    prefix.push_back(program.string());
    std::string command;
    for (const std::string& word : prefix) {
        command += shellQuoted(word) + " ";
    }
    command += shellQuoted(tree.path().string()) + " >" +
               shellQuoted((tree.path() / "out").string()) + " 2>" +
               shellQuoted((tree.path() / "err").string());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::vector<std::string> out = linesOf(readWholeFile(tree.path() / "out"));
    ASSERT_EQ(out.size(), 2u) << readWholeFile(tree.path() / "out");
    EXPECT_EQ(out[0].rfind((tree.path() / "a/LMSAYFMNTee Time.txt").string() + ": ok: ", 0), 0u);
    EXPECT_EQ(out[1].rfind((tree.path() / "z/deeper/LMSAYFMNTee Time.txt").string() + ": ok: ", 0),
              0u);
    EXPECT_EQ(readWholeFile(tree.path() / "err"), "yarnloom-check: Cannot list the folder: " +
                                                      (tree.path() / "locked").string() + "\n");
    fs::permissions(tree.path() / "locked", fs::perms::owner_all);
}

TEST(CheckHardening, ALinkLoopSaysSo) {
    Tree tree;
    fs::create_symlink("b", tree.path() / "a");
    fs::create_symlink("a", tree.path() / "b");
    fs::create_symlink("loop.txt", tree.path() / "loop.txt");
    const std::string loop = (tree.path() / "a").string();
    const ProgramRun run = runProgram(tree, {loop});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "yarnloom-check: A loop of symbolic links: " + loop + "\n");

    // Inside a folder, a looping link named like a story fails alone.
    tree.file("LMSAYFMNTee Time.txt");
    const ProgramRun inside = runProgram(tree, {tree.path().string()});
    EXPECT_EQ(inside.status, 2);
    EXPECT_EQ(linesOf(inside.out).size(), 1u);
    EXPECT_EQ(inside.err, "yarnloom-check: A loop of symbolic links: " +
                              (tree.path() / "loop.txt").string() + "\n");
}

// The open itself refuses anything but a regular file, so a FIFO swapped in can never block it.
TEST(CheckHardening, AFifoNamedLikeAStoryFailsAtOnce) {
    Tree tree;
    tree.file("LMSAYFMNTee Time.txt");
    const fs::path fifo = tree.path() / "LMSAYFMNFifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo.string(), tree.path().string()}) {
        const ProgramRun run = runProgram(tree, {path});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "yarnloom-check: Not a regular file: " + fifo.string() + "\n");
    }
}

// A name holding a line end could forge a line of its own; a title could drive the terminal.
TEST(CheckHardening, TextModeWritesControlCharactersAsEscapes) {
    Tree tree;
    const std::string forged = "LMSAYFMNx\nfake.txt: ok: \"forged.txt";
    tree.file(forged);
    std::string escaped = GoodStory;
    escaped.replace(escaped.find("Tee Time"), 8, "\x1b[2J\x81Tee\tTime\x7f");
    tree.file("LMSAYFMNTee Time.txt", escaped);

    const ProgramRun text = runProgram(tree, {tree.path().string()});
    EXPECT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_EQ(lines.size(), 2u) << text.out;
    EXPECT_EQ(
        lines[0].rfind(tree.path().string() +
                           "/LMSAYFMNTee Time.txt: ok: \"\\x1b[2J\\u0081Tee\\tTime\\x7f\" by ",
                       0),
        0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind(tree.path().string() +
                                 "/LMSAYFMNx\\nfake.txt: ok: \"forged.txt: ok: \"Tee Time\"",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);

    // JSON escapes by its own rules, unchanged: one object per line.
    const ProgramRun json = runProgram(tree, {"--json", tree.path().string()});
    const std::vector<std::string> objects = linesOf(json.out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(objects[0]).at("title"), "\x1b[2J\xc2\x81Tee\tTime\x7f");
    EXPECT_EQ(nlohmann::json::parse(objects[1]).at("file"), tree.path().string() + "/" + forged);
}

// A title read from a file may hold what no file name may; saving it again would fail.
TEST(CheckHardening, ATitleThatMakesARefusedFileNameIsReported) {
    Tree tree;
    std::string story = GoodStory;
    story.replace(story.find("Tee Time"), 8, "Why? Or: Why not");
    const std::string file = tree.file("LMSAYFMNWhy.txt", story);
    const ProgramRun text = runProgram(tree, {file});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find(": ok: \"Why? Or: Why not\""), std::string::npos);
    EXPECT_NE(text.out.find(" (warning: the title makes a file name that Windows refuses, so the "
                            "story cannot be saved again: \"LMSAYFMNWhy? Or: Why not.txt\")\n"),
              std::string::npos)
        << text.out;
    const ProgramRun json = runProgram(tree, {"--json", file});
    const nlohmann::json object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("ok"), true);
    EXPECT_EQ(object.at("warning"),
              "the title makes a file name that Windows refuses, so the story cannot be saved "
              "again");
    const ProgramRun good = runProgram(tree, {"--json", tree.file("LMSAYFMNTee Time.txt")});
    EXPECT_FALSE(nlohmann::json::parse(good.out).contains("warning"));
}

// Read whole, a 2 GiB file once took 6 GB and, under a memory limit, aborted the program.
TEST(CheckHardening, AHugeFileEndsWithLineTooLongEvenUnderAMemoryLimit) {
#ifdef YARNLOOM_UNDER_SANITIZER
    GTEST_SKIP() << "not under the sanitizers";
#endif
    Tree tree;
    const std::string huge = tree.file("LMSAYFMNHuge.txt", "");
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    const std::vector<std::string> limit = {"prlimit", "--as=268435456"};
    const ProgramRun text = runProgram(tree, {huge}, limit);
    EXPECT_EQ(text.status, 1) << text.err;
    EXPECT_EQ(text.out, huge + ": error: line too long (line 1)\n");
    const ProgramRun json = runProgram(tree, {"--json", huge}, limit);
    EXPECT_EQ(json.status, 1) << json.err;
    const nlohmann::json object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("reason"), "line_too_long");
    EXPECT_EQ(object.at("error"), "line too long");
    EXPECT_EQ(object.at("line"), 1);
}

#endif

} // namespace
} // namespace yarnloom
