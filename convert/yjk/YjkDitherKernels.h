// The inner walk of the YJK error-diffusion dither: up to eight (J, K) pairs
// of one group judged at once, each through the group's four pixels in
// walking order with the error passed between them. Plain code and, on
// x86-64, an AVX2 version; both give the same floats lane by lane.
#pragma once

#include "convert/dither/Perceptual.h"

// The colours of one (J, K) pair at every luminance level the mode shows, a
// row of 32 per channel: OKLab, linear light, and linear luminance.
enum YjkSliceRow {
    kYjkSliceL = 0,
    kYjkSliceA = 32,
    kYjkSliceB = 64,
    kYjkSliceRed = 96,
    kYjkSliceGreen = 128,
    kYjkSliceBlue = 160,
    kYjkSliceLuminance = 192,
    kYjkSliceFloats = 224,
};

constexpr int kYjkDitherLanes = 8;

// The share of a pixel's error passed on, its luminance and its chroma apart.
// All of both: light dropped from the carried error is light an area misses,
// and measured blurred in linear light the whole error comes closest.
constexpr float kYjkLumaShare = 1.0f;
constexpr float kYjkChromaShare = 1.0f;

// How much more a chroma difference counts than a lightness one in choosing
// a group's pair: the four pixels' own luminances make up for lightness, but
// nothing makes up for a wrong hue.
constexpr float kYjkChromaWeight = 4.0f;

inline LinearRgb YjkPassedOn(const LinearRgb& e) {
    const float l = 0.2126f * e.r + 0.7152f * e.g + 0.0722f * e.b;
    return {l * kYjkLumaShare + (e.r - l) * kYjkChromaShare, l * kYjkLumaShare + (e.g - l) * kYjkChromaShare,
            l * kYjkLumaShare + (e.b - l) * kYjkChromaShare};
}

// What every pair of a group shares.
struct YjkDitherGroup {
    const float* slices;  // the colour slices, kYjkSliceFloats each
    LinearRgb start[4];   // each pixel in walking order with the error carried from the rows above
    OkLab want0;          // OKLab of the first pixel's target, the same for every pair
    // Luminance levels tried for each pixel: first..last, centre taken when none is nearer.
    int lumaFirst[4], lumaLast[4], lumaCentre[4];
    int spanFirst, spanLast;  // the levels tried for any pixel
    // The taps within the row: the error's share dx pixels ahead.
    int tapCount;
    int tapDx[2];
    float tapWeight[2];
};

// The pairs of one call and the best found before it. A pair's walk may stop
// once its cost can no longer win: above the best, or equal to it and after
// it in the pairs' own order (tieWins false).
struct YjkPairLanes {
    int count;                      // 1..8
    int slice[kYjkDitherLanes];     // offset of each pair's slice in slices
    bool tieWins[kYjkDitherLanes];  // an equal cost would win over the best
    float bestCost;
};

// Each pair's cost and the luminance level each pixel took; the cost of a pair
// whose walk stopped early is only a part, already beaten.
struct YjkPairResults {
    float cost[kYjkDitherLanes];
    int luma[4][kYjkDitherLanes];
};

void WalkYjkPairsPlain(const YjkDitherGroup& g, const YjkPairLanes& lanes, YjkPairResults& out);
#if defined(__x86_64__)
// Needs count == 8.
void WalkYjkPairsAvx2(const YjkDitherGroup& g, const YjkPairLanes& lanes, YjkPairResults& out);
#endif
