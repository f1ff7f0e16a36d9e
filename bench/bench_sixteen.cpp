// Palette modes at their largest sizes (SCREEN 5 256 x 212, SCREEN 7 and 6
// 512 x 424 interlaced) on a photograph-like picture, the shared wizard and
// logo photographs resized to the mode's size, and a noisy picture: every
// palette method, tiles off and on, intermediate colours off and on, through
// the plain and the fast searches, so one run shows both figures side by
// side. Then the palette searches and the tile stage on their own.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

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

enum Picture { kPhotoLike, kWizard, kLogo, kNoisy };

// Pixels of a bottom-up 24-bit bitmap file, top row first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<testbmp::Rgb> rgb;
};

Pixels ReadPixels(const std::filesystem::path& path) {
    const std::vector<uint8_t> file = testbmp::ReadFile(path);
    Pixels p;
    if (file.size() < 54) return p;
    const uint32_t offset = testbmp::GetLe32(file, 10);
    p.w = static_cast<int>(testbmp::GetLe32(file, 18));
    p.h = static_cast<int>(testbmp::GetLe32(file, 22));
    const size_t rowBytes = (static_cast<size_t>(p.w) * 3 + 3) / 4 * 4;
    if (file.size() < offset + rowBytes * p.h) return Pixels();
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* at = file.data() + offset + (p.h - 1 - y) * rowBytes + 3 * x;
            p.rgb.push_back({at[2], at[1], at[0]});
        }
    }
    return p;
}

// A picture resized to w x h by averaging the source pixels each target pixel
// covers (shrinking) or by blending the four nearest ones (enlarging).
std::vector<uint8_t> Resized(const Pixels& p, int w, int h) {
    return testbmp::MakeBmp(w, h, [&p, w, h](int x, int y) {
        if (p.w >= w) {
            const int fx = p.w / w, fy = p.h / h;
            int sum[3] = {};
            for (int j = 0; j < fy; ++j) {
                for (int i = 0; i < fx; ++i) {
                    const testbmp::Rgb& c = p.rgb[(y * fy + j) * p.w + x * fx + i];
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            }
            return testbmp::Rgb{sum[0] / (fx * fy), sum[1] / (fx * fy), sum[2] / (fx * fy)};
        }
        // Source position in 1/256 pixels, centres aligned.
        const int sx = std::max(0, ((2 * x + 1) * p.w * 128) / w - 128);
        const int sy = std::max(0, ((2 * y + 1) * p.h * 128) / h - 128);
        const int x0 = std::min(sx >> 8, p.w - 1), y0 = std::min(sy >> 8, p.h - 1);
        const int x1 = std::min(x0 + 1, p.w - 1), y1 = std::min(y0 + 1, p.h - 1);
        const int ax = sx & 255, ay = sy & 255;
        auto at = [&p](int xx, int yy) { return p.rgb[yy * p.w + xx]; };
        auto blend = [&](int testbmp::Rgb::*channel) {
            const int top = at(x0, y0).*channel * (256 - ax) + at(x1, y0).*channel * ax;
            const int bottom = at(x0, y1).*channel * (256 - ax) + at(x1, y1).*channel * ax;
            return (top * (256 - ay) + bottom * ay) >> 16;
        };
        return testbmp::Rgb{blend(&testbmp::Rgb::r), blend(&testbmp::Rgb::g), blend(&testbmp::Rgb::b)};
    });
}

// A photograph-like picture under heavy per-channel noise.
std::vector<uint8_t> NoisyBmp(int w, int h) {
    std::vector<uint8_t> bmp = testbmp::PhotoLikeBmp(w, h, 3);
    std::mt19937 random(12345);
    for (size_t i = 54; i < bmp.size(); ++i) {
        const int v = bmp[i] + static_cast<int>(random() % 97) - 48;
        bmp[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return bmp;
}

// Writes the picture at w x h and enters it as file 0; false when a shared
// sample is missing.
bool UsePicture(int picture, int w, int h) {
    static testbmp::ScratchDir dir;
    const auto samples = std::filesystem::path(__FILE__).parent_path() / "../../shared/conformance/inputs";
    std::vector<uint8_t> bmp;
    switch (picture) {
        case kPhotoLike: bmp = testbmp::PhotoLikeBmp(w, h); break;
        case kNoisy: bmp = NoisyBmp(w, h); break;
        default: {
            const Pixels source =
                ReadPixels(samples / (picture == kWizard ? "wizard_256x212.bmp" : "logo_512x424.bmp"));
            if (source.rgb.empty()) return false;
            bmp = Resized(source, w, h);
        }
    }
    const auto path = dir / ("picture_" + std::to_string(picture) + ".bmp");
    testbmp::WriteFile(path, bmp);
    g_fileNames[0] = CString(path.string());
    g_nFiles = 1;
    return true;
}

void RunConversion(benchmark::State& state, CString (*convert)(int), int w, int h, int plain) {
    if (!UsePicture(static_cast<int>(state.range(0)), w, h)) {
        state.SkipWithError("shared sample picture not found");
        return;
    }
    ResetOptions();
    g_nPaletteMethod = static_cast<int>(state.range(1));
    g_bTile = static_cast<int>(state.range(2));
    g_bMidColor = static_cast<int>(state.range(3));
    g_bPalettePlainSearch = plain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(0));
        WorkAlloc(0);
    }
    g_bPalettePlainSearch = 0;
    ResetOptions();
}

void ConversionArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"picture", "method", "tile", "mid"});
    for (int picture : {kPhotoLike, kWizard, kLogo, kNoisy})
        for (int method = 0; method < 4; ++method)
            for (int tile = 0; tile < 2; ++tile)
                for (int mid = 0; mid < 2; ++mid) b->Args({picture, method, tile, mid});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_Screen5Plain(benchmark::State& state) { RunConversion(state, ConvertS05, 256, 212, 1); }
void BM_Screen5Fast(benchmark::State& state) { RunConversion(state, ConvertS05, 256, 212, 0); }
void BM_Screen7Plain(benchmark::State& state) { RunConversion(state, ConvertS07, 512, 424, 1); }
void BM_Screen7Fast(benchmark::State& state) { RunConversion(state, ConvertS07, 512, 424, 0); }
void BM_Screen6Plain(benchmark::State& state) { RunConversion(state, ConvertS06, 512, 424, 1); }
void BM_Screen6Fast(benchmark::State& state) { RunConversion(state, ConvertS06, 512, 424, 0); }

// Loads the 512 x 424 photograph-like picture and builds the code tables.
void PrepareSearch(int method) {
    UsePicture(kPhotoLike, 512, 424);
    int width = 0, height = 0;
    LoadSourceBmp(0, LimitsForScreen6And7(true), width, height);
    WorkAlloc(0);
    BuildCodeDistances(method);
    BuildCodeWeights(width, height, method);
}

// The 16-colour slot search alone (colour 0 black, no force white).
void RunPaletteSearch16(benchmark::State& state, int plain) {
    PrepareSearch(static_cast<int>(state.range(0)));
    g_bPalettePlainSearch = plain;
    for (auto _ : state) {
        CreatePalette(16, true, false);
        benchmark::DoNotOptimize(g_palette);
    }
    g_bPalettePlainSearch = 0;
}

// The 4-colour mixed search of SCREEN 6 alone.
void RunMixedPaletteSearch4(benchmark::State& state, int plain) {
    PrepareSearch(static_cast<int>(state.range(0)));
    g_bPalettePlainSearch = plain;
    for (auto _ : state) {
        CreateMixedPalette(4, true, false);
        benchmark::DoNotOptimize(g_palette);
    }
    g_bPalettePlainSearch = 0;
}

// The tile stage alone over 512 x 424 with a 16-colour palette of the picture.
void RunTileStage(benchmark::State& state, int plain) {
    PrepareSearch(kMethodA);
    CreatePalette(16, true, false);
    DisplayPalette display;
    BuildDisplayPalette(display);
    int pairs[16][16];
    BuildMixingPairs(display, 16, pairs);
    BuildPatterns(true);
    g_bPalettePlainSearch = plain;
    for (auto _ : state) {
        std::memset(g_tilePlane, 0, sizeof g_tilePlane);
        BuildTiles(512, 424, 16, PairSpanLimit(16), true, true, display, pairs);
        benchmark::DoNotOptimize(g_tilePlane);
    }
    g_bPalettePlainSearch = 0;
}

void BM_PaletteSearch16Plain(benchmark::State& state) { RunPaletteSearch16(state, 1); }
void BM_PaletteSearch16Fast(benchmark::State& state) { RunPaletteSearch16(state, 0); }
void BM_MixedPaletteSearch4Plain(benchmark::State& state) { RunMixedPaletteSearch4(state, 1); }
void BM_MixedPaletteSearch4Fast(benchmark::State& state) { RunMixedPaletteSearch4(state, 0); }
void BM_TileStagePlain(benchmark::State& state) { RunTileStage(state, 1); }
void BM_TileStageFast(benchmark::State& state) { RunTileStage(state, 0); }

}  // namespace

// A plain conversion takes up to half a second: one per repetition.
BENCHMARK(BM_Screen5Plain)->Apply(ConversionArguments)->Iterations(1);
BENCHMARK(BM_Screen5Fast)->Apply(ConversionArguments);
BENCHMARK(BM_Screen7Plain)->Apply(ConversionArguments)->Iterations(1);
BENCHMARK(BM_Screen7Fast)->Apply(ConversionArguments);
BENCHMARK(BM_Screen6Plain)->Apply(ConversionArguments)->Iterations(1);
BENCHMARK(BM_Screen6Fast)->Apply(ConversionArguments);

BENCHMARK(BM_PaletteSearch16Plain)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteSearch16Fast)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPaletteSearch4Plain)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedPaletteSearch4Fast)->ArgName("method")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileStagePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileStageFast)->Unit(benchmark::kMillisecond);
