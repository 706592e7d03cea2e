#pragma once

#include <string>
#include <vector>

namespace yarnloom {

// The program's arguments as UTF-8, the program's name first. On Windows they come from the
// wide command line, since argv holds them in the ANSI code page there and loses what it lacks.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// While it lives, stdout and stderr pass the program's bytes on unchanged: on Windows in binary
// mode (a line ends in LF, as on Linux) and, in a console, shown as UTF-8.
class ConsoleOutput {
public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

private:
    unsigned previousCodePage_ = 0;
};

} // namespace yarnloom
