// Palette modes at their largest sizes (SCREEN 5 256 x 212, SCREEN 7 and 6
// 512 x 424 interlaced) on the shared wizard and logo photographs resized to
// the mode's size and on a noisy picture: every palette method, tiles off and
// on, intermediate colours off and on. For each, the whole conversion and the
// searches alone (palette, tiles, colour assignment: the stages that have a
// plain and a fast version), each through the plain and the fast searches,
// so one run shows both figures side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "BenchPictures.h"
#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/ColorAssignment.h"
#include "convert/Converters.h"
#include "convert/DisplayPalette.h"
#include "convert/MixedPaletteSearch.h"
#include "convert/MixingPairs.h"
#include "convert/PaletteSearch.h"
#include "convert/TileStage.h"

namespace {

struct Mode {
    CString (*convert)(int);
    int w, h;
    int colors;  // n at the largest colour count
    bool mixed;  // SCREEN 6: the palette is judged with its mixes
};

const Mode kScreen5 = {ConvertS05, 256, 212, 16, false};
const Mode kScreen7 = {ConvertS07, 512, 424, 16, false};
const Mode kScreen6 = {ConvertS06, 512, 424, 4, true};

// Enters the picture of the arguments and sets the options; false when a
// shared sample is missing.
bool Prepare(benchmark::State& state, const Mode& mode, int plain) {
    if (!benchpic::UsePicture(static_cast<int>(state.range(0)), mode.w, mode.h)) {
        state.SkipWithError("shared sample picture not found");
        return false;
    }
    ResetOptions();
    g_nPaletteMethod = static_cast<int>(state.range(1));
    g_bTile = static_cast<int>(state.range(2));
    g_bMidColor = static_cast<int>(state.range(3));
    g_bPalettePlainSearch = plain;
    return true;
}

void Finish() {
    g_bPalettePlainSearch = 0;
    ResetOptions();
}

void RunConversion(benchmark::State& state, const Mode& mode, int plain) {
    if (!Prepare(state, mode, plain)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mode.convert(0));
        WorkAlloc(0);
    }
    Finish();
}

double MillisecondsSince(std::chrono::steady_clock::time_point& start) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

// The searches alone, in the pipeline's order, on the work area one
// conversion left behind (picture, code tables, carry weights, patterns).
// The time is that of the three stages; each also shows as a counter.
void RunSearches(benchmark::State& state, const Mode& mode, int plain) {
    if (!Prepare(state, mode, plain)) return;
    mode.convert(0);
    WorkAlloc(0);
    const int n = mode.colors;
    const bool interlace = true;
    double palette = 0, tiles = 0, assignment = 0;
    for (auto _ : state) {
        // The tile stage writes into a cleared plane, as in a conversion.
        if (g_bTile == 1) std::memset(g_tilePlane, 0, sizeof g_tilePlane);
        auto clock = std::chrono::steady_clock::now();
        if (mode.mixed) {
            CreateMixedPalette(n, g_bColor0Black == 1, g_bForceWhite == 1);
        } else {
            CreatePalette(n, g_bColor0Black == 1, g_bForceWhite == 1);
        }
        const double paletteMs = MillisecondsSince(clock);
        DisplayPalette display;
        BuildDisplayPalette(display);
        int pairs[16][16];
        BuildMixingPairs(display, n, pairs);
        BuildTiles(mode.w, mode.h, n, PairSpanLimit(n), g_bTile == 1, interlace, display, pairs);
        const double tilesMs = MillisecondsSince(clock);
        AssignPaletteColors(mode.w, mode.h, n, interlace, display);
        const double assignmentMs = MillisecondsSince(clock);
        state.SetIterationTime((paletteMs + tilesMs + assignmentMs) / 1000.0);
        palette += paletteMs, tiles += tilesMs, assignment += assignmentMs;
    }
    state.counters["palette_ms"] = benchmark::Counter(palette, benchmark::Counter::kAvgIterations);
    state.counters["tiles_ms"] = benchmark::Counter(tiles, benchmark::Counter::kAvgIterations);
    state.counters["assign_ms"] = benchmark::Counter(assignment, benchmark::Counter::kAvgIterations);
    Finish();
}

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "method", "tile", "mid"});
    for (int picture : {benchpic::kWizard, benchpic::kLogo, benchpic::kNoisy})
        for (int method = 0; method < 4; ++method)
            for (int tile = 0; tile < 2; ++tile)
                for (int mid = 0; mid < 2; ++mid) b->Args({picture, method, tile, mid});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// A plain conversion takes up to half a second: one per repetition. A fast
// one takes milliseconds: a fixed handful keeps the run to minutes.
void PlainArguments(benchmark::internal::Benchmark* b) { Arguments(b->Iterations(1)); }
void FastArguments(benchmark::internal::Benchmark* b) { Arguments(b->Iterations(10)); }

void BM_Screen5Plain(benchmark::State& state) { RunConversion(state, kScreen5, 1); }
void BM_Screen5Fast(benchmark::State& state) { RunConversion(state, kScreen5, 0); }
void BM_Screen5SearchPlain(benchmark::State& state) { RunSearches(state, kScreen5, 1); }
void BM_Screen5SearchFast(benchmark::State& state) { RunSearches(state, kScreen5, 0); }
void BM_Screen7Plain(benchmark::State& state) { RunConversion(state, kScreen7, 1); }
void BM_Screen7Fast(benchmark::State& state) { RunConversion(state, kScreen7, 0); }
void BM_Screen7SearchPlain(benchmark::State& state) { RunSearches(state, kScreen7, 1); }
void BM_Screen7SearchFast(benchmark::State& state) { RunSearches(state, kScreen7, 0); }
void BM_Screen6Plain(benchmark::State& state) { RunConversion(state, kScreen6, 1); }
void BM_Screen6Fast(benchmark::State& state) { RunConversion(state, kScreen6, 0); }
void BM_Screen6SearchPlain(benchmark::State& state) { RunSearches(state, kScreen6, 1); }
void BM_Screen6SearchFast(benchmark::State& state) { RunSearches(state, kScreen6, 0); }

}  // namespace

BENCHMARK(BM_Screen5Plain)->Apply(PlainArguments)->UseRealTime();
BENCHMARK(BM_Screen5Fast)->Apply(FastArguments)->UseRealTime();
BENCHMARK(BM_Screen5SearchPlain)->Apply(PlainArguments)->UseManualTime();
BENCHMARK(BM_Screen5SearchFast)->Apply(FastArguments)->UseManualTime();
BENCHMARK(BM_Screen7Plain)->Apply(PlainArguments)->UseRealTime();
BENCHMARK(BM_Screen7Fast)->Apply(FastArguments)->UseRealTime();
BENCHMARK(BM_Screen7SearchPlain)->Apply(PlainArguments)->UseManualTime();
BENCHMARK(BM_Screen7SearchFast)->Apply(FastArguments)->UseManualTime();
BENCHMARK(BM_Screen6Plain)->Apply(PlainArguments)->UseRealTime();
BENCHMARK(BM_Screen6Fast)->Apply(FastArguments)->UseRealTime();
BENCHMARK(BM_Screen6SearchPlain)->Apply(PlainArguments)->UseManualTime();
BENCHMARK(BM_Screen6SearchFast)->Apply(FastArguments)->UseManualTime();
