// Story packs: installing a pack of 10,000 stories into a game folder with empty theme folders or
// with 100,000 stories in them, by the core (as yarnloom-pack does) and through the library's undo
// history (as the library's Install does), beside bsdtar unpacking the same pack into the same
// folders, with the peak memory of each; and the preview of such a pack (read, checked and
// compared with a full game folder), beside bsdtar reading the whole pack. (A pack of 100,000
// stories is over the 64 MiB a pack may unpack to, whatever the stories.)

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_install.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "pack/sha256.h"
#include "story/file_rewrite.h"
#include "table_reporter.h"

namespace fs = std::filesystem;

namespace {

const char* const Examples[] = {"GMSOOFMNLost Ball.txt", "CFDPYMWGDouble Bogey Blues.txt",
                                "MxxLxFSBThe Missing Putter.txt", "RSNSSOxTFog on the Fairway.txt"};
const char* const Codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT", "LMSAYFMN"};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A pack of count stories over the four themes, the examples' texts under varied names.
struct GeneratedPack {
    fs::path root;
    std::string pack;

    explicit GeneratedPack(int count) {
        std::random_device seed;
        root = fs::temp_directory_path() / ("yarnloom-pack-bench-" + std::to_string(seed()));
        fs::create_directories(root);
        std::vector<std::string> texts;
        for (const char* example : Examples) {
            texts.push_back(bytesOf(fs::path(YARNLOOM_EXAMPLES) / example));
        }
        yarnloom::PackManifest manifest;
        manifest.info = {"Bench", "1.0.0", "Pat", "Many stories.", ""};
        std::vector<yarnloom::PackArchiveFile> files;
        for (int i = 0; i < count; ++i) {
            const std::string name =
                std::string(Codes[i % 5]) + "Story " + std::to_string(i) + ".txt";
            const std::string& text = texts[static_cast<std::size_t>(i) % texts.size()];
            const std::string path = yarnloom::packStoryPath(i % 4, name);
            manifest.files.push_back({path, text.size(), yarnloom::sha256Hex(text)});
            files.push_back({path, text});
        }
        pack = (root / "bench.zip").string();
        std::ofstream(pack, std::ios::binary) << yarnloom::PackZipBytes(manifest, files);
    }
    ~GeneratedPack() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A fresh game folder whose theme folders hold stories others than the pack's.
    std::string freshGame(const std::string& name, int stories = 0) const {
        const fs::path game = root / name;
        fs::remove_all(game);
        const char* const themes[] = {"Standard", "Firaxis", "More Stories", "The Sims"};
        for (const char* theme : themes) {
            fs::create_directories(game / "Themes" / theme);
        }
        const std::string text = bytesOf(fs::path(YARNLOOM_EXAMPLES) / Examples[0]);
        for (int i = 0; i < stories; ++i) {
            std::ofstream(game / "Themes" / themes[i % 4] /
                              (std::string(Codes[i % 5]) + "Older " + std::to_string(i) + ".txt"),
                          std::ios::binary)
                << text;
        }
        return game.string() + "/";
    }
};

// One pack for the whole run.
const GeneratedPack& packOf(int count) {
    static const GeneratedPack pack(count);
    return pack;
}

// A fresh pair of game folders, and the disk flushed untimed, so that each side's flush pays only
// for what it wrote itself.
void freshGames(const GeneratedPack& generated, int stories, std::string& game,
                std::string& tarGame) {
    game = generated.freshGame("game", stories);
    tarGame = generated.freshGame("tar", stories);
    ::sync();
}

long long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stoll(line.substr(std::string_view(field).size()));
        }
    }
    return 0;
}

// The memory run adds at its peak, in MiB: memory freed before goes back to the system, the peak
// is set back to what the process then holds (Linux's clear_refs), and read after.
template <class Run> double peakAddedMiB(Run&& run) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = statusKiB("VmRSS:");
    run();
    return static_cast<double>(statusKiB("VmHWM:") - before) / 1024.0;
}

// Runs bsdtar with args (its output to /dev/null); its peak memory in MiB, or -1 when it failed.
double bsdtar(std::vector<std::string> args) {
    args.insert(args.begin(), "bsdtar");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "bsdtar", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return -1;
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Installs the pack into game as the library's Install does: through its undo history, one
// step of the changes.
void installThroughHistory(const std::string& pack, const std::string& game) {
    const yarnloom::PackPlan plan = yarnloom::PlanPackInstall(yarnloom::ReadPack(pack), game, '/');
    yarnloom::PackChanges changes = yarnloom::PackInstallChanges(plan);
    yarnloom::MakePackFolders(changes);
    yarnloom::FileRewrite step = yarnloom::PackRewrite(std::move(changes));
    step.apply();
}

void installCore(const std::string& pack, const std::string& game) {
    yarnloom::InstallPack(yarnloom::PlanPackInstall(yarnloom::ReadPack(pack), game, '/'));
}

// Installing the pack of 10,000 stories by install into theme folders that hold state.range(0)
// stories, beside bsdtar -xf; the peak memory of each: what the install adds, and bsdtar's whole.
template <void (*Install)(const std::string&, const std::string&)>
void measureInstall(benchmark::State& state, const char* how) {
    const int count = 10000;
    const int stories = static_cast<int>(state.range(0));
    const GeneratedPack& generated = packOf(count);
    state.SetLabel("installing a pack of 10,000 stories " + std::string(how) +
                   (stories == 0
                        ? std::string(" into empty theme folders")
                        : " into theme folders holding " + std::to_string(stories) + " stories") +
                   " (read, checked, previewed, written safely, recorded);bsdtar -xf of the same "
                   "pack into the same folders");
    std::string game;
    std::string tarGame;
    double peak = 0;
    double tarPeak = 0;
    yarnloom::bench::measurePair(
        state,
        [&] {
            peak = std::max(peak, peakAddedMiB([&] { Install(generated.pack, game); }));
            if (std::distance(fs::directory_iterator(game + "Themes/The Sims"),
                              fs::directory_iterator()) != (count + stories) / 4) {
                state.SkipWithError("not every story was installed");
            }
        },
        [&] {
            const double used = bsdtar({"-xf", generated.pack, "-C", tarGame});
            if (used < 0) {
                state.SkipWithError("bsdtar failed");
            }
            tarPeak = std::max(tarPeak, used);
        },
        [&] { freshGames(generated, stories, game, tarGame); });
    state.counters["MiB"] = peak;
    state.counters["ref_MiB"] = tarPeak;
}

void BM_InstallPack(benchmark::State& state) {
    measureInstall<installCore>(state, "by the core, as yarnloom-pack does");
}
BENCHMARK(BM_InstallPack)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InstallPack)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_InstallPackFromLibrary(benchmark::State& state) {
    measureInstall<installThroughHistory>(state, "through the library's undo history");
}
BENCHMARK(BM_InstallPackFromLibrary)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_InstallPackFromLibrary)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PreviewPack(benchmark::State& state) {
    const GeneratedPack& generated = packOf(10000);
    state.SetLabel("the preview of a pack of 10,000 stories over a game folder that holds them "
                   "all;bsdtar -xOf reading the whole pack");
    const std::string game = generated.freshGame("full");
    installCore(generated.pack, game);
    yarnloom::bench::measurePair(
        state,
        [&] {
            const yarnloom::PackPlan plan =
                yarnloom::PlanPackInstall(yarnloom::ReadPack(generated.pack), game, '/');
            if (plan.count(yarnloom::PackFileStatus::Identical) != 10000) {
                state.SkipWithError("the preview did not find every story installed");
            }
        },
        [&] {
            if (bsdtar({"-xOf", generated.pack}) < 0) {
                state.SkipWithError("bsdtar failed");
            }
        });
}
BENCHMARK(BM_PreviewPack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return yarnloom::bench::runBenchmarks(argc, argv);
}
