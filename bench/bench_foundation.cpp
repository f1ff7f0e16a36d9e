// Input stage, SCREEN 8 conversion of 256 x 256 pictures and the carry
// weights of a 512 x 424 one.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "batch/BatchRun.h"
#include "convert/Weights.h"
#include "files/FileIO.h"
#include "image/BmpDecode.h"
#include "platform/MemoryReuse.h"

// The benchmarks run the conversions as the programs do, freed memory kept for the next.
int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

static void BM_InputStage256x256(benchmark::State& state) {
    const std::string path = benchpic::PicturePath(benchpic::kPhotoLike, 256, 256);
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        ReadWholeFile(path, bytes);
        benchmark::DoNotOptimize(DecodeBmp(bytes, InputLimits(ScreenMode::Screen8, false)));
    }
}
BENCHMARK(BM_InputStage256x256)->Unit(benchmark::kMillisecond);

// SCREEN 8 has a single way: the photographs resized to 256 x 256 and the
// noisy picture, intermediate colours off and on.
static void BM_Screen8(benchmark::State& state) {
    const std::string path = benchpic::PicturePath(static_cast<int>(state.range(0)), 256, 256);
    if (path.empty()) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    ConvertOptions options;
    options.mode = ScreenMode::Screen8;
    options.midColor = state.range(1) != 0;
    const Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertFile(path, options, engine));
}
BENCHMARK(BM_Screen8)
    ->ArgNames({"picture", "mid"})
    ->ArgsProduct({{benchpic::kWizard, benchpic::kLogo, benchpic::kNoisy}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Carry weights of a full 512 x 424 picture: the contrast value of every pixel.
static void BM_CarryWeights512x424(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(benchpic::PicturePath(benchpic::kPhotoLike, 512, 424), bytes);
    const Picture picture = DecodeBmp(bytes, InputLimits(ScreenMode::Screen7, true)).picture;
    const bool avx2 = Engine().UseAvx2();
    for (auto _ : state) benchmark::DoNotOptimize(BuildCarryWeights(picture, true, avx2));
}
BENCHMARK(BM_CarryWeights512x424)->Unit(benchmark::kMillisecond);
