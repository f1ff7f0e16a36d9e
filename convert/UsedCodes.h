// The colour codes a picture uses (weight above 0), heaviest first, with
// their weights and the distance from every code to each of them: the compact
// tables the fast palette searches sum their costs over, since codes of
// weight 0 add nothing to any cost.
#pragma once

#include <cstdint>

#include "convert/CodeTables.h"

// Room for every code; the count is rounded up to whole vectors of 8, the
// padding weighing 0 at distance 0.
extern int g_usedCodeCount;    // codes of weight above 0
extern int g_usedPaddedCount;  // g_usedCodeCount rounded up to a multiple of 8
extern int g_usedCode[kColorCodes];
extern int g_usedWeight[kColorCodes];
// [t][i]: g_codeDistance between code t and used code i.
extern int g_usedDistance[kColorCodes][kColorCodes];

// Larger than any code distance: the nearest distance of a code before any
// palette colour is counted.
constexpr int kNoDistance = 1 << 30;

// Fills the tables above from g_codeWeight and g_codeDistance.
void BuildUsedCodes();

// Sum over the used codes i of g_usedWeight[i] x the least of nearest[i] and
// rows[0][i] .. rows[rowCount - 1][i], each a row of g_usedDistance (at least
// one). The running sum is tested every few codes and returned as soon as it
// exceeds limit; a sum at or below limit is exact.
int64_t UsedCodesCost(const int* nearest, const int* const rows[], int rowCount, int64_t limit);

// The same sum in plain code, whatever the processor has (the reference the
// vector code is checked against).
int64_t UsedCodesCostPlain(const int* nearest, const int* const rows[], int rowCount, int64_t limit);
