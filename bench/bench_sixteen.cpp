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
#include "batch/BatchRun.h"
#include "convert/Weights.h"
#include "convert/palette/ColorAssignment.h"
#include "convert/palette/DisplayPalette.h"
#include "convert/palette/MixedPaletteSearch.h"
#include "convert/palette/MixingPairs.h"
#include "convert/palette/PaletteSearch.h"
#include "convert/palette/TileStage.h"
#include "files/FileIO.h"
#include "image/BmpDecode.h"

namespace {

struct Mode {
    ScreenMode mode;
    int w, h;
    int colors;  // n at the largest colour count
    bool mixed;  // SCREEN 6: the palette is judged with its mixes
};

const Mode kScreen5 = {ScreenMode::Screen5, 256, 212, 16, false};
const Mode kScreen7 = {ScreenMode::Screen7, 512, 424, 16, false};
const Mode kScreen6 = {ScreenMode::Screen6, 512, 424, 4, true};

// The picture of the arguments, the options and the engine of a run.
struct Run {
    std::string path;
    ConvertOptions options;
    Engine engine;
};

// Writes the picture of the arguments and sets the options; an empty path
// when a shared sample is missing.
Run Prepare(benchmark::State& state, const Mode& mode, int plain) {
    Run run;
    run.path = benchpic::PicturePath(static_cast<int>(state.range(0)), mode.w, mode.h);
    if (run.path.empty()) state.SkipWithError("shared sample picture not found");
    run.options.mode = mode.mode;
    run.options.method = static_cast<PaletteMethod>(state.range(1));
    run.options.tile = state.range(2) != 0;
    run.options.midColor = state.range(3) != 0;
    run.engine.plainSearch = plain == 1;
    return run;
}

void RunConversion(benchmark::State& state, const Mode& mode, int plain) {
    const Run run = Prepare(state, mode, plain);
    if (run.path.empty()) return;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertFile(run.path, run.options, run.engine));
}

double MillisecondsSince(std::chrono::steady_clock::time_point& start) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

// The searches alone, in the pipeline's order, on what a conversion makes
// before them (picture, code tables, carry weights, patterns). The time is
// that of the three stages; each also shows as a counter.
void RunSearches(benchmark::State& state, const Mode& mode, int plain) {
    const Run run = Prepare(state, mode, plain);
    if (run.path.empty()) return;
    std::vector<uint8_t> bytes;
    ReadWholeFile(run.path, bytes);
    const Picture picture = DecodeBmp(bytes, InputLimits(mode.mode, true)).picture;
    const ConvertOptions& options = run.options;
    const CodeTables codes{options.method, BuildCodeWeights(picture, options.method)};
    const std::vector<int> weights = BuildCarryWeights(picture, options.midColor, run.engine.UseAvx2());
    const bool interlace = true;
    const TilePatterns patterns = BuildPatterns(interlace);
    const int n = mode.colors;
    double palette = 0, tiles = 0, assignment = 0;
    for (auto _ : state) {
        // The tile stage writes into a cleared plane, as in a conversion.
        TilePlane tilePlane(picture.Width(), picture.Height());
        Conversion result = StartConversion(mode.mode, interlace, picture);
        auto clock = std::chrono::steady_clock::now();
        const PaletteLevels levels =
            mode.mixed ? CreateMixedPalette(codes, n, options.color0Black, options.forceWhite, run.engine)
                       : CreatePalette(codes, n, options.color0Black, options.forceWhite, run.engine);
        const double paletteMs = MillisecondsSince(clock);
        DisplayPalette display;
        BuildDisplayPalette(levels, display);
        int pairs[16][16];
        BuildMixingPairs(display, n, pairs);
        BuildTiles({picture, patterns, n, PairSpanLimit(n), options.tile, interlace, display, pairs}, run.engine,
                   tilePlane);
        const double tilesMs = MillisecondsSince(clock);
        AssignPaletteColors({picture, weights, tilePlane, n, interlace, display}, run.engine, result);
        const double assignmentMs = MillisecondsSince(clock);
        state.SetIterationTime((paletteMs + tilesMs + assignmentMs) / 1000.0);
        palette += paletteMs, tiles += tilesMs, assignment += assignmentMs;
    }
    state.counters["palette_ms"] = benchmark::Counter(palette, benchmark::Counter::kAvgIterations);
    state.counters["tiles_ms"] = benchmark::Counter(tiles, benchmark::Counter::kAvgIterations);
    state.counters["assign_ms"] = benchmark::Counter(assignment, benchmark::Counter::kAvgIterations);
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
