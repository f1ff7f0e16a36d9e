// Input stage and SCREEN 8 conversion of a 256 x 256 picture.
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

static void BM_Screen8(benchmark::State& state) {
    UsePhotoLikePicture(256, 256);
    g_bMidColor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS08(0));
        WorkAlloc(0);
    }
    g_bMidColor = 0;
}
BENCHMARK(BM_Screen8)->ArgName("mid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Carry weights of a full 512 x 424 picture: the contrast value of every pixel.
static void BM_CarryWeights512x424(benchmark::State& state) {
    UsePhotoLikePicture(512, 424);
    int w = 0, h = 0;
    LoadSourceBmp(0, LimitsForScreen6And7(true), w, h);
    WorkAlloc(0);
    for (auto _ : state) BuildCarryWeights(w, h, true);
}
BENCHMARK(BM_CarryWeights512x424)->Unit(benchmark::kMillisecond);
