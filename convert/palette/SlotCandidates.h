// The choice of one palette slot's code among the 512 candidates, shared by
// the fast palette searches: the candidate of least total, the lowest code
// among equal totals, which is what trying the codes in ascending order and
// keeping only a strictly smaller total amounts to.
#pragma once

#include <cstdint>

// Total of candidate code t, or any value above limit once the total is
// known to exceed it.
using CandidateCost = int64_t (*)(const void* context, int t, int64_t limit);

// Tries hint first, so that a good total bounds the others from the start,
// then every other code; a candidate is abandoned as soon as it cannot win.
int BestSlotCode(int hint, CandidateCost cost, const void* context);
