// Decoding the pixel area of a screen file back into a picture, with the
// colours the converters' previews show.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

// Red, green, blue bytes a pixel, rows from the top, no gaps.
struct ViewPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The palette an MSX2 starts with, for files that carry none.
extern const PaletteLevels kDefaultMsx2Palette;

// Takes the palette table of the mode from VRAM (first byte red x 16 + blue,
// second byte green, a slot) into the slots its pixels can name. False,
// leaving levels alone, when the data stops before the table's end.
bool ReadPaletteTable(const ModeFacts& mode, const std::vector<uint8_t>& vram, PaletteLevels& levels);

// Slots 0..count-1 from their register bytes (red x 16 + blue, then green).
void LevelsFromRegisters(const uint8_t* registers, int count, PaletteLevels& levels);

// Decodes one page, or both pages of an interlace pair (the first page holds
// the even lines, the second the odd ones), one picture pixel a pixel. The
// palette modes show their full 212 lines; SCREEN 8, 10 and 12 the lines the
// data reaches, at most 256. VRAM bytes the data does not reach are 0. Returns
// whether any pixel took its colour from the palette.
bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const PaletteLevels& levels,
                  ViewPicture& picture);

// Every pixel repeated across columns times and down rows times.
ViewPicture ScalePicture(const ViewPicture& picture, int columns, int rows);
