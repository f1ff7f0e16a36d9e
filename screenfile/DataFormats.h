// The bytes of a conversion for game code that loads them itself, encoded
// from the same VRAM pages and palette table as the BSAVE files:
// - raw: each page's pixel bytes of the picture's lines, line after line
//   (an interlaced pair: the first page's lines, then the second's), and
//   apart from them the 32-byte palette file of the palette modes: the
//   register bytes 0RRR0BBB, 00000GGG of slots 0 to 15, slots the mode's
//   table does not carry (SCREEN 6: 4 to 15) zero;
//   The pattern modes give their tables whole instead (pattern generator,
//   name table, colour table), one after the other;
// - c: a header with const unsigned char arrays of the same bytes and their
//   sizes as constants;
// - asm: the same as labelled db lines for Z80 assemblers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screenfile/OutputFormats.h"
#include "screenfile/ScreenFiles.h"

// Bytes of the palette file: 16 slots of two register bytes.
constexpr size_t kPaletteFileBytes = 32;

// The pixel bytes of the first lines page lines of each page (all the
// picture's lines when lines is 0 or more than it has), pages one after the other.
std::vector<uint8_t> RawPixels(const ScreenImage& image, int lines);
// The 32-byte palette file; empty in the modes without a palette table.
std::vector<uint8_t> RawPalette(const ScreenImage& image);

// The name made a C identifier: letters, digits and '_' kept, anything else
// '_', a leading digit behind a '_'; "picture" when nothing is left.
std::string SymbolName(const std::string& name);

// The C header or the assembler include of the pixels (limited to lines as
// RawPixels is) and the palette, its names starting with symbol.
std::string CHeaderText(const ScreenImage& image, int lines, const std::string& symbol);
std::string AsmIncludeText(const ScreenImage& image, int lines, const std::string& symbol);
