// Bounded reading: checking a 2 GiB sparse file that is named like a story, and opening it in the
// editor's way, in time and in peak memory. A file read whole once took 6.3 GB; the reader stops
// after its first mebibyte with "line too long".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "check/checker.h"
#include "story/line_reader.h"
#include "story/open_story_file.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// A sparse 2 GiB file of zero bytes, made once and removed at the end of the run.
class HugeFile {
public:
    HugeFile() {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("yarnloom-bench-" + std::to_string(seed()));
        fs::create_directories(folder_);
        path_ = (folder_ / "GMSOOFMNHuge.txt").string();
        std::ofstream(path_, std::ios::binary).flush();
        fs::resize_file(path_, std::uintmax_t{2} << 30);
    }
    ~HugeFile() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    fs::path folder_;
    std::string path_;
};

const HugeFile& hugeFile() {
    static const HugeFile file;
    return file;
}

void BM_CheckHugeSparseFile(benchmark::State& state) {
    const std::string& path = hugeFile().path();
    for (auto _ : state) {
        const yarnloom::CheckResult result = yarnloom::checkStoryFile(path);
        if (result.failure != yarnloom::CheckFailure::LineTooLong) {
            state.SkipWithError("no line too long");
        }
        benchmark::DoNotOptimize(result.line);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(yarnloom::MaxLineBytes));
}
BENCHMARK(BM_CheckHugeSparseFile)->Unit(benchmark::kMillisecond);

void BM_OpenHugeSparseFile(benchmark::State& state) {
    const std::string& path = hugeFile().path();
    for (auto _ : state) {
        try {
            yarnloom::OpenStoryFile(path);
            state.SkipWithError("opened");
        } catch (const yarnloom::OpenStoryError& error) {
            benchmark::DoNotOptimize(error.lineNumber());
        }
    }
}
BENCHMARK(BM_OpenHugeSparseFile)->Unit(benchmark::kMillisecond);

#if defined(__unix__)
// The whole yarnloom-check process on the file: wall time per run, and its peak memory as the
// counter PeakRSS_MiB (the whole program, libraries included).
void BM_CheckProgramOnHugeSparseFile(benchmark::State& state) {
    const std::string& path = hugeFile().path();
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::execl(YARNLOOM_CHECK_PROGRAM, YARNLOOM_CHECK_PROGRAM, "--json", path.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError("yarnloom-check did not report one failed file");
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["PeakRSS_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_CheckProgramOnHugeSparseFile)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
