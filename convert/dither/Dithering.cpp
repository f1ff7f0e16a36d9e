// Kernels, threshold patterns and the rows of waiting error.
#include "convert/dither/Dithering.h"

#include <algorithm>

namespace {

constexpr DiffusionTap kSierra[] = {{1, 0, 5 / 32.0f}, {2, 0, 3 / 32.0f}, {-2, 1, 2 / 32.0f}, {-1, 1, 4 / 32.0f},
                                    {0, 1, 5 / 32.0f}, {1, 1, 4 / 32.0f}, {2, 1, 2 / 32.0f},  {-1, 2, 2 / 32.0f},
                                    {0, 2, 3 / 32.0f}, {1, 2, 2 / 32.0f}};

// Recursive Bayer index matrices of 2^k x 2^k cells.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int Bayer8Rank(int y, int x) {
    // An 8 x 8 matrix is four copies of the 4 x 4 one interleaved by the 2 x 2 pattern.
    static constexpr int kBayer2[2][2] = {{0, 2}, {3, 1}};
    return 4 * kBayer4[y >> 1 & 3][x >> 1 & 3] + kBayer2[y & 1][x & 1];
}

}  // namespace

std::span<const DiffusionTap> DiffusionTaps(Dither dither) {
    if (dither == Dither::Sierra) return kSierra;
    return kFloydTaps;
}

float OrderedThreshold(Dither dither, int y, int x) {
    if (dither == Dither::Bayer8) return (static_cast<float>(Bayer8Rank(y & 7, x & 7)) + 0.5f) / 64.0f;
    return (static_cast<float>(kBayer4[y & 3][x & 3]) + 0.5f) / 16.0f;
}

ErrorRows::ErrorRows(int width) {
    for (auto& row : m_rows) row.assign(static_cast<size_t>(width + 2 * kMargin), LinearRgb{});
    Aim();
}

void ErrorRows::Aim() {
    for (int dy = 0; dy < 3; ++dy) m_at[dy] = m_rows[(m_current + dy) % 3].data() + kMargin;
}

void ErrorRows::NextRow() {
    std::fill(m_rows[m_current].begin(), m_rows[m_current].end(), LinearRgb{});
    m_current = (m_current + 1) % 3;
    Aim();
}
