// Building the YJK tables: everything here depends only on the luminance mask
// and the picture, and is rebuilt on every conversion.
#include "convert/YjkTables.h"

#include <algorithm>

#include "batch/WorkArea.h"
#include "convert/YjkRows.h"
#include "image/Contrast.h"

int g_scaledImage[kYjkMaxSide][kYjkMaxSide][4];
int g_yjkTable[kYjkCandidates][kYjkEntries][3];
int g_yjkCandidateJ[kYjkCandidates];
int g_yjkCandidateK[kYjkCandidates];
int g_yjkSquare[3][512];
int g_yjkRescale[256];
int g_nYjkLumaMask = 31;

namespace {

constexpr int kChannelWeight[3] = {3, 4, 2};  // red, green, blue

int Clamp31(int v) { return std::clamp(v, 0, 31); }

}  // namespace

void YjkToRgb(int y, int j, int k, int& red, int& green, int& blue) {
    red = Clamp31(y + j);
    green = Clamp31(y + k);
    // The arithmetic shift rounds down, also for negative numerators.
    blue = Clamp31((5 * y - 2 * j - k + 2) >> 2);
}

void BuildYjkTables(int lumaMask) {
    g_nYjkLumaMask = lumaMask;
    for (int c = 0; c < 3; ++c) {
        for (int d = -256; d < 256; ++d) g_yjkSquare[c][d + kYjkSquareBias] = d * d * kChannelWeight[c];
    }
    for (int i = 0; i < 256; ++i) g_yjkRescale[i] = static_cast<int>(i * 248.0 / 255.0 + 0.5);

    // Low three bits of J + 32, then of K + 32, then the high bits of J + 32,
    // high bits of K + 32 innermost: a coarse 8 x 8 grid of pairs comes first.
    for (int n = 0; n < kYjkCandidates; ++n) {
        const int jl = n >> 9 & 7, kl = n >> 6 & 7, jh = n >> 3 & 7, kh = n & 7;
        const int j = 8 * jh + jl - 32;
        const int k = 8 * kh + kl - 32;
        g_yjkCandidateJ[n] = j;
        g_yjkCandidateK[n] = k;
        for (int t = 0; t < kYjkEntries; ++t) {
            int red, green, blue;
            YjkToRgb(t & lumaMask, j, k, red, green, blue);
            g_yjkTable[n][t][0] = red * 8;
            g_yjkTable[n][t][1] = green * 8;
            g_yjkTable[n][t][2] = blue * 8;
        }
    }
}

void ScaleYjkPicture(int w, int h) {
    ForEachYjkRow(h, [w, h](int y) {
        int contrast[kYjkMaxSide];
        ContrastRow(w, h, y, contrast);
        for (int x = 0; x < w; ++x) {
            int* scaled = g_scaledImage[y][x];
            scaled[0] = g_yjkRescale[g_rgbImage[y][x][2]];
            scaled[1] = g_yjkRescale[g_rgbImage[y][x][1]];
            scaled[2] = g_yjkRescale[g_rgbImage[y][x][0]];
            scaled[3] = contrast[x];
            g_carryWeight[y][x] = 319 - contrast[x];
        }
    });
}
