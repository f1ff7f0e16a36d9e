// Palette creation for the sixteen-colour modes: a coordinate search that
// gives each palette slot in turn the colour code that lowers the weighted
// distance of the picture's codes to their nearest slot the most, then white
// moved to the last slot and, on request, a forced white slot.
#pragma once

#include <cstdint>

constexpr int kMaxSearchPasses = 32;

// Levels of a slot of g_palette as a colour code, and back.
int PaletteSlotCode(int slot);
void SetPaletteSlotCode(int slot, int code);

// Cost of the slot codes 0..k-1: sum over all codes E of g_codeWeight[E] times
// the distance from E to its nearest slot code. Stops adding as soon as the
// sum exceeds limit, since such a candidate can no longer be kept.
int64_t SlotCodesCost(const int slotCodes[16], int k, int64_t limit);

// 1: the palette modes run their plain searches (palette, SCREEN 6 mixes,
// tiles, nearest colours), the reference the fast ones are checked against.
// The bytes do not depend on it.
extern int g_bPalettePlainSearch;

// Up to 32 passes over slots firstSlot..n-1; each slot takes the lowest code of
// least cost, judged in pass 0 against the slots before it, later against all
// n. whiteSlot (or -1) is not searched but holds white in every pass. Ends
// when a pass leaves the slot codes as the previous pass did. Keeps g_palette
// in step with the slot codes. Tries every code against every colour code.
void SearchSlotCodesPlain(int n, int firstSlot, int whiteSlot, int slotCodes[16], int previousCodes[16]);

// The same search over the used codes only (BuildUsedCodes first): while slot
// m is searched, the nearest distance over the other slots is fixed, so each
// candidate costs one pass of minima over the used codes, abandoned once it
// cannot win.
void SearchSlotCodesFast(int n, int firstSlot, int whiteSlot, int slotCodes[16], int previousCodes[16]);

// Swaps the levels of the last white slot of 0..n-1 with slot n-1, unless it
// is slot 0. Returns whether any slot is white.
bool MoveWhiteLast(int n);

// The whole palette stage: g_palette gets n colours from g_codeWeight and
// g_codeDistance; slots n..15 are 0. Runs the fast search unless
// g_bPalettePlainSearch is 1.
void CreatePalette(int n, bool color0Black, bool forceWhite);
