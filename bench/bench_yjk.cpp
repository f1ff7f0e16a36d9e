// SCREEN 10 and 12 conversion of 256 x 212 pictures: the shared wizard and
// logo photographs resized to that size and a noisy picture, intermediate
// colours off and on. For each, the whole conversion and the group search
// alone, through the plain and the fast search, so one run shows both
// figures side by side.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "batch/FileIO.h"
#include "batch/Options.h"
#include "convert/Converters.h"
#include "convert/YjkSearch.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 212;

bool Prepare(benchmark::State& state, int plain) {
    if (!benchpic::UsePicture(static_cast<int>(state.range(0)), kWidth, kHeight)) {
        state.SkipWithError("shared sample picture not found");
        return false;
    }
    ResetOptions();
    g_nScreen = static_cast<int>(state.range(1));
    g_bMidColor = static_cast<int>(state.range(2));
    g_bYjkPlainSearch = plain;
    return true;
}

void Finish() {
    g_bYjkPlainSearch = 0;
    ResetOptions();
}

void RunConversion(benchmark::State& state, int plain) {
    if (!Prepare(state, plain)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS10S12(0));
        WorkAlloc(0);
    }
    Finish();
}

// The group search alone, on the tables and scaled picture one conversion
// left behind.
void RunSearch(benchmark::State& state, int plain) {
    if (!Prepare(state, plain)) return;
    ConvertS10S12(0);
    WorkAlloc(0);
    for (auto _ : state) {
        if (plain == 1) {
            SearchGroupsPlain(kWidth, kHeight);
        } else {
            SearchGroupsFast(kWidth, kHeight);
        }
    }
    Finish();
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
