// Palette creation for SCREEN 6: the slot-by-slot search judges a palette by
// the colours its slots show and by the mixes of every two of them (half and
// half, three to one, one to three), since four colours alone are too few.
#pragma once

#include <cstdint>

#include "convert/engine/Engine.h"
#include "convert/palette/CodeTables.h"
#include "convert/palette/UsedCodes.h"
#include "core/ScreenColors.h"

// Room for every slot and three mixes of every pair of all 16 slots, though
// SCREEN 6 uses at most 4 slots (22 candidates).
constexpr int kMaxMixCandidates = 16 + 3 * (16 * 15 / 2);

// Codes the active slots of the palette show, alone and mixed, slots
// ascending: every slot, then the halves, then the three-to-one and the
// one-to-three mixes of every pair i < j, each level mix rounded down.
// Returns the count.
int BuildMixCandidates(const PaletteLevels& palette, int n, const bool active[16], int candidates[kMaxMixCandidates]);

// Sum over all codes E of weight[E] times the distance from E to the nearest
// candidate; stops adding once the sum exceeds limit.
int64_t MixCandidatesCost(const CodeTables& tables, const int candidates[], int count, int64_t limit);

// True when slots 0..n-1 of the palette differ from previousLevels, which then
// takes their levels: the end-of-pass test of both searches.
bool PaletteChangedSince(const PaletteLevels& palette, int n, int previousLevels[16][3]);

// Up to 32 passes over slots firstSlot..n-1 of the palette, each slot taking the
// lowest code of least cost with the candidates of the active slots. A slot
// becomes active when its search begins. Ends when a pass leaves slots
// 0..n-1 as previousLevels holds them. Builds the whole candidate list for
// every code tried and judges it against every colour code.
void SearchMixedSlotsPlain(const CodeTables& tables, PaletteLevels& palette, int n, int firstSlot, bool active[16],
                           int previousLevels[16][3]);

// The same search over the used codes only: while slot m is searched, the
// other active slots and their mixes with each other stay fixed and fold
// into one nearest distance per code, so each code tried adds only itself
// and its mixes with the other active slots.
void SearchMixedSlotsFast(const UsedCodes& used, bool avx2, PaletteLevels& palette, int n, int firstSlot,
                          bool active[16], int previousLevels[16][3]);

// The SCREEN 6 palette stage: search, white last, force white by fixing the
// first searched slot to white and searching the others again, white last
// again. Slots n..15 are 0. Runs the fast search unless the engine asks for
// the plain one.
PaletteLevels CreateMixedPalette(const CodeTables& tables, int n, bool color0Black, bool forceWhite,
                                 const Engine& engine);
