// The YJK colour model and the tables the SCREEN 10/12 group search works
// from: the candidate order, the constant colours of every (J, K) candidate
// at every luminance of a mask, the weighted squares and the rescaled rows
// of one conversion.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "convert/engine/Engine.h"
#include "core/Picture.h"

constexpr int kYjkCandidates = 4096;  // every (J, K) pair
constexpr int kYjkEntries = 32;       // luminances 0..31
constexpr int kYjkSquareBias = 256;   // index of difference 0 in a weighted square row

// Candidate numbers: the low three bits of J + 32, then of K + 32, then the
// high bits of J + 32, the high bits of K + 32 innermost, so a coarse 8 x 8
// grid of pairs comes first. ja = J + 32 and ka = K + 32 are 0..63.
constexpr int YjkCandidateNumber(int ja, int ka) { return 512 * (ja & 7) + 64 * (ka & 7) + 8 * (ja >> 3) + (ka >> 3); }
constexpr int YjkCandidateJ(int n) { return 8 * (n >> 3 & 7) + (n >> 9 & 7) - 32; }
constexpr int YjkCandidateK(int n) { return 8 * (n & 7) + (n >> 6 & 7) - 32; }

// Per channel red, green, blue: d * d * (3, 4, 2) at [d + 256], d = -256..255.
inline constexpr auto kYjkSquare = [] {
    std::array<std::array<int, 512>, 3> square{};
    constexpr int kChannelWeight[3] = {3, 4, 2};
    for (int c = 0; c < 3; ++c) {
        for (int d = -256; d < 256; ++d) square[c][d + kYjkSquareBias] = d * d * kChannelWeight[c];
    }
    return square;
}();

// Weighted colour error of a colour against a target, both red, green, blue on the 0..248 scale.
inline int YjkError(const int* target, const uint8_t* colour) {
    return kYjkSquare[0][target[0] - colour[0] + kYjkSquareBias] +
           kYjkSquare[1][target[1] - colour[1] + kYjkSquareBias] +
           kYjkSquare[2][target[2] - colour[2] + kYjkSquareBias];
}

// The candidate colours of one luminance mask: 30 for SCREEN 10 (even
// luminances only), 31 for SCREEN 12. Only the searches that look colours up
// rather than work them out read them (the plain search and the plain
// kernels); a run on the AVX2 kernels never builds them. A byte a channel
// keeps a mask's colours to 384 KiB.
struct YjkTables {
    int mask;
    // Candidate n, entry t: red, green, blue (0..248) of luminance t AND the mask.
    uint8_t entry[kYjkCandidates][kYjkEntries][3];
};

// The tables of a mask, built once on first use and shared by every conversion.
const YjkTables& YjkTablesFor(int lumaMask);

// One row of the picture as the group search reads it: per pixel the
// rescaled blue, green, red (0..248) and the contrast value (0..255), a byte
// each; the error weight is 319 - contrast. A search row scales its own row
// as it starts, so no scaled copy of the whole picture is ever held.
class ScaledYjkRow {
   public:
    // Row y of the picture; the contrast values with AVX2 where avx2 is set.
    ScaledYjkRow(const Picture& picture, int y, bool avx2);
    const uint8_t* At(int x) const { return m_bytes.data() + static_cast<size_t>(x) * 4; }
    static int Weight(const uint8_t* pixel) { return 319 - pixel[3]; }

   private:
    std::vector<uint8_t, DefaultInitAllocator<uint8_t>> m_bytes;  // 4 a pixel, every byte written
};

// Runs work(y) for y = 0..h-1 on the engine's threads, each row handed out
// once, whole; returns when every row is done.
void ForEachYjkRow(int h, const Engine& engine, const std::function<void(int y)>& work);
