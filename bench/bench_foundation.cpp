// Input stage, SCREEN 8 conversion of 256 x 256 pictures and the carry
// weights of a 512 x 424 one.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "batch/FileIO.h"
#include "convert/Converters.h"
#include "image/BmpInput.h"
#include "image/Contrast.h"

static void BM_InputStage256x256(benchmark::State& state) {
    UsePhotoLikePicture(256, 256);
    for (auto _ : state) {
        int w = 0, h = 0;
        benchmark::DoNotOptimize(LoadSourceBmp(0, LimitsForScreen8(), w, h));
        WorkAlloc(0);
    }
}
BENCHMARK(BM_InputStage256x256)->Unit(benchmark::kMillisecond);

// SCREEN 8 has a single way: the photographs resized to 256 x 256 and the
// noisy picture, intermediate colours off and on.
static void BM_Screen8(benchmark::State& state) {
    if (!benchpic::UsePicture(static_cast<int>(state.range(0)), 256, 256)) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    g_bMidColor = static_cast<int>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS08(0));
        WorkAlloc(0);
    }
    g_bMidColor = 0;
}
BENCHMARK(BM_Screen8)
    ->ArgNames({"picture", "mid"})
    ->ArgsProduct({{benchpic::kWizard, benchpic::kLogo, benchpic::kNoisy}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Carry weights of a full 512 x 424 picture: the contrast value of every pixel.
static void BM_CarryWeights512x424(benchmark::State& state) {
    UsePhotoLikePicture(512, 424);
    int w = 0, h = 0;
    LoadSourceBmp(0, LimitsForScreen6And7(true), w, h);
    WorkAlloc(0);
    for (auto _ : state) BuildCarryWeights(w, h, true);
}
BENCHMARK(BM_CarryWeights512x424)->Unit(benchmark::kMillisecond);
