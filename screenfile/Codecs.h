// The codecs of the layout families, for the registry, and what they share.
#pragma once

#include <cstdint>
#include <vector>

#include "screenfile/VideoMemory.h"

const LayoutCodec& BitmapLayoutCodec();
const LayoutCodec& YjkLayoutCodec();
const LayoutCodec& PatternLayoutCodec();
const LayoutCodec& BlockLayoutCodec();

// Palette slots 0..count-1 as register bytes 0RRR0BBB, 00000GGG.
std::vector<uint8_t> PaletteTable(const PaletteLevels& palette, int count);

// The MSX1 pattern modes: a palette chosen for the picture goes into the
// image and into video memory where MSX2 BASIC keeps it, the page growing to
// hold it; with fixed MSX1 colours nothing is written.
void PutChosenPalette(const ModeFacts& mode, const Conversion& c, ScreenImage& image, std::vector<uint8_t>& vram);

// The widest line of any mode, in bytes.
inline constexpr int kMaxLineBytes = 256;

// The bytes of line `line` of a page: in place where the page holds them
// all, else copied into spare with the bytes beyond the data as 0.
const uint8_t* LineBytes(const ModeFacts& mode, const std::vector<uint8_t>& page, int line,
                         uint8_t (&spare)[kMaxLineBytes]);

// The byte at address of a page; 0 beyond the data a file brought.
inline uint8_t ByteAt(const std::vector<uint8_t>& page, size_t address) {
    return address < page.size() ? page[address] : 0;
}

// Where table t of a pattern mode starts: its patterns, names and colours
// lie where the mode table says.
inline size_t TableAddress(const ModeFacts& mode, int t) { return static_cast<size_t>(mode.tables[t].address); }
