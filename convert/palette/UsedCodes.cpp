// Used-code tables and the weighted nearest-distance sum of the fast palette
// searches, with an AVX2 version where the processor has it.
#include "convert/palette/UsedCodes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>

namespace {

// Codes whose running sum is tested at once: a sum over fewer codes would test
// more often than it saves.
constexpr int kCostStride = 32;

#if defined(__x86_64__)

#define USED_CODES_AVX2 __attribute__((target("avx2")))

USED_CODES_AVX2 inline int64_t SumOfLanes(__m256i sum) {
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return static_cast<int64_t>(_mm_cvtsi128_si64(half)) + _mm_extract_epi64(half, 1);
}

USED_CODES_AVX2 int64_t UsedCodesCostAvx2(const UsedCodes& used, const int* nearest, const uint16_t* const rows[],
                                          int rowCount, int64_t limit) {
    const int count = used.padded;
    // Four 64-bit sums; every product of a weight and a distance is below 2^31.
    __m256i sum = _mm256_setzero_si256();
    for (int start = 0; start < count; start += kCostStride) {
        const int end = std::min(count, start + kCostStride);
        for (int i = start; i < end; i += 8) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearest + i));
            for (int r = 0; r < rowCount; ++r) {
                const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + i));
                d = _mm256_min_epi32(d, _mm256_cvtepu16_epi32(row));
            }
            const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(used.weight + i));
            sum = _mm256_add_epi64(sum, _mm256_mul_epu32(d, w));
            sum = _mm256_add_epi64(sum, _mm256_mul_epu32(_mm256_srli_epi64(d, 32), _mm256_srli_epi64(w, 32)));
        }
        const int64_t running = SumOfLanes(sum);
        if (running > limit) return running;
    }
    return SumOfLanes(sum);
}

#endif

}  // namespace

void BuildUsedCodes(const CodeTables& tables, UsedCodes& used) {
    const CodeWeights& weight = tables.weight;
    int count = 0;
    for (int code = 0; code < kColorCodes; ++code) {
        if (weight[code] > 0) used.code[count++] = code;
    }
    // Heaviest codes first, so that a losing candidate passes the best total
    // after fewer codes; equal weights keep code order.
    std::stable_sort(used.code, used.code + count, [&weight](int a, int b) { return weight[a] > weight[b]; });
    used.count = count;
    used.padded = (count + 7) / 8 * 8;
    for (int i = 0; i < used.padded; ++i) used.weight[i] = i < count ? weight[used.code[i]] : 0;
    used.distance.assign(static_cast<size_t>(kColorCodes) * used.padded, 0);
    for (int t = 0; t < kColorCodes; ++t) {
        uint16_t* row = used.distance.data() + static_cast<size_t>(t) * used.padded;
        for (int i = 0; i < count; ++i) row[i] = static_cast<uint16_t>(CodeDistance(tables.method, t, used.code[i]));
    }
}

int64_t UsedCodesCostPlain(const UsedCodes& used, const int* nearest, const uint16_t* const rows[], int rowCount,
                           int64_t limit) {
    int64_t sum = 0;
    for (int start = 0; start < used.padded; start += kCostStride) {
        const int end = std::min(used.padded, start + kCostStride);
        for (int i = start; i < end; ++i) {
            int d = nearest[i];
            for (int r = 0; r < rowCount; ++r) d = std::min(d, static_cast<int>(rows[r][i]));
            sum += static_cast<int64_t>(used.weight[i]) * d;
        }
        if (sum > limit) return sum;
    }
    return sum;
}

int64_t UsedCodesCost(const UsedCodes& used, const int* nearest, const uint16_t* const rows[], int rowCount, int64_t limit,
                      bool avx2) {
#if defined(__x86_64__)
    if (avx2) return UsedCodesCostAvx2(used, nearest, rows, rowCount, limit);
#else
    (void)avx2;
#endif
    return UsedCodesCostPlain(used, nearest, rows, rowCount, limit);
}
