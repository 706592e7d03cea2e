// Whole programs, each run as a process beside its reference: the editor's start-up to its first
// painted window against a bare Qt window, yarnloom-check on 10,000 generated stories against
// cat reading the same files, yarnloom-check --lint on them against the checker without it, and
// yarnloom-check --spell with a million personal words against an empty list. Time is wall time
// from start to exit; memory is the peak resident size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "table_reporter.h"

namespace fs = std::filesystem;

namespace {

struct ProcessRun {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs program with args in folder, its output thrown away; preload, when given, is the library
// the program is started with (LD_PRELOAD).
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& folder, const std::string& preload = {}) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& each : args) {
        argv.push_back(const_cast<char*>(each.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "w", stdout) ||
            (!preload.empty() && setenv("LD_PRELOAD", preload.c_str(), 1) != 0)) {
            _exit(127);
        }
        if (!preload.empty()) {
            // Should the library never end it (a Qt that no longer calls its hook), the program
            // is ended after a minute and the run fails, rather than waiting for ever.
            alarm(60);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        throw std::runtime_error(program + " did not run");
    }
    return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Runs both programs alternately, as measurePair does, and adds their peak memory.
void measureProcesses(benchmark::State& state, const std::string& subject,
                      const std::vector<std::string>& subjectArgs, const std::string& reference,
                      const std::vector<std::string>& referenceArgs, const fs::path& folder,
                      const std::string& preload = {}) {
    double subjectPeak = 0;
    double referencePeak = 0;
    yarnloom::bench::measurePair(
        state,
        [&] {
            subjectPeak =
                std::max(subjectPeak, runProcess(subject, subjectArgs, folder, preload).peakMiB);
        },
        [&] {
            referencePeak = std::max(referencePeak,
                                     runProcess(reference, referenceArgs, folder, preload).peakMiB);
        });
    state.counters["MiB"] = subjectPeak;
    state.counters["ref_MiB"] = referencePeak;
}

// The folder the generated files go into, removed at the end of the run.
struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("yarnloom-bench-" + std::to_string(getpid()));
    Scratch() { fs::create_directories(folder); }
    ~Scratch() { fs::remove_all(folder); }
};
Scratch* scratchFolder = nullptr;

fs::path scratch() {
    return scratchFolder->folder;
}

// 10,000 (or count) stories spread over the four theme folders: the worked example's text under
// names made of varying codes and titles.
fs::path generatedStories(int count = 10000) {
    const fs::path game = scratch() / ("stories-" + std::to_string(count));
    if (fs::exists(game)) {
        return game;
    }
    std::ifstream in(std::string(YARNLOOM_EXAMPLES) + "/GMSOOFMNLost Ball.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    const char* themes[] = {"Standard", "Firaxis", "More Stories", "The Sims"};
    const char* codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT", "LMSAYFMN"};
    for (const char* theme : themes) {
        fs::create_directories(game / "Themes" / theme);
    }
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(codes[i % 5]) + "Story " + std::to_string(i) +
                                 std::string(static_cast<std::size_t>(i % 13), 'x') + ".txt";
        std::ofstream(game / "Themes" / themes[i % 4] / name, std::ios::binary) << bytes;
    }
    return game;
}

#ifdef YARNLOOM_GUI_BENCH
// A home folder as the installed editor has one: Art beside it, no dir.dat yet.
fs::path editorHome() {
    const fs::path home = scratch() / "home";
    if (!fs::exists(home)) {
        fs::create_directories(home);
        fs::copy(YARNLOOM_ART, home / "Art");
    }
    return home;
}

void BM_StartUpToFirstPaint(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool text = state.range(0) != 0;
    state.SetLabel(std::string("the editor from start to its first painted window (offscreen);") +
                   (text ? "a bare Qt window with one GIF label and one line of text in the "
                           "editor's font"
                         : "a bare Qt window 549x550 with one GIF label"));
    std::vector<std::string> args;
    if (text) {
        args.emplace_back("--text");
    }
    measureProcesses(state, YARNLOOM_EDITOR_START, {}, YARNLOOM_BARE_WINDOW, args, editorHome());
}
BENCHMARK(BM_StartUpToFirstPaint)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

#ifdef YARNLOOM_SHIPPED_BENCH
// The shipped editor, src/app/yarnloom as a build folder holds it, against that build's bare
// window, both ended at their first paint by the same preloaded library (first_paint_hook.cpp):
// the start-up a user waits for, with nothing of the program changed.
// On the offscreen platform, or (platform "xcb") on the X server of $DISPLAY.
void BM_ShippedStartUpToFirstPaint(benchmark::State& state, const std::string& buildType,
                                   const fs::path& build, const std::string& platform) {
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    state.SetLabel("the shipped editor (" + buildType +
                   ") from start to its first painted window, ended by a preloaded library (" +
                   (platform == "xcb" ? "X11, Xvfb" : platform) +
                   ");the same build's bare Qt window with one GIF label, the same library");
    measureProcesses(state, (build / "src/app/yarnloom").string(), {},
                     (build / "bench/bare_window").string(), {"--stay"}, editorHome(),
                     (build / "bench/libfirst_paint_hook.so").string());
}

// This build, and the builds YARNLOOM_SHIPPED_BUILDS names ("Type=folder", separated by ';');
// offscreen, and under X11 too when YARNLOOM_BENCH_X11 is set (tools/bench.sh runs this program
// again inside Xvfb for those rows alone).
void registerShippedStartUps() {
    std::vector<std::pair<std::string, fs::path>> builds{
        {YARNLOOM_BUILD_TYPE, YARNLOOM_BUILD_FOLDER}};
    if (const char* more = std::getenv("YARNLOOM_SHIPPED_BUILDS"); more != nullptr) {
        std::stringstream list(more);
        std::string each;
        while (std::getline(list, each, ';')) {
            const auto equals = each.find('=');
            if (equals != std::string::npos) {
                builds.emplace_back(each.substr(0, equals), each.substr(equals + 1));
            }
        }
    }
    std::vector<std::string> platforms{"offscreen"};
    if (std::getenv("YARNLOOM_BENCH_X11") != nullptr) {
        platforms.emplace_back("xcb");
    }
    for (const std::string& platform : platforms) {
        for (const auto& [type, folder] : builds) {
            benchmark::RegisterBenchmark(
                ("BM_ShippedStartUpToFirstPaint/" + type + (platform == "xcb" ? "/X11" : ""))
                    .c_str(),
                BM_ShippedStartUpToFirstPaint, type, folder, platform)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(40);
        }
    }
}
#endif
#endif

// The reference is cat given every story file, as a user would read the same bytes.
void BM_CheckStories(benchmark::State& state) {
    const bool json = state.range(0) != 0;
    const fs::path game = generatedStories();
    const fs::path themes = game / "Themes";
    state.SetLabel(std::string("yarnloom-check") + (json ? " --json" : "") +
                   " on 10,000 stories;cat of the same files");
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(themes)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> args;
    if (json) {
        args.emplace_back("--json");
    }
    args.push_back(themes.string());
    measureProcesses(state, YARNLOOM_CHECK, args, "/bin/cat", files, game);
}
// Registered after the shipped editor's builds, which are known only at run time, so that the
// start-up rows stay together.
void registerCheckStories() {
    benchmark::RegisterBenchmark("BM_CheckStories", BM_CheckStories)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
}

// The lint on the same stories, against the checker without it: what --lint adds.
void BM_CheckStoriesLint(benchmark::State& state) {
    const bool json = state.range(0) != 0;
    const fs::path game = generatedStories();
    const std::string themes = (game / "Themes").string();
    const std::string format = json ? " --json" : "";
    state.SetLabel("yarnloom-check --lint" + format + " on 10,000 stories;yarnloom-check" + format +
                   " without --lint");
    std::vector<std::string> plain;
    if (json) {
        plain.emplace_back("--json");
    }
    std::vector<std::string> lint = plain;
    lint.insert(lint.begin(), "--lint");
    plain.push_back(themes);
    lint.push_back(themes);
    measureProcesses(state, YARNLOOM_CHECK, lint, YARNLOOM_CHECK, plain, game);
}
BENCHMARK(BM_CheckStoriesLint)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// What --lint holds per story: the peak memory of the lint beyond the checker without it, over
// 100,000 stories, a story at a time, against the target of 0.25 KiB; and its time at that size.
void BM_CheckStoriesLintAtScale(benchmark::State& state) {
    const fs::path game = generatedStories(100000);
    const std::string themes = (game / "Themes").string();
    state.SetLabel("yarnloom-check --lint on 100,000 stories;yarnloom-check without --lint");
    measureProcesses(state, YARNLOOM_CHECK, {"--lint", themes}, YARNLOOM_CHECK, {themes}, game);
}
BENCHMARK(BM_CheckStoriesLintAtScale)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_CheckStoriesLintMemory(benchmark::State& state) {
    const fs::path game = generatedStories(100000);
    const std::string themes = (game / "Themes").string();
    state.SetLabel("yarnloom-check --lint on 100,000 stories, peak memory a story above the "
                   "checker without it;the target");
    std::vector<double> perStory;
    for (auto _ : state) {
        const ProcessRun lint = runProcess(YARNLOOM_CHECK, {"--lint", themes}, game);
        const ProcessRun plain = runProcess(YARNLOOM_CHECK, {themes}, game);
        perStory.push_back((lint.peakMiB - plain.peakMiB) * 1024.0 / 100000.0);
        state.SetIterationTime(lint.seconds);
    }
    std::sort(perStory.begin(), perStory.end());
    const double median = perStory.empty() ? 0 : perStory[perStory.size() / 2];
    state.counters["KiB"] = median;
    state.counters["ref_KiB"] = 0.25;
    state.counters["ratio"] = median / 0.25;
}
BENCHMARK(BM_CheckStoriesLintMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef YARNLOOM_CHECK_SPELL
// A personal word list of a million different words, one a line, as the editor writes it.
fs::path millionWordList() {
    const fs::path list = scratch() / "words-1000000.txt";
    if (!fs::exists(list)) {
        std::ofstream out(list, std::ios::binary);
        for (long i = 0; i < 1'000'000; ++i) {
            std::string word = "w";
            for (long n = i + 26 * 26 * 26 * 26; n > 0; n /= 26) {
                word += static_cast<char>('a' + n % 26);
            }
            out << word << "\r\n";
        }
    }
    return list;
}

// The word list is read whole before the first story is checked; the reference reads an empty one.
void BM_CheckSpellingWithAMillionPersonalWords(benchmark::State& state) {
    state.SetLabel("yarnloom-check --spell with a personal word list of 1,000,000 words, one "
                   "story;the same with an empty word list");
    const fs::path empty = scratch() / "words-empty.txt";
    std::ofstream(empty, std::ios::binary).flush();
    const std::string story = std::string(YARNLOOM_EXAMPLES) + "/GMSOOFMNLost Ball.txt";
    measureProcesses(state, YARNLOOM_CHECK,
                     {"--spell", "--words", millionWordList().string(), story}, YARNLOOM_CHECK,
                     {"--spell", "--words", empty.string(), story}, scratch());
}
BENCHMARK(BM_CheckSpellingWithAMillionPersonalWords)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
#endif

} // namespace

int main(int argc, char** argv) {
    Scratch made;
    scratchFolder = &made;
#ifdef YARNLOOM_SHIPPED_BENCH
    registerShippedStartUps();
#endif
    registerCheckStories();
    return yarnloom::bench::runBenchmarks(argc, argv);
}
