/*
 * Reads the arguments from the wide command line, and sets up stdout and stderr for raw UTF-8
 * bytes while remembering the console's code page. Both ends of the object's life flush first, so
 * buffered text leaves under the settings it was written for.
 */
#include "console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "story/windows_text.h"

namespace yarnloom {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // If the split fails, argv serves as it is, in the ANSI code page.
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(windows::utf8FromWide(wide[i]));
    }
    // The array and its strings are one block, so a single LocalFree releases both, after the
    // copies are made.
    LocalFree(wide);
    return arguments;
}

ConsoleOutput::ConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The console keeps its code page after the program ends, so the old one is put back.
    previousCodePage_ = GetConsoleOutputCP();
    // Zero means there is no code page to read, as without a console, so nothing is switched or
    // put back.
    if (previousCodePage_ != 0) {
        SetConsoleOutputCP(CP_UTF8);
    }
}

ConsoleOutput::~ConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (previousCodePage_ != 0) {
        SetConsoleOutputCP(previousCodePage_);
    }
}

} // namespace yarnloom
