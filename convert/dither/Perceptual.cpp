// sRGB decoding and the OKLab transform.
#include "convert/dither/Perceptual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

const std::array<float, kCubeRootSteps + 2>& CubeRootTable() {
    static const std::array<float, kCubeRootSteps + 2> table = [] {
        std::array<float, kCubeRootSteps + 2> t{};
        for (int i = 0; i <= kCubeRootSteps + 1; ++i)
            t[i] = static_cast<float>(std::cbrt(static_cast<double>(i) / kCubeRootSteps));
        return t;
    }();
    return table;
}

namespace {

// A float's bits and back (the page's C++ library has no std::bit_cast).
uint32_t BitsOf(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
float FloatOf(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

float ExactCubeRoot(float v) {
    // The mantissa's root from a quadratic start and one rational step in
    // double, the exponent's remainder of a third by a factor of 2^(1/3) or
    // 2^(2/3), the rest of it put back exactly. Each operation in this order
    // gives the very float of the C library's cube root: checked once against
    // it for every positive finite float (all 2^31 - 2^23 of them, none
    // differ), so roots are the same on every machine whatever its library.
    // The steps and constants are those of the GNU C Library's cbrtf
    // (LGPL-2.1-or-later), which the static command line links anyway.
    static constexpr double kThirds[5] = {0.62996052494743658238361, 0.79370052598409973737585, 1.0,
                                          1.2599210498948731647672, 1.5874010519681994747517};
    uint32_t bits = BitsOf(v);
    int shift = 0;
    if (bits < 0x00800000u) {  // subnormal: scaled up exactly first
        bits = BitsOf(v * 33554432.0f);
        shift = 25;
    }
    const int e = static_cast<int>(bits >> 23) - 126 - shift;
    const float xm = FloatOf((bits & 0x007fffffu) | 0x3f000000u);  // in [0.5, 1)
    const float u = static_cast<float>(0.492659620528969547 + (0.697570460207922770 - 0.191502161678719066 * xm) * xm);
    const float t2 = u * u * u;
    const float ym = static_cast<float>(u * (t2 + 2.0 * xm) / (2.0 * t2 + xm) * kThirds[2 + e % 3]);
    return ym * FloatOf(static_cast<uint32_t>(127 + e / 3) << 23);
}

namespace {

float CubeRoot(const float* table, float v) {
    // Most roots come from the table, full light included (its step gives
    // exactly 1); the steepest part near 0 is computed, the table's steps
    // being too coarse there, as is anything past full light.
    if (v >= 1.0f / 256 && v <= 1) {
        const float at = v * kCubeRootSteps;
        const int i = static_cast<int>(at);
        const float f = at - static_cast<float>(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }
    if (v <= 0) return 0;
    return ExactCubeRoot(v);
}

}  // namespace

#if defined(__SSE2__)

// The three cone responses in three lanes at once: lane by lane the same
// products and sums, in the same order, as the plain code below.
OkLab OkLabOf(const LinearRgb& c) {
    const __m128 lms = oklab_lanes::ConeResponses(c);
    const float* t = CubeRootTable().data();
    if (oklab_lanes::InCubeRootTable(lms)) return oklab_lanes::LabOfRoots(oklab_lanes::TableRoots(t, lms));
    alignas(16) float v[4];
    _mm_store_ps(v, lms);
    return oklab_lanes::LabOfRoots(_mm_setr_ps(CubeRoot(t, v[0]), CubeRoot(t, v[1]), CubeRoot(t, v[2]), 0));
}

#else

OkLab OkLabOf(const LinearRgb& c) {
    const float r = std::max(c.r, 0.0f), g = std::max(c.g, 0.0f), b = std::max(c.b, 0.0f);
    const float* t = CubeRootTable().data();
    const float l = CubeRoot(t, 0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = CubeRoot(t, 0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = CubeRoot(t, 0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

#endif
