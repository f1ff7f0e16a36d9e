// The colour codes a picture uses (weight above 0), heaviest first, with
// their weights and the distance from every code to each of them: the compact
// tables the fast palette searches sum their costs over, since codes of
// weight 0 add nothing to any cost.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette/CodeTables.h"

// The count is rounded up to whole vectors of 8, the padding weighing 0 at
// distance 0.
struct UsedCodes {
    int count = 0;   // codes of weight above 0
    int padded = 0;  // count rounded up to a multiple of 8
    alignas(32) int code[kColorCodes];
    alignas(32) int weight[kColorCodes];
    // Row t, padded entries: the code distance between code t and each used
    // code. Code distances stay below 2^16 (at most 3 x 7^4); two bytes an
    // entry halve the table, which a short run pays for in fresh pages.
    std::vector<uint16_t> distance;
    const uint16_t* Row(int t) const { return distance.data() + static_cast<size_t>(t) * padded; }
};

// Larger than any code distance: the nearest distance of a code before any
// palette colour is counted.
constexpr int kNoDistance = 1 << 30;

// The used codes of the tables' weights.
void BuildUsedCodes(const CodeTables& tables, UsedCodes& used);

// Sum over the used codes i of weight[i] x the least of nearest[i] and
// rows[0][i] .. rows[rowCount - 1][i], each a row of the used distances (at
// least one). The running sum is tested every few codes and returned as soon
// as it exceeds limit; a sum at or below limit is exact. With AVX2 where
// allowed.
int64_t UsedCodesCost(const UsedCodes& used, const int* nearest, const uint16_t* const rows[], int rowCount, int64_t limit,
                      bool avx2);

// The same sum in plain code (the reference the vector code is checked against).
int64_t UsedCodesCostPlain(const UsedCodes& used, const int* nearest, const uint16_t* const rows[], int rowCount,
                           int64_t limit);
