// The two inner jobs of the fast YJK group search over square boxes of
// (J, K) pairs: a lower bound of a pixel's error over a box, and the exact
// evaluation of every candidate of a small box. Each comes as plain code and
// as an AVX2 version; both give the same bytes.
#pragma once

#include <cstdint>

// One group of four pixels as the search sees it.
struct YjkGroup {
    int colour[4][3];  // red, green, blue of each pixel, 0..248
    int weight[4];     // error weight of each pixel, 319 - contrast
    int share[4];      // carried share of each pixel, 255 - contrast (out of 256)
    int order[4];      // pixel of each step: 0 1 2 3 on even rows, 1 0 3 2 on odd rows
    int mask;          // luminance mask, 30 or 31
    bool carry;        // intermediate colours: steps 1 and 3 take the carried error
};

// The group's result so far: smallest total, lowest candidate number among equals.
struct YjkBest {
    int total;
    int n;
    int luma[4];
};

// Boxes: J + 32 and K + 32 are the coordinates 0..63; a box of side s starts
// at (ja0, ka0), both multiples of s. Sides 16, 8, 4 and 2 are used.
inline int YjkCandidateNumber(int ja, int ka) { return 512 * (ja & 7) + 64 * (ka & 7) + 8 * (ja >> 3) + (ka >> 3); }

constexpr int kYjkTopSide = 16;
constexpr int kYjkLeafSide = 2;  // boxes whose candidates are evaluated one by one
constexpr int kYjkBoxes = 16 + 64 + 256 + 1024;

inline int YjkBoxIndex(int ja0, int ka0, int side) {
    const int base = side == 16 ? 0 : side == 8 ? 16 : side == 4 ? 80 : 336;
    const int perRow = 64 / side;
    return base + ja0 / side * perRow + ka0 / side;
}

// The range of each channel (red, green, blue, 0..248) over a box's pairs, at
// every luminance the mask lets through: entry i is luminance i for SCREEN 12,
// luminance 2i (i < 16) for SCREEN 10.
struct YjkBoxRanges {
    alignas(64) uint16_t lo[3][32];
    alignas(64) uint16_t hi[3][32];
};
extern YjkBoxRanges g_yjkBoxRanges[kYjkBoxes];

void BuildYjkBoxRanges(int mask);

// For two colours (red, green, blue): no more than the smallest weighted
// error any luminance of any pair in the box gives each. The AVX2 version
// caps at 65535.
void BoundYjkPixelsPlain(const YjkBoxRanges& box, int mask, const int* colourA, const int* colourB, int bound[2]);
void BoundYjkPixelsAvx2(const YjkBoxRanges& box, int mask, const int* colourA, const int* colourB, int bound[2]);

// Candidates waiting to be evaluated together; count is a multiple of 8
// (a batch is padded with copies of a candidate, which can never beat it).
struct YjkCandidates {
    static constexpr int kMax = 16;
    alignas(32) int j[kMax];
    alignas(32) int k[kMax];
    alignas(32) int n[kMax];
    int count;
};

// Runs every candidate through the four steps and takes any that beats best
// (smaller total, or equal total and lower number).
void EvaluateYjkCandidatesPlain(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);
void EvaluateYjkCandidatesAvx2(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);

// True where the processor runs the AVX2 versions.
bool YjkHasAvx2();
