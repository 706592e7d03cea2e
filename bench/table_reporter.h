#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace yarnloom::bench {

// Times subject and reference alternately, one of each per iteration, so that both see the same
// load on a shared machine; ratios are taken pair by pair. Reports the subject's time as the
// iteration time and, as counters, the medians of both in milliseconds and their ratio. prepare
// runs untimed before each pair (fresh folders for a run that fills them).
template <class Subject, class Reference, class Prepare>
void measurePair(benchmark::State& state, Subject&& subject, Reference&& reference,
                 Prepare&& prepare) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& run) {
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> subjectTimes;
    std::vector<double> referenceTimes;
    bool referenceFirst = false;
    for (auto _ : state) {
        prepare();
        double s = 0;
        double r = 0;
        if (referenceFirst) {
            r = timed(reference);
            s = timed(subject);
        } else {
            s = timed(subject);
            r = timed(reference);
        }
        referenceFirst = !referenceFirst;
        state.SetIterationTime(s);
        subjectTimes.push_back(s);
        referenceTimes.push_back(r);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const double s = median(subjectTimes);
    const double r = median(referenceTimes);
    state.counters["ms"] = s * 1000;
    state.counters["ref_ms"] = r * 1000;
    state.counters["ratio"] = r > 0 ? s / r : 0;
}

template <class Subject, class Reference>
void measurePair(benchmark::State& state, Subject&& subject, Reference&& reference) {
    measurePair(state, subject, reference, [] {});
}

// The console output, and at the end one Markdown table row per benchmark that measured a pair
// (see measurePair), appended to the file named by YARNLOOM_BENCH_TABLE when it is set. The
// benchmark's label reads "what;reference". A benchmark that also reports "MiB" and "ref_MiB"
// gets a second row for memory, one that reports "stall_ms" and "ref_stall_ms" a second row for
// the longest the window left input waiting; one that reports "KiB" and "ref_KiB" instead of
// times is a row of memory against a target.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.counters.find("ratio") == run.counters.end()) {
                continue;
            }
            const std::string& label = run.report_label;
            const auto split = label.find(';');
            const std::string what = label.substr(0, split);
            const std::string reference = split == std::string::npos ? "" : label.substr(split + 1);
            const auto value = [&](const char* name) { return run.counters.at(name).value; };
            if (run.counters.count("KiB") != 0 && run.counters.count("ref_KiB") != 0) {
                // A figure of memory against a target rather than a time.
                rows_.push_back(row(what, format(value("KiB"), "KiB"),
                                    reference + ": " + format(value("ref_KiB"), "KiB"),
                                    value("ratio")));
                continue;
            }
            rows_.push_back(row(what, format(value("ms"), "ms"),
                                reference + ": " + format(value("ref_ms"), "ms"), value("ratio")));
            if (run.counters.count("stall_ms") != 0 && run.counters.count("ref_stall_ms") != 0) {
                // How long the window went without handling input while it was measured.
                const double stall = value("stall_ms");
                const double refStall = value("ref_stall_ms");
                rows_.push_back(row(what + ", the longest the window left input waiting",
                                    format(stall, "ms"),
                                    "a prompt answer: " + format(refStall, "ms"),
                                    refStall > 0 ? stall / refStall : 0));
            }
            if (run.counters.count("MiB") != 0 && run.counters.count("ref_MiB") != 0) {
                const double mib = value("MiB");
                const double refMib = value("ref_MiB");
                rows_.push_back(row(what + ", peak memory", format(mib, "MiB"),
                                    reference + ": " + format(refMib, "MiB"),
                                    refMib > 0 ? mib / refMib : 0));
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (const char* file = std::getenv("YARNLOOM_BENCH_TABLE"); file != nullptr) {
            std::ofstream out(file, std::ios::app);
            for (const std::string& each : rows_) {
                out << each << '\n';
            }
        }
    }

private:
    static std::string format(double value, const char* unit) {
        char text[64];
        std::snprintf(text, sizeof text, value < 10 ? "%.2f %s" : "%.1f %s", value, unit);
        return text;
    }
    static std::string row(const std::string& what, const std::string& figure,
                           const std::string& reference, double ratio) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2fx", ratio);
        return "| " + what + " | " + figure + " | " + reference + " | " + text + " |";
    }

    std::vector<std::string> rows_;
};

// The benchmark program's main: runs what the command line selects through the table reporter.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace yarnloom::bench
