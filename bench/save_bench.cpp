// A story saved into four theme folders that already hold 25,000 files each, beside the bare
// safe write of the same bytes into four empty folders: a temporary file, the write, fsync, the
// rename over the target and an fsync of the folder. The save should cost what the write costs,
// however full the folder.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "story/files.h"
#include "table_reporter.h"

namespace fs = std::filesystem;

namespace {

const char* const Themes[] = {"Standard", "Firaxis", "More Stories", "The Sims"};
constexpr int FilesPerFolder = 25000;

struct Folders {
    fs::path root;
    std::vector<fs::path> full;
    std::vector<fs::path> empty;
    std::vector<std::string> lines;

    Folders() {
        char pattern[] = "/tmp/yarnloom-save-bench-XXXXXX";
        root = mkdtemp(pattern);
        for (const char* theme : Themes) {
            full.push_back(root / "full" / theme);
            empty.push_back(root / "empty" / theme);
            fs::create_directories(full.back());
            fs::create_directories(empty.back());
            for (int i = 0; i < FilesPerFolder; ++i) {
                std::ofstream(full.back() / ("GMSOOFMNStory " + std::to_string(i) + ".txt"))
                    << "A story\r\n";
            }
        }
        std::ifstream in(fs::path(YARNLOOM_EXAMPLES) / "GMSOOFMNLost Ball.txt", std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void save(const std::vector<fs::path>& folders, const std::vector<std::string>& lines) {
    for (const fs::path& folder : folders) {
        yarnloom::SaveFile file(folder.string() + "/", "GMSOOFMNLost Ball.txt",
                                yarnloom::FileEncoding::Cp1252);
        for (const std::string& line : lines) {
            file.writeLine(line);
        }
        file.commit();
    }
}

// What any careful program does to replace a file, with the bytes the save writes.
void bareSafeWrite(const std::vector<fs::path>& folders, const std::string& bytes) {
    for (const fs::path& folder : folders) {
        const std::string temporary = (folder / ".bare.tmp").string();
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0 || write(file, bytes.data(), bytes.size()) < 0 || fsync(file) != 0 ||
            close(file) != 0 ||
            rename(temporary.c_str(), (folder / "GMSOOFMNLost Ball.txt").c_str()) != 0) {
            std::abort();
        }
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || fsync(dir) != 0 || close(dir) != 0) {
            std::abort();
        }
    }
}

void BM_SaveIntoFullFolders(benchmark::State& state) {
    static Folders folders;
    state.SetLabel("a story saved into four theme folders of 25,000 files each;the bare safe write "
                   "(temporary file, write, fsync, rename, fsync of the folder) into four empty "
                   "folders");
    std::string bytes;
    for (const std::string& line : folders.lines) {
        bytes += line + "\r\n";
    }
    // The first save of a run sweeps each folder once for stale temporary files; the rows are the
    // saves after it, as a writer saves again and again.
    save(folders.full, folders.lines);
    yarnloom::bench::measurePair(
        state, [&] { save(folders.full, folders.lines); },
        [&] { bareSafeWrite(folders.empty, bytes); });
}
BENCHMARK(BM_SaveIntoFullFolders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

} // namespace

int main(int argc, char** argv) {
    return yarnloom::bench::runBenchmarks(argc, argv);
}
