// Picture input: decoding and fitting a camera's 4000 x 3000 JPEG, a
// 1920 x 1080 PNG and a 640 x 480 PNG, JPEG and GIF to a mode, beside the
// conversion of the fitted picture, which the input stage should not
// outweigh, and the whole entry point on a 256 x 212 PNG. CPU time is that
// of every thread of the process: the work, wherever it ran.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include "batch/ConvertPicture.h"
#include "convert/Convert.h"
#include "image/LoadPicture.h"
#include "support/PictureFiles.h"

namespace {

enum Format { kPng, kJpeg, kGif };

// A photograph-like picture: soft gradients, edges and a little noise.
testpic::Image Photo(int w, int h) {
    return testpic::Image(w, h, [w, h](int x, int y) {
        unsigned n = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        n = (n ^ (n >> 13)) * 1274126177u;
        const int noise = static_cast<int>(n >> 28) - 8;
        const int cx = x * 640 / w, cy = y * 480 / h;
        auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        const bool disc = (cx - 320) * (cx - 320) + (cy - 240) * (cy - 240) < 150 * 150;
        return testpic::Rgba{clamp(cx * 255 / 640 + noise), clamp(disc ? 220 + noise : cy * 255 / 480 + noise),
                             clamp((cx + cy) * 255 / 1120 + noise)};
    });
}

const std::vector<uint8_t>& File(Format format, int w, int h) {
    static std::map<std::tuple<int, int, int>, std::vector<uint8_t>> files;
    std::vector<uint8_t>& file = files[{format, w, h}];
    if (file.empty()) {
        switch (format) {
            case kPng: file = testpic::WritePng(Photo(w, h), testpic::PngKind{}); break;
            case kJpeg: file = testpic::WriteJpeg(Photo(w, h), testpic::JpegKind{false, false, false, 0, 90}); break;
            case kGif: file = testpic::WriteGif(testpic::Pattern(w, h, 200), testpic::GifKind{}); break;
        }
    }
    return file;
}

LoadedPicture Load(const std::vector<uint8_t>& file, ScreenMode mode) {
    return LoadPicture(file, "picture", mode, true, InputOptions());
}

}  // namespace

// Decoding and fitting: the format, the picture's size and the screen mode.
static void BM_DecodeAndFit(benchmark::State& state) {
    const std::vector<uint8_t>& file =
        File(static_cast<Format>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const auto mode = static_cast<ScreenMode>(state.range(3));
    for (auto _ : state) benchmark::DoNotOptimize(Load(file, mode));
}
BENCHMARK(BM_DecodeAndFit)
    ->ArgNames({"format", "w", "h", "mode"})
    ->ArgsProduct(
        {{kJpeg}, {4000}, {3000}, {static_cast<int>(ScreenMode::Screen5), static_cast<int>(ScreenMode::Screen7)}})
    ->ArgsProduct(
        {{kPng}, {1920}, {1080}, {static_cast<int>(ScreenMode::Screen5), static_cast<int>(ScreenMode::Screen7)}})
    ->ArgsProduct({{kPng, kJpeg, kGif},
                   {640},
                   {480},
                   {static_cast<int>(ScreenMode::Screen5), static_cast<int>(ScreenMode::Screen7),
                    static_cast<int>(ScreenMode::Screen8), static_cast<int>(ScreenMode::Screen12)}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The conversion of the fitted 640 x 480 picture, with the default options.
static void BM_ConvertFitted640x480(benchmark::State& state) {
    const auto mode = static_cast<ScreenMode>(state.range(0));
    const Picture picture = Load(File(kPng, 640, 480), mode).picture;
    ConvertOptions options;
    options.mode = mode;
    const Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(Convert(options, picture, engine));
}
BENCHMARK(BM_ConvertFitted640x480)
    ->ArgNames({"mode"})
    ->Args({static_cast<int>(ScreenMode::Screen5)})
    ->Args({static_cast<int>(ScreenMode::Screen7)})
    ->Args({static_cast<int>(ScreenMode::Screen8)})
    ->Args({static_cast<int>(ScreenMode::Screen12)})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A picture's bytes to its screen files through the front ends' one entry
// point, no disk: a 256 x 212 PNG in SCREEN 5 and 12, on one thread (as a
// page without threads runs it) and on all of them.
static void BM_EntryPoint256x212(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(kPng, 256, 212);
    ConvertOptions options;
    options.mode = static_cast<ScreenMode>(state.range(0));
    Engine engine;
    engine.threads = static_cast<int>(state.range(1));
    engine.preview = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertPicture(file, "picture.png", options, OutputRequest(), engine));
}
BENCHMARK(BM_EntryPoint256x212)
    ->ArgNames({"mode", "threads"})
    ->ArgsProduct({{static_cast<int>(ScreenMode::Screen5), static_cast<int>(ScreenMode::Screen12)}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
