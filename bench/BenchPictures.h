// Pictures for the benchmarks, written to a scratch folder: a
// photograph-like bitmap, the shared wizard and logo photographs resized to
// the mode's size, a noisy picture and pure noise.
#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/TestBitmaps.h"

namespace benchpic {

enum Picture { kPhotoLike, kWizard, kLogo, kNoisy, kPureNoise };

// Pixels of a bottom-up 24-bit bitmap file, top row first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<testbmp::Rgb> rgb;
};

inline Pixels ReadPixels(const std::filesystem::path& path) {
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
inline std::vector<uint8_t> Resized(const Pixels& p, int w, int h) {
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
inline std::vector<uint8_t> NoisyBmp(int w, int h) {
    std::vector<uint8_t> bmp = testbmp::PhotoLikeBmp(w, h, 3);
    std::mt19937 random(12345);
    for (size_t i = 54; i < bmp.size(); ++i) {
        const int v = bmp[i] + static_cast<int>(random() % 97) - 48;
        bmp[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return bmp;
}

// Pure noise: every pixel a colour of its own, drawn at random, so no two
// neighbours are alike and every palette slot and YJK group is contested.
inline std::vector<uint8_t> PureNoiseBmp(int w, int h) {
    unsigned seed = 77;
    return testbmp::MakeBmp(w, h, [&seed](int, int) {
        seed = seed * 1103515245 + 12345;
        return testbmp::Rgb{static_cast<int>(seed >> 8 & 255), static_cast<int>(seed >> 16 & 255),
                            static_cast<int>(seed >> 24)};
    });
}

// Writes the picture at w x h and gives its path; empty when a shared
// sample is missing.
inline std::string PicturePath(int picture, int w, int h) {
    static testbmp::ScratchDir dir;
#ifdef PIXMILL_SAMPLES_DIR
    const std::filesystem::path samples = PIXMILL_SAMPLES_DIR;
#else
    const auto samples = std::filesystem::path(__FILE__).parent_path() / "../../shared/conformance/inputs";
#endif
    std::vector<uint8_t> bmp;
    switch (picture) {
        case kPhotoLike: bmp = testbmp::PhotoLikeBmp(w, h); break;
        case kNoisy: bmp = NoisyBmp(w, h); break;
        case kPureNoise: bmp = PureNoiseBmp(w, h); break;
        default: {
            const Pixels source =
                ReadPixels(samples / (picture == kWizard ? "wizard_256x212.bmp" : "logo_512x424.bmp"));
            if (source.rgb.empty()) return std::string();
            bmp = Resized(source, w, h);
        }
    }
    const auto path =
        dir / ("picture_" + std::to_string(picture) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp");
    testbmp::WriteFile(path, bmp);
    return path.string();
}

}  // namespace benchpic
