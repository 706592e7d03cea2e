// Replace in Stories on the story core, as the library runs it once its rows are read:
// - the preview over 100,000 stories (every tenth holds the word): each story's search text
//   passes over those that cannot hold it, the others are read and worked out; beside the 2 s a
//   writer waits at most for it;
// - the replace of 10,000 changed files (FileRewrite: each file checked, then the safe write)
//   beside writing the same bytes into the same files with the safe write (SaveFile) alone.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "story/file_copy.h"
#include "story/files.h"
#include "story/story_replace.h"
#include "story/story_search.h"
#include "story/story_summary.h"
#include "table_reporter.h"

namespace fs = std::filesystem;
using namespace yarnloom;

namespace {

const char* const Themes[] = {"Standard", "Firaxis", "More Stories", "The Sims"};

std::string storyBytes(int n, bool withWord) {
    std::string text = " Story number " + std::to_string(n) + "\r\n - Bench\r\n\r\n";
    for (int part = 1; part <= 4; ++part) {
        text += "Part " + std::to_string(part) + " of story " + std::to_string(n) +
                ", on the green.\r\n";
        text += std::string(" Take the ") + (withWord && part == 3 ? "putter" : "driver") +
                " and go.\r\n";
        text += " Wait for the others.\r\n\r\n";
    }
    return text + "*** Made with Kesmor's Yarnloom ***\r\n";
}

// Stories in the four theme folders, made once for the program.
struct Library {
    fs::path root;
    std::vector<ReplaceSource> sources;
    std::vector<SearchText> search;

    explicit Library(int count, int everyNth) {
        char pattern[] = "/tmp/yarnloom-replace-bench-XXXXXX";
        root = mkdtemp(pattern);
        for (const char* theme : Themes) {
            fs::create_directories(root / theme);
        }
        for (int n = 0; n < count; ++n) {
            const std::string folder = (root / Themes[n % 4]).string() + "/";
            const std::string name = "GMSOOFMNStory number " + std::to_string(n) + ".txt";
            std::ofstream(folder + name, std::ios::binary) << storyBytes(n, n % everyNth == 0);
            sources.push_back({folder, name});
            // What the library holds of each row after reading.
            search.push_back(summarizeStoryFile(folder + name).search);
        }
    }
    ~Library() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

std::vector<FileReplace> preview(const Library& library, const std::string& find,
                                 const std::string& replace) {
    const SearchQuery query(find);
    std::vector<ReplaceSource> candidates;
    for (std::size_t i = 0; i < library.sources.size(); ++i) {
        if (library.search[i].contains(query)) {
            candidates.push_back(library.sources[i]);
        }
    }
    std::vector<std::string> unreadable;
    return previewReplaces(candidates, PlainMatcher(find, replace, false, true), unreadable);
}

void BM_PreviewOver100000(benchmark::State& state) {
    state.SetLabel("the preview of a replace over 100,000 stories (10,000 of them changed), after "
                   "the library has read them;the 2 s it may take");
    static const Library library(100'000, 10);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<FileReplace> files = preview(library, "putter", "wedge");
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (files.size() != 10'000) {
            state.SkipWithError("not 10,000 files in the preview");
            return;
        }
        state.SetIterationTime(took);
        times.push_back(took);
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["ms"] = median * 1000;
    state.counters["ref_ms"] = 2000.0;
    state.counters["ratio"] = median * 1000 / 2000.0;
}
BENCHMARK(BM_PreviewOver100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceOf10000(benchmark::State& state) {
    state.SetLabel("the replace of 10,000 changed files, each checked and written;the same bytes "
                   "into the same files with the safe write alone");
    static const Library library(10'000, 1);
    const std::vector<FileReplace> files = preview(library, "putter", "wedge");
    std::vector<std::string> before;
    std::vector<std::string> after;
    for (const FileReplace& file : files) {
        before.push_back(file.bytes);
        after.push_back(file.replacedBytes());
    }
    // Each run flips the files between the stories as read and the changed ones, so both sides
    // write the same number of files of the same sizes from whichever state the other left.
    bool changed = false;
    const auto replace = [&] {
        FileRewrite step = changed ? FileRewrite() : rewriteOf(files);
        if (changed) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                step.add(files[i].folder, files[i].name, after[i], before[i]);
            }
        }
        if (step.apply().changed.size() != files.size()) {
            std::abort();
        }
        changed = !changed;
    };
    const auto safeWriteAlone = [&] {
        for (std::size_t i = 0; i < files.size(); ++i) {
            SaveFile file(files[i].folder, files[i].name, FileEncoding::Cp1252);
            file.writeBytes(changed ? before[i] : after[i]);
            file.commit();
        }
        changed = !changed;
    };
    yarnloom::bench::measurePair(
        state, [&] { replace(); }, [&] { safeWriteAlone(); });
}
BENCHMARK(BM_ReplaceOf10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    return yarnloom::bench::runBenchmarks(argc, argv);
}
