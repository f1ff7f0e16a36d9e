// The YJK group search: for every group of four pixels, the (J, K) pair and
// the four luminances of smallest weighted error, written as the group's four
// VRAM bytes to g_indexPlane. Reads g_scaledImage, g_carryWeight, g_yjkTable
// and g_bMidColor; the tables must be built for the picture first.
#pragma once

#include <cstdint>

// Every candidate of every group, one after another.
void SearchGroupsPlain(int w, int h);

// A group's four VRAM bytes from its luminances (left to right) and its pair.
void PackYjkGroup(const int luma[4], int j, int k, uint8_t* bytes);
