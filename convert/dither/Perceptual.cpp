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
    // Most roots come from the table; the steepest part near 0 is computed,
    // the table's steps being too coarse there, as is full light and beyond.
    if (v >= 1.0f / 256 && v < 1) {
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
    const __m128 r = _mm_set1_ps(std::max(c.r, 0.0f)), g = _mm_set1_ps(std::max(c.g, 0.0f)),
                 b = _mm_set1_ps(std::max(c.b, 0.0f));
    const __m128 lms =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_setr_ps(0.4122214708f, 0.2119034982f, 0.0883024619f, 0), r),
                              _mm_mul_ps(_mm_setr_ps(0.5363325363f, 0.6806995451f, 0.2817188376f, 0), g)),
                   _mm_mul_ps(_mm_setr_ps(0.0514459929f, 0.1073969566f, 0.6299787005f, 0), b));
    const float* t = CubeRootTable().data();
    __m128 root;
    const __m128 inTable = _mm_and_ps(_mm_cmpge_ps(lms, _mm_set1_ps(1.0f / 256)), _mm_cmplt_ps(lms, _mm_set1_ps(1.0f)));
    if ((_mm_movemask_ps(inTable) & 7) == 7) {
        const __m128 at = _mm_mul_ps(lms, _mm_set1_ps(static_cast<float>(kCubeRootSteps)));
        const __m128i i = _mm_cvttps_epi32(at);
        const __m128 f = _mm_sub_ps(at, _mm_cvtepi32_ps(i));
        alignas(16) int32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), i);
        const __m128 lo = _mm_setr_ps(t[k[0]], t[k[1]], t[k[2]], 0);
        const __m128 hi = _mm_setr_ps(t[k[0] + 1], t[k[1] + 1], t[k[2] + 1], 0);
        root = _mm_add_ps(lo, _mm_mul_ps(_mm_sub_ps(hi, lo), f));
    } else {
        alignas(16) float v[4];
        _mm_store_ps(v, lms);
        root = _mm_setr_ps(CubeRoot(t, v[0]), CubeRoot(t, v[1]), CubeRoot(t, v[2]), 0);
    }
    // A difference taken as the sum of the negated product: the same float.
    const __m128 l = _mm_shuffle_ps(root, root, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 m = _mm_shuffle_ps(root, root, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 s = _mm_shuffle_ps(root, root, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 lab =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_setr_ps(0.2104542553f, 1.9779984951f, 0.0259040371f, 0), l),
                              _mm_mul_ps(_mm_setr_ps(0.7936177850f, -2.4285922050f, 0.7827717662f, 0), m)),
                   _mm_mul_ps(_mm_setr_ps(-0.0040720468f, 0.4505937099f, -0.8086757660f, 0), s));
    alignas(16) float out[4];
    _mm_store_ps(out, lab);
    return {out[0], out[1], out[2]};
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
