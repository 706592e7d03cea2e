// The story library: reading a game folder of 10,000 generated stories into the window, beside
// cat reading the same files; and one keystroke of the search on 100,000 rows, beside the 16 ms
// of one frame. In-process, on the offscreen platform, the window shown.

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// 10,000 stories spread over the four theme folders, as process_bench makes them: the examples'
// texts under names of varying codes and titles.
struct GeneratedGame {
    // Owns the folder on disk and removes it when destroyed, so the paths in game and files are
    // good only while this object lives.
    QTemporaryDir dir;
    fs::path game;
    std::vector<std::string> files;

    GeneratedGame() {
        game = fs::path(dir.path().toStdString()) / "SimGolf";
        for (const char* theme : Themes) {
            fs::create_directories(game / "Themes" / theme);
        }
        std::vector<std::string> texts;
        for (const char* example : Examples) {
            texts.push_back(bytesOf(fs::path(YARNLOOM_EXAMPLES) / example));
        }
        for (int i = 0; i < 10000; ++i) {
            // The number keeps names unique. For i = 17 this gives "MxxLxFSBStory 17xxxx.txt" (17
            // % 5 = 2, 17 % 13 = 4), placed in Firaxis (17 % 4 = 1) with the second example's
            // text.
            const std::string name = std::string(Codes[i % 5]) + "Story " + std::to_string(i) +
                                     std::string(static_cast<std::size_t>(i % 13), 'x') + ".txt";
            const fs::path file = game / "Themes" / Themes[i % 4] / name;
            // The temporary stream closes at the end of the statement, so each file is complete
            // before anything reads it.
            std::ofstream(file, std::ios::binary)
                << texts[static_cast<std::size_t>(i) % texts.size()];
            files.push_back(file.string());
        }
        std::sort(files.begin(), files.end());
    }
};

// cat given every story file, its output thrown away.
void catFiles(const std::vector<std::string>& files) {
    // Holds pointers into the strings of files, not copies; execv needs the closing null pointer
    // to find the end of the list.
    std::vector<char*> argv;
    static char cat[] = "/bin/cat";
    argv.push_back(cat);
    for (const std::string& each : files) {
        argv.push_back(const_cast<char*>(each.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) {
            // _exit and not exit: exit would run the static destructors in the child too, among
            // them the one that deletes the generated stories.
            _exit(127);
        }
        execv(cat, argv.data());
        _exit(127);
    }
    int status = 0;
    // Blocks until cat has ended, so the reference step covers the whole read and leaves no zombie
    // process behind.
    waitpid(pid, &status, 0);
}

// Turns the event loop by hand, as no exec() is running here. The last pass handles what is still
// queued once reading() turns false.
void waitForReading(const yarnloom::StoryLibrary& library) {
    while (library.reading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::processEvents();
}

void BM_IndexStories(benchmark::State& state) {
    // Built on the first call and kept until the program exits, so the files are written once and
    // outside the measured steps.
    static GeneratedGame generated;
    state.SetLabel("the Story Library reading 10,000 stories, to its last row shown;cat of the "
                   "same files");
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
            // A partial read would look fast, so it is reported as an error and not passed off as
            // a good time.
            if (library.stories().rowCount() != 10000) {
                state.SkipWithError("not every story was read");
            }
        },
        [&] { catFiles(generated.files); });
}
BENCHMARK(BM_IndexStories)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// 100,000 rows made from the examples in memory, titled apart, then a word typed key by key and
// taken back: the slowest keystroke, with the table updated and painted.
void BM_SearchKeystroke(benchmark::State& state) {
    state.SetLabel("one keystroke of the library's search on 100,000 stories, the slowest of "
                   "typing a word and taking it back;one frame's budget");
    // bases and stories run in parallel: index which picks the summary and the story of the same
    // example.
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
        // A copy, because the title is changed for this row only. Row 6 takes example 2, adds " 6"
        // to its title, and gets code 1 and theme 2.
        yarnloom::Story story = stories[which];
        story.StoryTitle += " " + std::to_string(i);
        row.fileName = std::string(Codes[i % 5]) + story.StoryTitle + ".txt";
        row.copies.inTheme[static_cast<std::size_t>(i % 4)] = yarnloom::StoryFileStamp{};
        row.summary = bases[which];
        row.summary.title = story.StoryTitle;
        // Made after the title change, from the story that carries the new title.
        row.summary.search = yarnloom::SearchText(story);
        rows.push_back(std::move(row));
    }
    yarnloom::QtMessageBoxes messages;
    yarnloom::StoryLibrary library(messages);
    library.resize(1040, 680);
    library.show();
    library.stories().put(std::move(rows));
    // Lets the filled table settle first, so that its work is not charged to the first keystroke.
    QCoreApplication::processEvents();
    auto* search = library.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    const QString word = QStringLiteral("putter");
    // Twelve steps: "p" up to "putter", then "putte" down to the empty text, which leaves the
    // search as the next iteration expects it.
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
            search->setText(text);
            // Runs the queued updates and painting inside the timed span, not just the work
            // setText does directly.
            QCoreApplication::processEvents();
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // Manual time is given in seconds; the iteration counts as its slowest keystroke, not the
        // sum of all twelve.
        state.SetIterationTime(worst);
        slowest.push_back(worst);
    }
    std::sort(slowest.begin(), slowest.end());
    // With 20 iterations this is the eleventh of the sorted times; with none it is 0, which avoids
    // reading an empty vector.
    const double median = slowest.empty() ? 0 : slowest[slowest.size() / 2];
    state.counters["ms"] = median * 1000;
    state.counters["ref_ms"] = 16.0;
    // Below 1 the keystroke fits in a frame: a median of 8 ms gives 0.5.
    state.counters["ratio"] = median * 1000 / 16.0;
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return yarnloom::bench::runBenchmarks(argc, argv);
}
