// Each bitmap mode's best set (--best) converting a full-size photograph
// (256 x 212; 512 x 424 interlaced in SCREEN 6 and 7) and pure noise of the
// same size on one thread, as the window's preview converts it on every
// click. The figure that counts is the processor time of one conversion
// against the mode's budget: one frame of a 60 Hz screen (16 ms), two in
// SCREEN 10 and 12 (33 ms), and twice that on noise, where every colour is
// different. The budget is in the name (limit_ms); of_limit is the share of
// it one conversion takes (at most 1 to be within it).
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchPictures.h"
#include "convert/Convert.h"
#include "core/Choices.h"
#include "image/LoadPicture.h"

namespace {

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_BestSet(benchmark::State& state) {
    ConvertOptions options;
    options.mode = *ModeFromNumber(static_cast<int>(state.range(0)));
    const bool noise = state.range(1) != 0;
    const double limitMs = static_cast<double>(state.range(2));
    ApplyBestSet(options, GivenOptions());
    const bool wide = Facts(options.mode).maxWidth == 512;
    const std::string path =
        benchpic::PicturePath(noise ? benchpic::kPureNoise : benchpic::kWizard, wide ? 512 : 256, wide ? 424 : 212);
    if (path.empty()) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    const LoadedPicture loaded =
        LoadPicture(testbmp::ReadFile(path), path, options.mode, options.PagesInterlaced(), options.input);
    if (!loaded.refusal.empty()) {
        state.SkipWithError(loaded.refusal.c_str());
        return;
    }
    Engine engine;
    engine.threads = 1;
    const double start = ProcessCpuSeconds();
    for (auto _ : state) benchmark::DoNotOptimize(Convert(options, loaded.picture, engine));
    const double perConversionMs = (ProcessCpuSeconds() - start) * 1e3 / static_cast<double>(state.iterations());
    state.counters["of_limit"] = perConversionMs / limitMs;
}

void Arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"screen", "noise", "limit_ms"});
    for (int screen : {5, 6, 7, 8, 10, 12}) {
        const int limit = screen >= 10 ? 33 : 16;
        b->Args({screen, 0, limit});
        b->Args({screen, 1, 2 * limit});
    }
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_BestSet)->Apply(Arguments)->MeasureProcessCPUTime()->UseRealTime();
