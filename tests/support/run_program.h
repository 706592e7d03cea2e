#pragma once

// Starts a built program and catches its exit status and what it writes.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "story/paths.h"
#include "support/files.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "story/windows_text.h"
#else
#include <sys/wait.h>
#endif

namespace yarnloom::testing {

struct ProgramRun {
    int status; // the exit status; -1 when the program did not start or end normally
    std::string out;
    std::string err;
};

#ifdef _WIN32
namespace detail {

// One argument of a Windows command line, quoted as the C runtime and CommandLineToArgvW split
// it: backslashes are literal unless they come before a double quote.
inline std::wstring quoteArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// Started straight through CreateProcessW, without cmd.exe, so the arguments reach the program
// as UTF-16 exactly as given.
inline int runAndWait(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& out, const std::filesystem::path& err) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&](const std::filesystem::path& path) {
        return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE outFile = create(out);
    HANDLE errFile = create(err);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    const std::wstring path = pathFromUtf8(program).make_preferred().native();
    std::wstring commandLine = quoteArgument(path);
    for (const std::string& arg : args) {
        commandLine += L" " + quoteArgument(windows::wideFromUtf8(arg));
    }
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(outFile);
    CloseHandle(errFile);
    if (!started) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace detail
#else
// A word quoted for the shell.
inline std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
#endif

// Runs program with args, on POSIX through the shell after the words of prefix (a command that
// runs it as another user or under a limit; Windows has none). Its output goes through files in
// folder, which are removed.
inline ProgramRun runProgram(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& args,
                             [[maybe_unused]] const std::vector<std::string>& prefix = {}) {
    const std::filesystem::path out = folder / "stdout";
    const std::filesystem::path err = folder / "stderr";
#ifdef _WIN32
    const int status = prefix.empty() ? detail::runAndWait(program, args, out, err) : -1;
#else
    std::string command;
    for (const std::string& word : prefix) {
        command += shellQuoted(word) + " ";
    }
    command += shellQuoted(program);
    for (const std::string& arg : args) {
        command += " " + shellQuoted(arg);
    }
    command += " >" + shellQuoted(utf8FromPath(out)) + " 2>" + shellQuoted(utf8FromPath(err));
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    ProgramRun run{status, readWholeFile(out), readWholeFile(err)};
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    std::filesystem::remove(err, ignored);
    return run;
}

} // namespace yarnloom::testing
