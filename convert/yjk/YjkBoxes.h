// Square boxes of (J, K) pairs for the fast YJK group search, and the range
// of colours each box can show at every luminance.
#pragma once

#include <bit>
#include <cstdint>

// Boxes: J + 32 and K + 32 are the coordinates 0..63; a box of side s starts
// at (ja0, ka0), both multiples of s. Sides 16, 8, 4 and 2 are used.

constexpr int kYjkTopSide = 16;
constexpr int kYjkLeafSide = 2;  // boxes whose candidates are evaluated one by one
constexpr int kYjkBoxes = 16 + 64 + 256 + 1024;

// Boxes of each side lie row by row after those of the larger sides.
inline constexpr int kYjkFirstBox[5] = {0, 336, 80, 16, 0};  // by log2 of the side
constexpr int YjkBoxIndex(int ja0, int ka0, int side) {
    const int shift = std::countr_zero(static_cast<unsigned>(side));
    return kYjkFirstBox[shift] + (ja0 >> shift) * (64 >> shift) + (ka0 >> shift);
}

// The range of each channel (red, green, blue, 0..248) over a box's pairs
// and a few luminances, for every luminance the mask lets through: entry i
// covers luminance i (SCREEN 12 leaves, 32 entries), luminances 2i and 2i + 1
// (larger SCREEN 12 boxes, 16 entries) or luminance 2i (SCREEN 10, 16 entries).
// The values fit a byte: the boxes of a mask take 276 KiB, and the AVX2
// bound widens them as it loads them.
struct alignas(16) YjkBoxRanges {
    uint8_t lo[3][32];
    uint8_t hi[3][32];
    uint8_t entries;
};
// The ranges of every box for a luminance mask (30 or 31), indexed by
// YjkBoxIndex: constant data, paged in as a search first reads it.
const YjkBoxRanges* YjkBoxRangesFor(int mask);
