// Used-code tables and the weighted nearest-distance sum of the fast palette
// searches, with an AVX2 version chosen at run time where the processor has it.
#include "convert/UsedCodes.h"
#include "convert/ProcessorFeatures.h"

#include <immintrin.h>

#include <algorithm>

int g_usedCodeCount;
int g_usedPaddedCount;
alignas(32) int g_usedCode[kColorCodes];
alignas(32) int g_usedWeight[kColorCodes];
alignas(32) int g_usedDistance[kColorCodes][kColorCodes];

namespace {

// Codes whose running sum is tested at once: a sum over fewer codes would test
// more often than it saves.
constexpr int kCostStride = 32;

#define USED_CODES_AVX2 __attribute__((target("avx2")))

USED_CODES_AVX2 inline int64_t SumOfLanes(__m256i sum) {
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return static_cast<int64_t>(_mm_cvtsi128_si64(half)) + _mm_extract_epi64(half, 1);
}

USED_CODES_AVX2 int64_t UsedCodesCostAvx2(const int* nearest, const int* const rows[], int rowCount, int64_t limit) {
    const int count = g_usedPaddedCount;
    // Four 64-bit sums; every product of a weight and a distance is below 2^31.
    __m256i sum = _mm256_setzero_si256();
    for (int start = 0; start < count; start += kCostStride) {
        const int end = std::min(count, start + kCostStride);
        for (int i = start; i < end; i += 8) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearest + i));
            for (int r = 0; r < rowCount; ++r) {
                d = _mm256_min_epi32(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[r] + i)));
            }
            const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_usedWeight + i));
            sum = _mm256_add_epi64(sum, _mm256_mul_epu32(d, w));
            sum = _mm256_add_epi64(sum, _mm256_mul_epu32(_mm256_srli_epi64(d, 32), _mm256_srli_epi64(w, 32)));
        }
        const int64_t running = SumOfLanes(sum);
        if (running > limit) return running;
    }
    return SumOfLanes(sum);
}

}  // namespace

void BuildUsedCodes() {
    int count = 0;
    for (int code = 0; code < kColorCodes; ++code) {
        if (g_codeWeight[code] > 0) g_usedCode[count++] = code;
    }
    // Heaviest codes first, so that a losing candidate passes the best total
    // after fewer codes; equal weights keep code order.
    std::stable_sort(g_usedCode, g_usedCode + count, [](int a, int b) { return g_codeWeight[a] > g_codeWeight[b]; });
    g_usedCodeCount = count;
    g_usedPaddedCount = (count + 7) / 8 * 8;
    for (int i = 0; i < g_usedPaddedCount; ++i) g_usedWeight[i] = i < count ? g_codeWeight[g_usedCode[i]] : 0;
    for (int t = 0; t < kColorCodes; ++t) {
        for (int i = 0; i < g_usedPaddedCount; ++i)
            g_usedDistance[t][i] = i < count ? g_codeDistance[t][g_usedCode[i]] : 0;
    }
}

int64_t UsedCodesCostPlain(const int* nearest, const int* const rows[], int rowCount, int64_t limit) {
    int64_t sum = 0;
    for (int start = 0; start < g_usedPaddedCount; start += kCostStride) {
        const int end = std::min(g_usedPaddedCount, start + kCostStride);
        for (int i = start; i < end; ++i) {
            int d = nearest[i];
            for (int r = 0; r < rowCount; ++r) d = std::min(d, rows[r][i]);
            sum += static_cast<int64_t>(g_usedWeight[i]) * d;
        }
        if (sum > limit) return sum;
    }
    return sum;
}

int64_t UsedCodesCost(const int* nearest, const int* const rows[], int rowCount, int64_t limit) {
    static const bool avx2 = ProcessorHasAvx2();
    return avx2 ? UsedCodesCostAvx2(nearest, rows, rowCount, limit)
                : UsedCodesCostPlain(nearest, rows, rowCount, limit);
}
