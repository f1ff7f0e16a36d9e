// The YJK group search: for every group of four pixels, the (J, K) pair and
// the four luminances of smallest weighted error, written as the group's four
// VRAM bytes to g_indexPlane. Reads g_scaledImage, g_carryWeight, g_yjkTable
// and g_bMidColor; the tables must be built for the picture first.
#pragma once

#include <cstdint>

// Every candidate of every group, one after another: the reference the fast
// search is checked against.
void SearchGroupsPlain(int w, int h);

// The same bytes in a fraction of the time.
void SearchGroupsFast(int w, int h);

// 1: ConvertS10S12 runs SearchGroupsPlain instead (comparisons, benchmarks).
extern int g_bYjkPlainSearch;

// Worker threads for the rows of a conversion (scaling and the fast search);
// 0: one per processor core. The bytes do not depend on it.
extern int g_nYjkThreads;

// Widest vectors SearchGroupsFast may use where the processor has them: 256
// (AVX2, the start value) or 0 (plain code). The bytes do not depend on it.
extern int g_nYjkVectorBits;

// A group's four VRAM bytes from its luminances (left to right) and its pair.
void PackYjkGroup(const int luma[4], int j, int k, uint8_t* bytes);
