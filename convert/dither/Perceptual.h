// Colours as the new palette method and the dithers work with them: linear
// light, where the eye averages neighbouring pixels, and OKLab, where equal
// distances look about equally different.
#pragma once

#include <array>
#include <cmath>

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
