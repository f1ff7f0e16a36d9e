// SCREEN 10 and 12 conversion of 256 x 212 pictures: the shared wizard and
// logo photographs resized to that size and a noisy picture, intermediate
// colours off and on. For each, the whole conversion and the group search
// alone, through the plain and the fast search, so one run shows both
// figures side by side.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "batch/BatchRun.h"
#include "convert/yjk/YjkSearch.h"
#include "files/FileIO.h"
#include "image/BmpDecode.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 212;

struct Run {
    std::string path;
    ConvertOptions options;
    Engine engine;
};

Run Prepare(benchmark::State& state, int plain) {
    Run run;
    run.path = benchpic::PicturePath(static_cast<int>(state.range(0)), kWidth, kHeight);
    if (run.path.empty()) state.SkipWithError("shared sample picture not found");
    run.options.mode = *ModeFromNumber(static_cast<int>(state.range(1)));
    run.options.midColor = state.range(2) != 0;
    run.engine.plainSearch = plain == 1;
    return run;
}

void RunConversion(benchmark::State& state, int plain) {
    const Run run = Prepare(state, plain);
    if (run.path.empty()) return;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertFile(run.path, run.options, run.engine));
}

// The group search alone (each row scaled as it is searched), on a picture
// read and decoded beforehand.
void RunSearch(benchmark::State& state, int plain) {
    const Run run = Prepare(state, plain);
    if (run.path.empty()) return;
    std::vector<uint8_t> bytes;
    ReadWholeFile(run.path, bytes);
    const Picture picture = DecodeBmp(bytes, InputLimits(run.options.mode, false)).picture;
    const YjkJob job = {Facts(run.options.mode).YjkLumaMask(), picture, run.options.midColor};
    Conversion result = StartConversion(run.options.mode, false, picture);
    for (auto _ : state) {
        if (plain == 1) {
            SearchGroupsPlain(job, result);
        } else {
            SearchGroupsFast(job, run.engine, result);
        }
    }
}

void BM_YjkPlain(benchmark::State& state) { RunConversion(state, 1); }
void BM_YjkFast(benchmark::State& state) { RunConversion(state, 0); }
void BM_YjkSearchPlain(benchmark::State& state) { RunSearch(state, 1); }
void BM_YjkSearchFast(benchmark::State& state) { RunSearch(state, 0); }

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "screen", "mid"});
    for (int picture : {benchpic::kWizard, benchpic::kLogo, benchpic::kNoisy})
        for (int screen : {12, 10})
            for (int mid : {0, 1}) b->Args({picture, screen, mid});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

// The plain search takes seconds a picture: one per repetition; the fast one
// tens of milliseconds: a fixed handful.
void PlainArguments(benchmark::internal::Benchmark* b) { Arguments(b->Iterations(1)); }
void FastArguments(benchmark::internal::Benchmark* b) { Arguments(b->Iterations(5)); }

}  // namespace

BENCHMARK(BM_YjkPlain)->Apply(PlainArguments);
BENCHMARK(BM_YjkFast)->Apply(FastArguments);
BENCHMARK(BM_YjkSearchPlain)->Apply(PlainArguments);
BENCHMARK(BM_YjkSearchFast)->Apply(FastArguments);
