// Speed of spell checking: loading a dictionary (and the memory it takes), loading a personal word
// list, checking a whole box, re-checking a box while one character is typed, suggestions, and
// drafts.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "spell/dictionaries.h"
#include "spell/spell_checker.h"
#include "spell/word_list.h"
#include "story/draft.h"

namespace {

// A long story line: twenty words, one of them misspelled.
const std::string Line =
    "Cheer up, it was only a double bogey on the fairway, and you still made birdie on the "
    "sixth hole, so the fariway gods are kind.";

std::string dictionaryPath() {
    return yarnloom::FindDictionary("en_US");
}

// The process's resident memory in KiB, from /proc on Linux; 0 elsewhere.
double residentKiB() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(status >> pages >> resident)) {
        return 0;
    }
    return static_cast<double>(resident) * 4.0;
}

// The memory counter is what the first load adds to the process; later loads reuse the memory
// the earlier ones gave back, so each dictionary's figure wants a run of its own
// (--benchmark_filter=BM_LoadDictionary/en_GB).
void BM_LoadDictionary(benchmark::State& state, const char* name) {
    const std::string path = yarnloom::FindDictionary(name);
    double added = -1;
    for (auto _ : state) {
        const double before = residentKiB();
        yarnloom::SpellChecker checker;
        checker.loadDictionary(path);
        if (added < 0) {
            added = residentKiB() - before;
        }
        benchmark::DoNotOptimize(checker.hasDictionary());
    }
    state.counters["first_load_resident_KiB"] = added;
}
BENCHMARK_CAPTURE(BM_LoadDictionary, en_US, "en_US")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadDictionary, en_GB, "en_GB")->Unit(benchmark::kMillisecond)->Iterations(3);

// A word list of count different words made of letters only ("wbaaa", "wbaab", ...), one a line,
// in a file of its own that is removed at the end of the run.
class WordListFile {
public:
    explicit WordListFile(long count)
        : path_(std::filesystem::temp_directory_path() /
                ("yarnloom-bench-words-" + std::to_string(getpid()) + "-" + std::to_string(count) +
                 ".txt")) {
        std::ofstream out(path_, std::ios::binary);
        for (long i = 0; i < count; ++i) {
            std::string word = "w";
            for (long n = i + 26 * 26 * 26 * 26; n > 0; n /= 26) {
                word += static_cast<char>('a' + n % 26);
            }
            out << word << "\r\n";
        }
    }
    ~WordListFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    WordListFile(const WordListFile&) = delete;
    WordListFile& operator=(const WordListFile&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// What yarnloom-check does with --words before it checks a story, and what the editor's loading
// thread does: the list read from its file and handed to a checker.
void BM_LoadWordList(benchmark::State& state) {
    const WordListFile list(state.range(0));
    for (auto _ : state) {
        yarnloom::SpellChecker checker;
        checker.setPersonalWords(yarnloom::ReadWordList(list.path()));
        benchmark::DoNotOptimize(checker.isCorrect("wbaaa"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadWordList)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

class Loaded : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!checker.hasDictionary()) {
            checker.loadDictionary(dictionaryPath());
        }
    }
    yarnloom::SpellChecker checker;
};

// What a box costs when its text is put in at once (a part shown, a story opened).
BENCHMARK_F(Loaded, BM_CheckWholeBox)(benchmark::State& state) {
    for (auto _ : state) {
        yarnloom::LineSpelling line;
        benchmark::DoNotOptimize(line.update(checker, Line).size());
    }
}

// What one typed character costs: only the word being typed is looked up again. The counter is
// the lookups per update, typing the character and taking it back by turns.
BENCHMARK_F(Loaded, BM_RecheckAfterTypingOneCharacter)(benchmark::State& state) {
    yarnloom::LineSpelling line;
    line.update(checker, Line);
    const std::string typed = Line + " f";
    bool longer = false;
    double lookups = 0;
    for (auto _ : state) {
        longer = !longer;
        benchmark::DoNotOptimize(line.update(checker, longer ? typed : Line).size());
        lookups += static_cast<double>(line.lookups());
    }
    state.counters["lookups"] = benchmark::Counter(lookups, benchmark::Counter::kAvgIterations);
}

BENCHMARK_F(Loaded, BM_FiveSuggestions)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(checker.suggest("fariway", 5).size());
    }
}

void BM_DraftTextRoundTrip(benchmark::State& state) {
    yarnloom::Draft draft;
    for (int part = 1; part <= yarnloom::PartCount; ++part) {
        for (int line = 1; line <= yarnloom::LinesPerPart; ++line) {
            draft.grid(part, line) = Line;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(yarnloom::ParseDraft(yarnloom::DraftText(draft)).part);
    }
}
BENCHMARK(BM_DraftTextRoundTrip);

} // namespace

BENCHMARK_MAIN();
