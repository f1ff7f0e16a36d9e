// The inner jobs of the pattern modes' block search: every pixel's distance
// to every colour, every candidate's bound for a block, and the judging of
// the candidates left. Each comes as plain code and, on x86-64, as an AVX2
// version that runs eight candidates at once; both do the same operations
// in the same order, so both give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/PatternModes.h"
#include "convert/dither/Perceptual.h"

namespace pattern {

inline constexpr int kColours = 16;  // colour numbers of a block, colour 0 among them though never chosen
inline constexpr int kMaxBlock = 8;  // pixels of the widest block
inline constexpr int kLanes = 8;     // candidates judged at once; the candidate lists are padded to this

// The OKLab colours of the 16 colour numbers, channel by channel.
struct InkTable {
    alignas(32) float l[kColours] = {};
    alignas(32) float a[kColours] = {};
    alignas(32) float b[kColours] = {};
};

// The candidates (two colours, or one colour twice), channel by channel, with
// what the judging of a pixel and the bound of a block need: a . (b - a),
// |b - a|^2 and its inverse (0 for one colour), and a, b - a and |a|^2 in
// OKLab. Padded with copies of the first candidate up to a whole number of lanes.
struct CandidateTable {
    int count = 0;
    std::vector<int32_t> a, b;
    std::vector<float> offset, span2, inverse;
    std::vector<float> al, aa, ab, dl, da, db, a2;

    void Add(int first, int second, const InkTable& inks);
    // Pads the lists to a whole number of lanes.
    void Pad();
};

// A block's pixels as the judging reads them: for each pixel the squared
// OKLab distance and the dot product to every colour number, side by side
// so that eight candidates pick theirs from one row. Pixels past the block's
// end hold zeros.
struct BlockColumns {
    alignas(32) float distance[kMaxBlock][kColours];
    alignas(32) float dot[kMaxBlock][kColours];
};

// Judging a candidate on one pixel, given the pixel's distance toA to
// colour a and the dot products of the pixel with a and b: how far the pixel
// lies from the path a..b, plus the graininess of the mix it asks for.
// Shared by the plain kernels and the block search's own judging of its
// first candidate, so that every cost is the same float whoever computes it.
inline constexpr float kGrain = kBlockMixGrain;
inline float MixCost(float toA, float dotA, float dotB, float offset, float inverse, float span2) {
    const float along = dotB - dotA - offset;
    float t = along * inverse;
    t = t < 0 ? 0 : t;
    t = t > 1 ? 1 : t;
    float off = toA - 2 * t * along + t * t * span2;
    off = off < 0 ? 0 : off;
    return off + kGrain * t * (1 - t) * span2;
}

// The kernels of one instruction set.
struct PatternKernels {
    // Fills the columns of the block's n labs (n <= kMaxBlock), zeros past them.
    void (*fillColumns)(const InkTable& inks, const OkLab* labs, int n, BlockColumns& columns);
    // Every candidate's lower bound of its mix cost over a block of n pixels
    // whose mean is `mean` into bounds; lists in candidate order those other
    // than `skip` whose bound times `margin` is at most `limit` and returns
    // how many. list holds count + kLanes entries.
    int (*passingCandidates)(const CandidateTable& table, const OkLab& mean, int n, float margin, float limit, int skip,
                             float* bounds, int32_t* list);
    // The mix cost over the block's n pixels of the listed candidates,
    // summed pixel by pixel in order; list and costs are read and written
    // a whole number of lanes past count.
    void (*mixCosts)(const CandidateTable& table, const BlockColumns& columns, int n, const int32_t* list, int count,
                     float* costs);
    // Each candidate's cost showing every one of the 8 pixel slots in the
    // nearer of its colours (the zeros past a short block add nothing).
    void (*nearestCosts)(const CandidateTable& table, const BlockColumns& columns, float* costs);
    // The position of the first least of count costs, -1 for none; reads a
    // whole number of lanes, those past count a copy of the first cost.
    int (*leastCost)(const float* costs, int count);
};

const PatternKernels& PlainPatternKernels();
#if defined(__x86_64__)
const PatternKernels& Avx2PatternKernels();
#endif

}  // namespace pattern
