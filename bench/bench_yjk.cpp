// SCREEN 10 and 12 conversion of 256 x 212 pictures: a photograph-like one,
// a resized real picture (when the shared sample is there) and a noisy one,
// with intermediate colours off and on, through the plain and the fast group
// search, so one run shows both figures side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "BenchPictures.h"
#include "batch/FileIO.h"
#include "batch/Options.h"
#include "convert/Converters.h"
#include "convert/YjkSearch.h"

namespace {

// A photograph-like picture under heavy per-channel noise.
void UseNoisyPicture(int w, int h) {
    static testbmp::ScratchDir dir;
    const auto path = dir / "noisy.bmp";
    std::vector<uint8_t> bmp = testbmp::PhotoLikeBmp(w, h, 3);
    std::mt19937 random(12345);
    for (size_t i = 54; i < bmp.size(); ++i) {
        const int v = bmp[i] + static_cast<int>(random() % 97) - 48;
        bmp[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    testbmp::WriteFile(path, bmp);
    g_fileNames[0] = CString(path.string());
    g_nFiles = 1;
}

// The wizard picture of the shared samples, resized to 256 x 212; false when absent.
bool UseResizedPicture() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../shared/conformance/inputs/wizard_256x212.bmp";
    if (!std::filesystem::exists(path)) return false;
    g_fileNames[0] = CString(path.string());
    g_nFiles = 1;
    return true;
}

enum Picture { kPhotoLike, kResized, kNoisy };

void RunYjk(benchmark::State& state, int plain) {
    switch (state.range(0)) {
        case kPhotoLike: UsePhotoLikePicture(256, 212); break;
        case kResized:
            if (!UseResizedPicture()) {
                state.SkipWithError("shared sample picture not found");
                return;
            }
            break;
        default: UseNoisyPicture(256, 212); break;
    }
    g_nScreen = static_cast<int>(state.range(1));
    g_bMidColor = static_cast<int>(state.range(2));
    g_bYjkPlainSearch = plain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertS10S12(0));
        WorkAlloc(0);
    }
    g_bYjkPlainSearch = 0;
    ResetOptions();
}

void BM_YjkPlain(benchmark::State& state) { RunYjk(state, 1); }
void BM_YjkFast(benchmark::State& state) { RunYjk(state, 0); }

void YjkArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "screen", "mid"});
    for (int picture : {kPhotoLike, kResized, kNoisy})
        for (int screen : {12, 10})
            for (int mid : {0, 1}) b->Args({picture, screen, mid});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

// The plain search takes seconds a picture: one conversion per repetition.
BENCHMARK(BM_YjkPlain)->Apply(YjkArguments)->Iterations(1);
BENCHMARK(BM_YjkFast)->Apply(YjkArguments);
