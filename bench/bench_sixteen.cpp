// Palette modes on a photograph-like picture: whole SCREEN 5, 7 and 6
// conversions by palette method with tiles off and on, and the palette
// searches and the tile stage on their own.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchPictures.h"
#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/CodeTables.h"
#include "convert/Converters.h"
#include "convert/DisplayPalette.h"
#include "convert/MixedPaletteSearch.h"
#include "convert/MixingPairs.h"
#include "convert/MixingPatterns.h"
#include "convert/PaletteSearch.h"
#include "convert/TileStage.h"
#include "image/BmpInput.h"

namespace {

void SetPaletteOptions(const benchmark::State& state) {
    ResetOptions();
    g_nPaletteMethod = static_cast<int>(state.range(0));
    g_bTile = static_cast<int>(state.range(1));
}

// Loads the w x h picture into the work area and builds the code tables.
void PrepareSearch(int w, int h, int method) {
    UsePhotoLikePicture(w, h);
    int width = 0, height = 0;
    LoadSourceBmp(0, LimitsForScreen6And7(true), width, height);
    WorkAlloc(0);
    BuildCodeDistances(method);
    BuildCodeWeights(width, height, method);
}

void MethodsAndTiles(benchmark::internal::Benchmark* b) {
    b->ArgNames({"method", "tile"});
    for (int method = 0; method < 4; ++method) {
        for (int tile = 0; tile < 2; ++tile) b->Args({method, tile});
    }
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

static void BM_Screen5_256x212(benchmark::State& state) {
    UsePhotoLikePicture(256, 212);
    SetPaletteOptions(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS05(0));
        WorkAlloc(0);
    }
    ResetOptions();
}
BENCHMARK(BM_Screen5_256x212)->Apply(MethodsAndTiles);

static void BM_Screen7_512x424(benchmark::State& state) {
    UsePhotoLikePicture(512, 424);
    SetPaletteOptions(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS07(0));
        WorkAlloc(0);
    }
    ResetOptions();
}
BENCHMARK(BM_Screen7_512x424)->Apply(MethodsAndTiles);

static void BM_Screen6_512x424(benchmark::State& state) {
    UsePhotoLikePicture(512, 424);
    SetPaletteOptions(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS06(0));
        WorkAlloc(0);
    }
    ResetOptions();
}
BENCHMARK(BM_Screen6_512x424)->Apply(MethodsAndTiles);

// The 16-colour slot search alone (colour 0 black, no force white).
static void BM_PaletteSearch16(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    PrepareSearch(512, 424, method);
    for (auto _ : state) {
        CreatePalette(16, true, false);
        benchmark::DoNotOptimize(g_palette);
    }
}
BENCHMARK(BM_PaletteSearch16)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The 4-colour mixed search of SCREEN 6 alone.
static void BM_MixedPaletteSearch4(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    PrepareSearch(512, 424, method);
    for (auto _ : state) {
        CreateMixedPalette(4, true, false);
        benchmark::DoNotOptimize(g_palette);
    }
}
BENCHMARK(BM_MixedPaletteSearch4)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The tile stage alone over 512 x 424 with a 16-colour palette of the picture.
static void BM_TileStage512x424(benchmark::State& state) {
    PrepareSearch(512, 424, kMethodA);
    CreatePalette(16, true, false);
    DisplayPalette display;
    BuildDisplayPalette(display);
    int pairs[16][16];
    BuildMixingPairs(display, 16, pairs);
    BuildPatterns(true);
    for (auto _ : state) {
        std::memset(g_tilePlane, 0, sizeof g_tilePlane);
        BuildTiles(512, 424, 16, PairSpanLimit(16), true, true, display, pairs);
        benchmark::DoNotOptimize(g_tilePlane);
    }
}
BENCHMARK(BM_TileStage512x424)->Unit(benchmark::kMillisecond);
