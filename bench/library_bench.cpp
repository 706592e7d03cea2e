// The story library: reading game folders of 10,000 and 100,000 generated stories into the
// window, beside cat reading the same files and four cats at once; the memory 100,000 stories take;
// and one keystroke of the search on 100,000 rows, beside the 16 ms of one frame. In-process, on
// the offscreen platform, the window shown.

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef YARNLOOM_PACKS
#include "pack/pack_install.h"
#include "pack/pack_writer.h"
#include "ui/library/pack_preview.h"
#endif
#include "first_paint.h"
#include "platform/widgets/message_box.h"
#include "settings/settings.h"
#include "story/open_story_file.h"
#include "table_reporter.h"
#include "ui/library/story_library.h"

namespace fs = std::filesystem;

namespace {

// Each name must exist under YARNLOOM_EXAMPLES, since bytesOf turns a missing file into an empty
// text instead of an error.
const char* const Examples[] = {"GMSOOFMNLost Ball.txt", "CFDPYMWGDouble Bogey Blues.txt",
                                "MxxLxFSBThe Missing Putter.txt", "RSNSSOxTFog on the Fairway.txt"};
// Indexed with a literal i % 5 below, so the modulus and this list's length must change together;
// the same holds for Themes and i % 4.
const char* const Codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT", "LMSAYFMN"};
const char* const Themes[] = {"Standard", "Firaxis", "More Stories", "The Sims"};

// Binary mode keeps line endings as they are on disk, so the generated copies match the examples
// byte for byte.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stories spread over the four theme folders, as process_bench makes them: the examples' texts
// under names of varying codes and titles.
struct GeneratedGame {
    // Owns the folder on disk and removes it when destroyed, so the paths in game and files are
    // good only while this object lives.
    QTemporaryDir dir;
    fs::path game;
    std::vector<std::string> files;

    explicit GeneratedGame(int count) {
        game = fs::path(dir.path().toStdString()) / "SimGolf";
        for (const char* theme : Themes) {
            fs::create_directories(game / "Themes" / theme);
        }
        std::vector<std::string> texts;
        for (const char* example : Examples) {
            texts.push_back(bytesOf(fs::path(YARNLOOM_EXAMPLES) / example));
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(Codes[i % 5]) + "Story " + std::to_string(i) +
                                     std::string(static_cast<std::size_t>(i % 13), 'x') + ".txt";
            const fs::path file = game / "Themes" / Themes[i % 4] / name;
            std::ofstream(file, std::ios::binary)
                << texts[static_cast<std::size_t>(i) % texts.size()];
            files.push_back(file.string());
        }
        std::sort(files.begin(), files.end());
    }
};

const GeneratedGame& generatedGame(int count) {
    if (count == 10000) {
        static const GeneratedGame ten(10000);
        return ten;
    }
    static const GeneratedGame hundred(100000);
    return hundred;
}

// cat given every step-th file from first on, its output thrown away. A command line holds a
// few hundred thousand bytes at most, so the files go to as few cats one after another as hold
// them: at 100,000 stories that is a handful of starts, well under 1 % of the time.
void catShare(const std::vector<std::string>& files, std::size_t first, std::size_t step) {
    constexpr std::size_t MostArgumentBytes = 256 * 1024;
    static char cat[] = "/bin/cat";
    for (std::size_t i = first; i < files.size();) {
        std::vector<char*> argv{cat};
        for (std::size_t bytes = 0; i < files.size() && bytes < MostArgumentBytes; i += step) {
            argv.push_back(const_cast<char*>(files[i].c_str()));
            bytes += files[i].size() + 1 + sizeof(char*);
        }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout)) {
                _exit(127);
            }
            execv(cat, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "cat failed\n");
            std::abort();
        }
    }
}

// cats given every story file between them, each a share, at once.
void catFiles(const std::vector<std::string>& files, std::size_t cats = 1) {
    std::vector<std::thread> started;
    for (std::size_t n = 0; n < cats; ++n) {
        started.emplace_back([&files, n, cats] { catShare(files, n, cats); });
    }
    for (std::thread& each : started) {
        each.join();
    }
}

// Turns the event loop by hand, as no exec() is running here. The last pass handles what is still
// queued once reading() turns false.
void waitForReading(const yarnloom::StoryLibrary& library) {
    while (library.reading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::processEvents();
}

std::string thousands(int count) {
    return count == 10000 ? "10,000" : "100,000";
}

// Reading count stories, against one cat of the same files or (cats 4) four cats at once, a
// quarter of the files each.
void BM_IndexStories(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto cats = static_cast<std::size_t>(state.range(1));
    const GeneratedGame& generated = generatedGame(count);
    state.SetLabel("the Story Library reading " + thousands(count) +
                   " stories, to its last row shown;" +
                   (cats == 1 ? std::string("cat of the same files")
                              : "four cats at once, a quarter of the files each"));
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.show();
    const std::string game = generated.game.string() + "/";
    yarnloom::bench::measurePair(
        state,
        [&] {
            // A folder shown before is read again only where it changed: another folder first.
            library.setGameFolder("", '/');
            waitForReading(library);
            library.setGameFolder(game, '/');
            waitForReading(library);
            if (library.stories().rowCount() != count) {
                state.SkipWithError("not every story was read");
            }
        },
        [&] { catFiles(generated.files, cats); });
}
BENCHMARK(BM_IndexStories)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// How the reading grows: 100,000 stories against 10,000, read in turns, against the 11 times
// that would be near linear.
void BM_ReadingGrowth(benchmark::State& state) {
    const GeneratedGame& ten = generatedGame(10000);
    const GeneratedGame& hundred = generatedGame(100000);
    state.SetLabel("the Story Library reading 100,000 stories;reading 10,000 (ratio target 11x)");
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.show();
    const auto read = [&](const GeneratedGame& game) {
        library.setGameFolder("", '/');
        waitForReading(library);
        library.setGameFolder(game.game.string() + "/", '/');
        waitForReading(library);
    };
    yarnloom::bench::measurePair(
        state, [&] { read(hundred); }, [&] { read(ten); });
}
BENCHMARK(BM_ReadingGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The process's resident memory once freed memory has gone back to the system.
double residentKiB() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// What 100,000 stories cost the library in memory once read, beyond its window without them:
// resident memory, measured after freed memory has gone back to the system, against the target
// of 1 KiB a story.
void BM_LibraryMemory(benchmark::State& state) {
    const GeneratedGame& generated = generatedGame(100000);
    state.SetLabel("the Story Library holding 100,000 stories, memory a story above the window "
                   "without them;the target");
    std::vector<double> perStory;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            yarnloom::QtMessageBoxes messages;
            yarnloom::StoryLibrary library(messages);
            library.show();
            library.setGameFolder("", '/');
            waitForReading(library);
            const double empty = residentKiB();
            library.setGameFolder(generated.game.string() + "/", '/');
            waitForReading(library);
            perStory.push_back((residentKiB() - empty) / 100000.0);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(perStory.begin(), perStory.end());
    const double median = perStory.empty() ? 0 : perStory[perStory.size() / 2];
    state.counters["KiB"] = median;
    state.counters["ref_KiB"] = 1.0;
    state.counters["ratio"] = median;
}
BENCHMARK(BM_LibraryMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 rows made from the examples in memory, titled apart.
std::vector<yarnloom::LibraryRow> madeRows() {
    std::vector<yarnloom::StorySummary> bases;
    std::vector<yarnloom::Story> stories;
    for (const char* example : Examples) {
        const std::string path = std::string(YARNLOOM_EXAMPLES) + "/" + example;
        bases.push_back(yarnloom::summarizeStoryFile(path));
        stories.push_back(yarnloom::OpenStoryFile(path).story);
    }
    std::vector<yarnloom::LibraryRow> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        yarnloom::LibraryRow row;
        const std::size_t which = static_cast<std::size_t>(i) % bases.size();
        yarnloom::Story story = stories[which];
        story.StoryTitle += " " + std::to_string(i);
        // Appended, not added: GCC 12 takes the sum for an overlapping copy in a release build.
        row.fileName = Codes[i % 5];
        row.fileName += story.StoryTitle;
        row.fileName += ".txt";
        row.copies.inTheme[static_cast<std::size_t>(i % 4)] = yarnloom::StoryFileStamp{};
        row.summary = bases[which];
        row.summary.title = story.StoryTitle;
        row.summary.search = yarnloom::SearchText(story);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A word typed key by key and taken back through search: the slowest keystroke of each round,
// from the text set to the table updated and painted, against one frame's 16 ms.
template <class Search> void timeKeystrokes(benchmark::State& state, Search&& search) {
    const QString word = QStringLiteral("putter");
    std::vector<QString> steps;
    for (int n = 1; n <= word.size(); ++n) {
        steps.push_back(word.left(n));
    }
    for (int n = word.size() - 1; n >= 0; --n) {
        steps.push_back(word.left(n));
    }
    std::vector<double> slowest;
    for (auto _ : state) {
        double worst = 0;
        for (const QString& text : steps) {
            const auto start = std::chrono::steady_clock::now();
            search(text);
            QCoreApplication::processEvents();
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(worst);
        slowest.push_back(worst);
    }
    std::sort(slowest.begin(), slowest.end());
    const double median = slowest.empty() ? 0 : slowest[slowest.size() / 2];
    state.counters["ms"] = median * 1000;
    state.counters["ref_ms"] = 16.0;
    state.counters["ratio"] = median * 1000 / 16.0;
}

// One keystroke of the library's search on 100,000 rows, the window as it is.
void BM_SearchKeystroke(benchmark::State& state) {
    state.SetLabel("one keystroke of the library's search on 100,000 stories, the slowest of "
                   "typing a word and taking it back;one frame's budget");
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.resize(1040, 680);
    library.show();
    library.stories().put(madeRows());
    QCoreApplication::processEvents();
    auto* search = library.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    timeKeystrokes(state, [&](const QString& text) { search->setText(text); });
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The way the library does not sort, measured to know what it would cost: the model left in the
// order the rows came, and Qt's QSortFilterProxyModel sorting the rows it lets through by title
// (in any letter case, as plain bytes, the cheapest comparison it could be given), filtering as
// the library's own filter does.
class SortingFilter : public QSortFilterProxyModel {
public:
    explicit SortingFilter(yarnloom::StoryTableModel& stories) : stories_(stories) {
        any_.fill(-1);
        setSourceModel(&stories);
    }
    void setSearch(const QString& text) {
        yarnloom::SearchQuery query(text.toStdString());
        narrows_ = query.narrows(query_);
        query_ = std::move(query);
        ++generation_;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return stories_.accepts(row, any_, query_, generation_, narrows_);
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        const std::string_view x = stories_.row(a.row()).title;
        const std::string_view y = stories_.row(b.row()).title;
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [&](char p, char q) { return lower(p) < lower(q); });
    }

private:
    yarnloom::StoryTableModel& stories_;
    std::array<int, yarnloom::AttributeCount> any_{};
    yarnloom::SearchQuery query_;
    std::uint32_t generation_ = 1;
    bool narrows_ = false;
};

void BM_SearchKeystrokeProxySorting(benchmark::State& state) {
    state.SetLabel("the same keystroke with Qt's QSortFilterProxyModel sorting the rows by title "
                   "instead of the model;one frame's budget");
    yarnloom::StoryTableModel stories;
    stories.put(madeRows());
    SortingFilter filter(stories);
    QTableView view;
    view.setModel(&filter);
    view.setSortingEnabled(true);
    view.sortByColumn(yarnloom::StoryTableModel::TitleColumn, Qt::AscendingOrder);
    view.resize(1040, 680);
    view.show();
    QCoreApplication::processEvents();
    timeKeystrokes(state, [&](const QString& text) { filter.setSearch(text); });
}
BENCHMARK(BM_SearchKeystrokeProxySorting)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A time against a target rather than a reference run: the medians in milliseconds, the ratio to
// the target.
void reportAgainstTarget(benchmark::State& state, std::vector<double> seconds, double targetMs) {
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1000;
    state.counters["ms"] = median;
    state.counters["ref_ms"] = targetMs;
    state.counters["ratio"] = median / targetMs;
}

// A story of the 100,000 rewritten in place by another program (no rename, no new name): the time
// until its row shows the new title, against the 2 s the library may take.
void BM_LibrarySeesAWriteInPlace(benchmark::State& state) {
    const GeneratedGame& generated = generatedGame(100000);
    state.SetLabel("the Story Library on 100,000 stories: a story rewritten in place by another "
                   "program, until its row shows the new title;the target");
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.show();
    library.setGameFolder(generated.game.string() + "/", '/');
    waitForReading(library);
    const std::string text = bytesOf(fs::path(YARNLOOM_EXAMPLES) / Examples[0]);
    std::vector<double> seconds;
    int round = 0;
    for (auto _ : state) {
        const std::string& file =
            generated.files[static_cast<std::size_t>(round) * 7919 % generated.files.size()];
        const std::string title = "Rewritten " + std::to_string(++round);
        std::string rewritten = text;
        rewritten.replace(1, rewritten.find("\r\n") - 1, title);
        const std::string name = fs::path(file).filename().string();
        const auto start = std::chrono::steady_clock::now();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << rewritten;
        const auto shown = [&] {
            const int row = library.stories().rowOf(name);
            return row >= 0 && library.stories().row(row).title == title;
        };
        while (!shown() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown()) {
            state.SkipWithError("the row never showed the new title");
        }
        waitForReading(library);
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    reportAgainstTarget(state, seconds, 2000);
}
BENCHMARK(BM_LibrarySeesAWriteInPlace)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

#ifdef YARNLOOM_PACKS
// Install Pack's preview of a pack of 10,000 stories over the game folder that holds them all, in
// the window: read, checked, compared with every installed copy, and shown (its table filled and
// painted), against the 1 s it may take.
void BM_PackPreviewWindow(benchmark::State& state) {
    const GeneratedGame& generated = generatedGame(10000);
    state.SetLabel("Install Pack's preview window of a pack of 10,000 stories over a game folder "
                   "holding them all, to its first paint;the target");
    static const QTemporaryDir packs;
    const std::string pack = packs.filePath(QStringLiteral("bench.zip")).toStdString();
    std::vector<yarnloom::PackSource> sources;
    for (const std::string& file : generated.files) {
        const std::string theme = fs::path(file).parent_path().filename().string();
        const int index = static_cast<int>(std::find(std::begin(Themes), std::end(Themes), theme) -
                                           std::begin(Themes));
        sources.push_back({index, file});
    }
    yarnloom::WritePack(pack, {"Bench", "1.0.0", "Pat", "Ten thousand stories.", ""}, sources);
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.show();
    library.setGameFolder(generated.game.string() + "/", '/');
    waitForReading(library);
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<yarnloom::PackPreview> preview = library.previewPack(pack);
        if (!preview || preview->plan().count(yarnloom::PackFileStatus::Identical) != 10000) {
            state.SkipWithError("the preview did not find every story installed");
            break;
        }
        bool painted = false;
        yarnloom::bench::onFirstPaint(*preview, [&painted] { painted = true; });
        preview->show();
        while (!painted) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        preview.reset();
        QCoreApplication::processEvents();
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    reportAgainstTarget(state, seconds, 1000);
}
BENCHMARK(BM_PackPreviewWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return yarnloom::bench::runBenchmarks(argc, argv);
}
