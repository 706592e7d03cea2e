#include "console.h"

// POSIX: the arguments are the bytes the shell passed, and the streams are already binary.

namespace yarnloom {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

ConsoleOutput::ConsoleOutput() = default;
ConsoleOutput::~ConsoleOutput() = default;

} // namespace yarnloom
