// The MSX1 pattern modes' block search: a whole 256 x 192 SCREEN 2
// conversion (and SCREEN 3's 64 x 48) with each dither, on a photograph-like
// picture, the wizard photograph and a noisy picture, the picture decoded
// once beforehand.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "convert/Convert.h"
#include "image/BmpDecode.h"

namespace {

void BM_PatternConversion(benchmark::State& state) {
    ConvertOptions options;
    options.mode = *ModeFromNumber(static_cast<int>(state.range(1)));
    options.dither = static_cast<Dither>(state.range(2));
    const ModeFacts& mode = Facts(options.mode);
    const std::string path = benchpic::PicturePath(static_cast<int>(state.range(0)), mode.maxWidth, mode.maxHeight);
    if (path.empty()) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    const std::vector<uint8_t> bytes = testbmp::ReadFile(path);
    const DecodedBmp decoded = DecodeBmp(bytes, InputLimits(options.mode, false));
    const Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(Convert(options, decoded.picture, engine));
}

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "screen", "dither"});
    for (int picture : {benchpic::kPhotoLike, benchpic::kWizard, benchpic::kNoisy}) {
        for (int screen : {2, 3}) {
            for (Dither d : {Dither::None, Dither::Floyd, Dither::Sierra, Dither::Bayer8})
                b->Args({picture, screen, static_cast<int>(d)});
        }
    }
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

// Processor time, the measure the conversion is held to.
BENCHMARK(BM_PatternConversion)->Apply(Arguments);

namespace {

// SCREEN 2 with 15 colours chosen for the picture: the palette's choice and
// refinement over sampled blocks, then the block search with that palette.
void BM_ChosenPaletteConversion(benchmark::State& state) {
    ConvertOptions options;
    options.mode = ScreenMode::Screen2;
    options.msx1Palette = Msx1Palette::Picture;
    options.dither = static_cast<Dither>(state.range(1));
    const ModeFacts& mode = Facts(options.mode);
    const std::string path = benchpic::PicturePath(static_cast<int>(state.range(0)), mode.maxWidth, mode.maxHeight);
    if (path.empty()) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    const std::vector<uint8_t> bytes = testbmp::ReadFile(path);
    const DecodedBmp decoded = DecodeBmp(bytes, InputLimits(options.mode, false));
    const Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(Convert(options, decoded.picture, engine));
}

void ChosenPaletteArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "dither"});
    for (int picture : {benchpic::kPhotoLike, benchpic::kWizard}) {
        for (Dither d : {Dither::None, Dither::Floyd}) b->Args({picture, static_cast<int>(d)});
    }
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_ChosenPaletteConversion)->Apply(ChosenPaletteArguments);
