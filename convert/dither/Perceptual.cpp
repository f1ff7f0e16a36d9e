// sRGB decoding and the OKLab transform.
#include "convert/dither/Perceptual.h"

#include <algorithm>
#include <cmath>

const std::array<float, 256>& LinearOf8BitTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            t[v] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

namespace {

// Cube roots of 0..1 from a table with linear steps between its entries:
// close enough for judging colours, and far quicker than the library call.
constexpr int kRootSteps = 4096;

const std::array<float, kRootSteps + 2>& CubeRoots() {
    static const std::array<float, kRootSteps + 2> table = [] {
        std::array<float, kRootSteps + 2> t{};
        for (int i = 0; i <= kRootSteps + 1; ++i)
            t[i] = static_cast<float>(std::cbrt(static_cast<double>(i) / kRootSteps));
        return t;
    }();
    return table;
}

float CubeRoot(float v) {
    if (v <= 0) return 0;
    if (v >= 1) return std::cbrt(v);
    // The steepest part near 0 from the library: the table's steps are too coarse there.
    if (v < 1.0f / 256) return std::cbrt(v);
    const float at = v * kRootSteps;
    const int i = static_cast<int>(at);
    const float f = at - static_cast<float>(i);
    const std::array<float, kRootSteps + 2>& t = CubeRoots();
    return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

OkLab OkLabOf(const LinearRgb& c) {
    const float r = std::max(c.r, 0.0f), g = std::max(c.g, 0.0f), b = std::max(c.b, 0.0f);
    const float l = CubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = CubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = CubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}
