// Speed of the story core on a sample story and of checking the whole examples folder.

#include <benchmark/benchmark.h>

#include <string>

#include "check/checker.h"
#include "story/attributes.h"
#include "story/files.h"
#include "story/story_text.h"

namespace {

// Measures the story core without a disk in its timed loops, except in the folder benchmark. The
// sample story is loaded through exampleStory before timing starts, then written to or parsed from
// memory. The folder benchmark pays for the directory walk and file reads in each iteration, so
// its time also depends on how many examples YARNLOOM_EXAMPLES holds.
const std::string ExamplesDir = YARNLOOM_EXAMPLES;
const std::string ExampleName = "GMSOOFMNLost Ball.txt";

yarnloom::Story exampleStory() {
    yarnloom::Story story;
    yarnloom::StoryFileReader reader(ExamplesDir + "/" + ExampleName);
    yarnloom::ReadStoryText(story, reader);
    return story;
}

void BM_WriteStoryText(benchmark::State& state) {
    const yarnloom::Story story = exampleStory();
    for (auto _ : state) {
        // The writer is built inside the loop so that each iteration starts with no text in it.
        yarnloom::TextLineWriter writer;
        yarnloom::WriteStoryText(story, writer);
        benchmark::DoNotOptimize(writer.bytes().data());
    }
}
BENCHMARK(BM_WriteStoryText);

void BM_ReadStoryText(benchmark::State& state) {
    yarnloom::TextLineWriter writer;
    yarnloom::WriteStoryText(exampleStory(), writer);
    // Kept in a local copy because the loop parses it again and again and its size gives the
    // throughput below.
    const std::string bytes = writer.bytes();
    for (auto _ : state) {
        yarnloom::Story story;
        yarnloom::TextLineReader reader(bytes);
        yarnloom::ReadStoryText(story, reader);
        benchmark::DoNotOptimize(story.StoryTitle.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadStoryText);

void BM_DecodeStoryFileName(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(yarnloom::DecodeStoryFileName(ExampleName));
    }
}
BENCHMARK(BM_DecodeStoryFileName);

// Finding, reading and decoding every example, and formatting each result as JSON.
void BM_CheckExamplesFolder(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& file : yarnloom::findStoryFiles(ExamplesDir)) {
            benchmark::DoNotOptimize(yarnloom::toJson(yarnloom::checkStoryFile(file)).dump());
        }
    }
}
BENCHMARK(BM_CheckExamplesFolder);

} // namespace

BENCHMARK_MAIN();
