// Palette method E and the new dithers, whole conversions at each mode's
// largest size (SCREEN 5, 8, 10, 12 256 x 212; SCREEN 6 and 7 512 x 424
// interlaced) on the shared wizard photograph and a noisy picture: the speed
// the window's live preview gets with them.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "batch/BatchRun.h"

namespace {

void BM_DitheredConversion(benchmark::State& state) {
    ConvertOptions options;
    options.mode = *ModeFromNumber(static_cast<int>(state.range(1)));
    const bool wide = Facts(options.mode).maxWidth == 512;
    const std::string path =
        benchpic::PicturePath(static_cast<int>(state.range(0)), wide ? 512 : 256, wide ? 424 : 212);
    if (path.empty()) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    if (Facts(options.mode).family == ModeFamily::Palette) options.method = PaletteMethod::E;
    options.dither = static_cast<Dither>(state.range(2));
    const Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertFile(path, options, engine));
}

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "screen", "dither"});
    for (int picture : {benchpic::kWizard, benchpic::kNoisy}) {
        for (int screen : {5, 6, 7, 8, 10, 12}) {
            for (Dither d : {Dither::Floyd, Dither::Sierra, Dither::Bayer8})
                b->Args({picture, screen, static_cast<int>(d)});
        }
    }
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_DitheredConversion)->Apply(Arguments)->UseRealTime();
