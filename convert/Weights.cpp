// Contrast value: squared differences to the eight neighbours (diagonals at a
// quarter), scaled per channel, square-rooted and averaged over the channels.
#include "convert/Weights.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChannelFactor[3] = {2, 4, 3};  // red, green, blue

int Square(int d) { return d * d; }

// 3 x the square root of a scaled sum, truncated, reaches the cap 511 from
// this sum on; below it a table holds the very value the double square root
// gives, and one more entry holds the cap for every larger sum.
constexpr int kCappedFrom = 29014;
static_assert(kCappedFrom * 9 >= 511 * 511 && (kCappedFrom - 1) * 9 < 511 * 511);

struct ChannelMeasureTable {
    int d[kCappedFrom + 1];
    ChannelMeasureTable() {
        for (int s = 0; s < kCappedFrom; ++s) d[s] = static_cast<int>(3.0 * std::sqrt(static_cast<double>(s)));
        d[kCappedFrom] = 511;
    }
};

// Built on first use, read-only after.
const int* ChannelMeasures() {
    static const ChannelMeasureTable table;
    return table.d;
}

inline int ChannelMeasure(const int* measures, int scaled) { return measures[std::min(scaled, kCappedFrom)]; }

inline int ContrastOfChannelSum(int sum) { return std::min(sum / 3, 511) / 2; }

}  // namespace

int ContrastValue(const Picture& picture, int y, int x) {
    const int w = picture.Width(), h = picture.Height();
    const int up = std::max(y - 1, 0);
    const int down = std::min(y + 1, h - 1);
    const int left = std::max(x - 1, 0);
    const int right = std::min(x + 1, w - 1);
    const int* measures = ChannelMeasures();
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int v = picture.At(y, x)[c];
        const int s = Square(v - picture.At(up, x)[c]) + Square(v - picture.At(down, x)[c]) +
                      Square(v - picture.At(y, left)[c]) + Square(v - picture.At(y, right)[c]) +
                      Square(v - picture.At(up, left)[c]) / 4 + Square(v - picture.At(up, right)[c]) / 4 +
                      Square(v - picture.At(down, left)[c]) / 4 + Square(v - picture.At(down, right)[c]) / 4;
        const int scaled = s * kChannelFactor[c] / 5 + 1;
        sum += ChannelMeasure(measures, scaled);
    }
    return ContrastOfChannelSum(sum);
}

namespace {

// Contrast of a pixel with all eight neighbours inside the picture: the same
// sums as ContrastValue without the clamping. up, row and down are the
// pixels of lines y - 1, y and y + 1, four bytes each.
int InteriorContrast(const int* measures, const uint8_t* up, const uint8_t* row, const uint8_t* down, int x) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int at = 4 * x + c;
        const int v = row[at];
        const int s = Square(v - up[at]) + Square(v - down[at]) + Square(v - row[at - 4]) + Square(v - row[at + 4]) +
                      Square(v - up[at - 4]) / 4 + Square(v - up[at + 4]) / 4 + Square(v - down[at - 4]) / 4 +
                      Square(v - down[at + 4]) / 4;
        sum += ChannelMeasure(measures, s * kChannelFactor[c] / 5 + 1);
    }
    return ContrastOfChannelSum(sum);
}

void InteriorContrastsPlain(const uint8_t* up, const uint8_t* row, const uint8_t* down, int x0, int x1, int* out) {
    const int* measures = ChannelMeasures();
    for (int x = x0; x < x1; ++x) out[x] = InteriorContrast(measures, up, row, down, x);
}

#if defined(__x86_64__)

#define CONTRAST_AVX2 __attribute__((target("avx2")))

// Two pixels, eight bytes, widened to eight lanes.
CONTRAST_AVX2 inline __m256i Load8(const uint8_t* at) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
}

CONTRAST_AVX2 inline __m256i SquaredDifference(__m256i v, const uint8_t* at) {
    const __m256i d = _mm256_sub_epi32(v, Load8(at));
    return _mm256_mullo_epi32(d, d);
}

// The channel measures of two pixels, their red, green, blue and spare in
// the eight lanes. The spare lanes take the channel factor 0, so whatever
// they hold they end at the sum 1; they are masked out afterwards.
CONTRAST_AVX2 inline __m256i PairMeasures(const int* measures, const uint8_t* up, const uint8_t* row, const uint8_t* down,
                                          int at) {
    const __m256i factor = _mm256_setr_epi32(2, 4, 3, 0, 2, 4, 3, 0);
    const __m256i channels = _mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0);
    // x / 5 = x * ceil(2^34 / 5) >> 34 for every unsigned 32-bit x.
    const __m256i fifth = _mm256_set1_epi32(static_cast<int>(0xCCCCCCCDu));
    const __m256i v = Load8(row + at);
    const __m256i sides =
        _mm256_add_epi32(_mm256_add_epi32(SquaredDifference(v, up + at), SquaredDifference(v, down + at)),
                         _mm256_add_epi32(SquaredDifference(v, row + at - 4), SquaredDifference(v, row + at + 4)));
    // Squares are not negative: a shift by 2 is the division by 4.
    const __m256i corners =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_srli_epi32(SquaredDifference(v, up + at - 4), 2),
                                          _mm256_srli_epi32(SquaredDifference(v, up + at + 4), 2)),
                         _mm256_add_epi32(_mm256_srli_epi32(SquaredDifference(v, down + at - 4), 2),
                                          _mm256_srli_epi32(SquaredDifference(v, down + at + 4), 2)));
    const __m256i weighted = _mm256_mullo_epi32(_mm256_add_epi32(sides, corners), factor);
    const __m256i evenFifths = _mm256_srli_epi64(_mm256_mul_epu32(weighted, fifth), 34);
    const __m256i oddFifths = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(weighted, 32), fifth), 34);
    const __m256i scaled =
        _mm256_add_epi32(_mm256_or_si256(evenFifths, _mm256_slli_epi64(oddFifths, 32)), _mm256_set1_epi32(1));
    const __m256i index = _mm256_min_epu32(scaled, _mm256_set1_epi32(kCappedFrom));
    return _mm256_and_si256(_mm256_i32gather_epi32(measures, index, sizeof(int)), channels);
}

// Four pixels at a time: after the lane adds, the channel sums of pixels x
// and x + 2 lie in lanes 0 and 1, those of x + 1 and x + 3 in lanes 4 and 5.
CONTRAST_AVX2 void InteriorContrastsAvx2(const uint8_t* up, const uint8_t* row, const uint8_t* down, int x0, int x1,
                                         int* out) {
    // sum / 3 = sum * 43691 >> 17 for sums up to 3 x 511.
    const __m256i third = _mm256_set1_epi32(43691);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 3, 6, 7);
    const int* measures = ChannelMeasures();
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        const __m256i first = PairMeasures(measures, up, row, down, 4 * x);
        const __m256i second = PairMeasures(measures, up, row, down, 4 * x + 8);
        const __m256i halves = _mm256_hadd_epi32(first, second);
        const __m256i sums = _mm256_hadd_epi32(halves, halves);
        const __m256i thirds = _mm256_srli_epi32(_mm256_mullo_epi32(sums, third), 17);
        const __m256i contrast = _mm256_srli_epi32(_mm256_min_epi32(thirds, _mm256_set1_epi32(511)), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(contrast, order)));
    }
    for (; x < x1; ++x) out[x] = InteriorContrast(measures, up, row, down, x);
}

#endif

}  // namespace

void ContrastRow(const Picture& picture, int y, int* out, bool avx2) {
    const int w = picture.Width(), h = picture.Height();
    if (y == 0 || y == h - 1) {
        for (int x = 0; x < w; ++x) out[x] = ContrastValue(picture, y, x);
        return;
    }
    out[0] = ContrastValue(picture, y, 0);
    out[w - 1] = ContrastValue(picture, y, w - 1);
    auto interior = InteriorContrastsPlain;
#if defined(__x86_64__)
    if (avx2) interior = InteriorContrastsAvx2;
#else
    (void)avx2;
#endif
    interior(picture.Row(y - 1), picture.Row(y), picture.Row(y + 1), 1, w - 1, out);
}

std::vector<int> BuildCarryWeights(const Picture& picture, bool midColor, bool avx2) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<int> weights(static_cast<size_t>(w) * h, 0);
    if (!midColor) return weights;
    for (int y = 0; y < h; ++y) {
        int* row = weights.data() + static_cast<size_t>(y) * w;
        ContrastRow(picture, y, row, avx2);
        for (int x = 0; x < w; ++x) row[x] = 255 - row[x];
    }
    return weights;
}
