// Palette creation for the sixteen-colour modes: a coordinate search that
// gives each palette slot in turn the colour code that lowers the weighted
// distance of the picture's codes to their nearest slot the most, then white
// moved to the last slot and, on request, a forced white slot.
#pragma once

#include <cstdint>

#include "convert/engine/Engine.h"
#include "convert/palette/CodeTables.h"
#include "convert/palette/UsedCodes.h"
#include "core/ScreenColors.h"

constexpr int kMaxSearchPasses = 32;

// Levels of a palette slot as a colour code, and back.
int PaletteSlotCode(const PaletteLevels& palette, int slot);
void SetPaletteSlotCode(PaletteLevels& palette, int slot, int code);

// Cost of the slot codes 0..k-1: sum over all codes E of weight[E] times the
// distance from E to its nearest slot code. Stops adding as soon as the sum
// exceeds limit, since such a candidate can no longer be kept.
int64_t SlotCodesCost(const CodeTables& tables, const int slotCodes[16], int k, int64_t limit);

// Up to 32 passes over slots firstSlot..n-1; each slot takes the lowest code of
// least cost, judged in pass 0 against the slots before it, later against all
// n. whiteSlot (or -1) is not searched but holds white in every pass. Ends
// when a pass leaves the slot codes as the previous pass did. Keeps the
// palette in step with the slot codes. Tries every code against every colour code.
void SearchSlotCodesPlain(const CodeTables& tables, PaletteLevels& palette, int n, int firstSlot, int whiteSlot,
                          int slotCodes[16], int previousCodes[16]);

// The same search over the used codes only: while slot m is searched, the
// nearest distance over the other slots is fixed, so each candidate costs one
// pass of minima over the used codes, abandoned once it cannot win.
void SearchSlotCodesFast(const UsedCodes& used, bool avx2, PaletteLevels& palette, int n, int firstSlot, int whiteSlot,
                         int slotCodes[16], int previousCodes[16]);

// Swaps the levels of the last white slot of 0..n-1 with slot n-1, unless it
// is slot 0. Returns whether any slot is white.
bool MoveWhiteLast(PaletteLevels& palette, int n);

// The whole palette stage: n colours from the code tables; slots n..15 are 0.
// Runs the fast search unless the engine asks for the plain one.
PaletteLevels CreatePalette(const CodeTables& tables, int n, bool color0Black, bool forceWhite, const Engine& engine);
