// The YJK group search: for every group of four pixels, the (J, K) pair and
// the four luminances of smallest weighted error, written as the group's four
// VRAM bytes into the result plane.
#pragma once

#include <cstdint>

#include "convert/engine/Engine.h"
#include "convert/yjk/YjkTables.h"
#include "core/Conversion.h"

// What the search works from.
struct YjkJob {
    int mask;  // luminance mask: 30 for SCREEN 10, 31 for SCREEN 12
    const Picture& picture;
    bool carry;  // intermediate colours: carried error within pixel pairs
};

// Every candidate of every group, one after another, in plain code
// throughout: the reference the fast search is checked against.
void SearchGroupsPlain(const YjkJob& job, Conversion& result);

// The same bytes in a fraction of the time, rows shared among the engine's threads.
void SearchGroupsFast(const YjkJob& job, const Engine& engine, Conversion& result);

// A group's four VRAM bytes from its luminances (left to right) and its pair.
void PackYjkGroup(const int luma[4], int j, int k, uint8_t* bytes);
