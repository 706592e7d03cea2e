// Story packs: installing a pack of 10,000 stories into an empty game folder, beside bsdtar
// unpacking the same pack into the same folders; and the preview of that pack (read, checked and
// compared with a full game folder), beside bsdtar reading the whole pack.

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

// A pack of 10,000 stories over the four themes, the examples' texts under varied names.
struct GeneratedPack {
    fs::path root;
    std::string pack;

    GeneratedPack() {
        std::random_device seed;
        root = fs::temp_directory_path() / ("yarnloom-pack-bench-" + std::to_string(seed()));
        fs::create_directories(root);
        std::vector<std::string> texts;
        for (const char* example : Examples) {
            texts.push_back(bytesOf(fs::path(YARNLOOM_EXAMPLES) / example));
        }
        yarnloom::PackManifest manifest;
        manifest.info = {"Bench", "1.0.0", "Pat", "Ten thousand stories.", ""};
        std::vector<yarnloom::PackArchiveFile> files;
        for (int i = 0; i < 10000; ++i) {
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

    // A fresh game folder with empty theme folders.
    std::string freshGame(const std::string& name) const {
        const fs::path game = root / name;
        fs::remove_all(game);
        for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
            fs::create_directories(game / "Themes" / theme);
        }
        return game.string() + "/";
    }
};

int run(const std::string& command) {
    return std::system(command.c_str());
}

void BM_InstallPack(benchmark::State& state) {
    static GeneratedPack generated;
    state.SetLabel("installing a pack of 10,000 stories (read, checked, previewed, written "
                   "safely, recorded);bsdtar -xf of the same pack into the same folders");
    std::string game;
    std::string tarGame;
    yarnloom::bench::measurePair(
        state,
        [&] {
            const yarnloom::PackPlan plan =
                yarnloom::PlanPackInstall(yarnloom::ReadPack(generated.pack), game, '/');
            if (yarnloom::InstallPack(plan).files.size() != 10000) {
                state.SkipWithError("not every story was installed");
            }
        },
        [&] {
            if (run("bsdtar -xf '" + generated.pack + "' -C '" + tarGame + "'") != 0) {
                state.SkipWithError("bsdtar failed");
            }
        },
        [&] {
            game = generated.freshGame("game");
            tarGame = generated.freshGame("tar");
        });
}
BENCHMARK(BM_InstallPack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreviewPack(benchmark::State& state) {
    static GeneratedPack generated;
    state.SetLabel("the preview of a pack of 10,000 stories over a game folder that holds them "
                   "all;bsdtar -xOf reading the whole pack");
    const std::string game = generated.freshGame("full");
    yarnloom::InstallPack(yarnloom::PlanPackInstall(yarnloom::ReadPack(generated.pack), game, '/'));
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
            if (run("bsdtar -xOf '" + generated.pack + "' >/dev/null") != 0) {
                state.SkipWithError("bsdtar failed");
            }
        });
}
BENCHMARK(BM_PreviewPack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return yarnloom::bench::runBenchmarks(argc, argv);
}
