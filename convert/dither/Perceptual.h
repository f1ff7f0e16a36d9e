// Colours as the new palette method and the dithers work with them: linear
// light, where the eye averages neighbouring pixels, and OKLab, where equal
// distances look about equally different.
#pragma once

#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

struct LinearRgb {
    float r = 0, g = 0, b = 0;
};

struct OkLab {
    float l = 0, a = 0, b = 0;
};

// 0..255 (gamma-encoded) to linear light 0..1, for every value.
const std::array<float, 256>& LinearOf8BitTable();
inline LinearRgb LinearOf8Bit(int r, int g, int b) {
    const std::array<float, 256>& t = LinearOf8BitTable();
    return {t[r], t[g], t[b]};
}

// Cube roots of 0..1 at kCubeRootSteps linear steps, two entries past 1: the
// table OkLabOf interpolates in between 1/256 and 1, close enough for judging
// colours and far quicker than computing each root. Vector kernels that
// mirror OkLabOf read the same entries.
inline constexpr int kCubeRootSteps = 4096;
const std::array<float, kCubeRootSteps + 2>& CubeRootTable();

// The cube root of a positive finite float: the very float the GNU C
// library's cbrtf gives, without the call, and the same on every machine.
float ExactCubeRoot(float v);

// Linear light to OKLab; channels below 0 count as 0.
OkLab OkLabOf(const LinearRgb& c);

#if defined(__SSE2__)
// OKLab's steps in the lanes of one vector, lane by lane the same products
// and sums, in the same order, as one channel at a time: OkLabOf and
// OkLabInline share them.
namespace oklab_lanes {

// The three cone responses of a colour, its channels below 0 taken as 0.
inline __m128 ConeResponses(const LinearRgb& c) {
    const __m128 r = _mm_set1_ps(c.r < 0.0f ? 0.0f : c.r), g = _mm_set1_ps(c.g < 0.0f ? 0.0f : c.g),
                 b = _mm_set1_ps(c.b < 0.0f ? 0.0f : c.b);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_setr_ps(0.4122214708f, 0.2119034982f, 0.0883024619f, 0), r),
                                 _mm_mul_ps(_mm_setr_ps(0.5363325363f, 0.6806995451f, 0.2817188376f, 0), g)),
                      _mm_mul_ps(_mm_setr_ps(0.0514459929f, 0.1073969566f, 0.6299787005f, 0), b));
}

// The same for a colour in lanes r, g, b, 0 already kept to 0..1, whose
// lanes taking 0 for below 0 would leave as they are.
inline __m128 ConeResponsesOfClamped(__m128 rgb) {
    const __m128 r = _mm_shuffle_ps(rgb, rgb, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 g = _mm_shuffle_ps(rgb, rgb, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 b = _mm_shuffle_ps(rgb, rgb, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_setr_ps(0.4122214708f, 0.2119034982f, 0.0883024619f, 0), r),
                                 _mm_mul_ps(_mm_setr_ps(0.5363325363f, 0.6806995451f, 0.2817188376f, 0), g)),
                      _mm_mul_ps(_mm_setr_ps(0.0514459929f, 0.1073969566f, 0.6299787005f, 0), b));
}

// Whether all three responses lie where the cube-root table gives the root.
// Full light is in: its step of the table gives exactly 1, the root of 1,
// and white, the commonest colour past the table's steps, stays inline.
inline bool InCubeRootTable(__m128 lms) {
    const __m128 in = _mm_and_ps(_mm_cmpge_ps(lms, _mm_set1_ps(1.0f / 256)), _mm_cmple_ps(lms, _mm_set1_ps(1.0f)));
    return (_mm_movemask_ps(in) & 7) == 7;
}

// The three roots interpolated in the table.
inline __m128 TableRoots(const float* table, __m128 lms) {
    const __m128 at = _mm_mul_ps(lms, _mm_set1_ps(static_cast<float>(kCubeRootSteps)));
    const __m128i i = _mm_cvttps_epi32(at);
    const __m128 f = _mm_sub_ps(at, _mm_cvtepi32_ps(i));
    const int k0 = _mm_cvtsi128_si32(i), k1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, 0x55)),
              k2 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, 0xaa));
    const __m128 lo = _mm_setr_ps(table[k0], table[k1], table[k2], 0);
    const __m128 hi = _mm_setr_ps(table[k0 + 1], table[k1 + 1], table[k2 + 1], 0);
    return _mm_add_ps(lo, _mm_mul_ps(_mm_sub_ps(hi, lo), f));
}

// OKLab of the three roots in lanes L, a, b (the fourth is nought); a
// difference taken as the sum of the negated product, which is the same float.
inline __m128 LabLanesOfRoots(__m128 root) {
    const __m128 l = _mm_shuffle_ps(root, root, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 m = _mm_shuffle_ps(root, root, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 s = _mm_shuffle_ps(root, root, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_setr_ps(0.2104542553f, 1.9779984951f, 0.0259040371f, 0), l),
                                 _mm_mul_ps(_mm_setr_ps(0.7936177850f, -2.4285922050f, 0.7827717662f, 0), m)),
                      _mm_mul_ps(_mm_setr_ps(-0.0040720468f, 0.4505937099f, -0.8086757660f, 0), s));
}

inline OkLab LabOfRoots(__m128 root) {
    alignas(16) float out[4];
    _mm_store_ps(out, LabLanesOfRoots(root));
    return {out[0], out[1], out[2]};
}

}  // namespace oklab_lanes
#endif

// OkLabOf for a walk that converts a colour per pixel: the common case of
// all three cone responses inside the cube-root table, inline, with the
// table given; the rest goes to OkLabOf. The very same operations, so the
// very same floats.
inline OkLab OkLabInline(const float* table, const LinearRgb& c) {
#if defined(__SSE2__)
    const __m128 lms = oklab_lanes::ConeResponses(c);
    if (!oklab_lanes::InCubeRootTable(lms)) return OkLabOf(c);
    return oklab_lanes::LabOfRoots(oklab_lanes::TableRoots(table, lms));
#else
    (void)table;
    return OkLabOf(c);
#endif
}

inline float OkDistance2(const OkLab& p, const OkLab& q) {
    const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

// How grey a wanted colour is: 1 for a neutral one, falling to 0 at an
// OKLab chroma of kTintedChroma (about 8 in CIELAB), past which a tint is
// plainly the picture's own.
constexpr float kTintedChroma = 0.03f;
inline float Neutrality(const OkLab& c) {
    const float chroma2 = c.a * c.a + c.b * c.b;
    if (chroma2 >= kTintedChroma * kTintedChroma) return 0;
    return 1 - std::sqrt(chroma2) / kTintedChroma;
}

// What a shown colour adds to a wanted one's cost besides their distance:
// the tint it brings, counted more the greyer the wanted colour. Two
// complementary tints mix to grey from afar, but each pixel shows its tint;
// grey wanted is better shown by greys and the mixes of greys.
constexpr float kTintCost = 4.0f;
inline float TintCost(const OkLab& want, float neutrality, const OkLab& shown) {
    const float da = shown.a - want.a, db = shown.b - want.b;
    return kTintCost * neutrality * (da * da + db * db);
}

inline LinearRgb Mix(const LinearRgb& p, const LinearRgb& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t};
}
