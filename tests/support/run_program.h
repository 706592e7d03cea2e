#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "story/paths.h"
#include "support/files.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace yarnloom::testing {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// A word quoted for the shell.
inline std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs program with args through the shell, after the words of prefix (a command that runs it as
// another user or under a limit); its output goes through files in folder, which are removed.
inline ProgramRun runProgram(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& args,
                             const std::vector<std::string>& prefix = {}) {
    std::string command;
    for (const std::string& word : prefix) {
        command += shellQuoted(word) + " ";
    }
    command += shellQuoted(program);
    for (const std::string& arg : args) {
        command += " " + shellQuoted(arg);
    }
    const std::filesystem::path out = folder / "stdout";
    const std::filesystem::path err = folder / "stderr";
    command += " >" + shellQuoted(utf8FromPath(out)) + " 2>" + shellQuoted(utf8FromPath(err));
    const int raw = std::system(command.c_str());
#ifdef _WIN32
    const int status = raw;
#else
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    ProgramRun run{status, readWholeFile(out), readWholeFile(err)};
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    std::filesystem::remove(err, ignored);
    return run;
}

} // namespace yarnloom::testing
