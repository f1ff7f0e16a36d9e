// The video memory of a screen mode: a conversion packed into its pages,
// pages unpacked into a picture, and the preview drawn from them. One codec
// a layout family does the packing and unpacking; the writers, the viewer and
// the converters' previews all go through it, so a preview shows exactly what
// the pages hold.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Conversion.h"
#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

// The pages of a conversion as VRAM bytes from address 0.
struct ScreenImage {
    ScreenMode mode = ScreenMode::Screen5;
    // Pages up to the palette table's end, zeros between the pixel lines and
    // the table; or, where a page ends with the picture, the picture's lines,
    // a 256-line picture whole (its BSAVE image loses the very last byte).
    std::vector<std::vector<uint8_t>> pages;
    std::vector<int> pictureLines;  // page lines the picture fills, for each page
    // The palette table as the files carry it: two register bytes a slot
    // (0RRR0BBB, 00000GGG); empty in the modes without one.
    std::vector<uint8_t> palette;
};

// Red, green, blue bytes a pixel, rows from the top, no gaps.
struct ViewPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Packs and unpacks the pages of one layout family.
class LayoutCodec {
   public:
    virtual ~LayoutCodec() = default;
    // The pages a conversion fills.
    virtual ScreenImage Pack(const ModeFacts& mode, const Conversion& conversion) const = 0;
    // Line `line` of a page as lineWidth pixels, red, green, blue each, into
    // rgb, a pixel naming colour n drawn as colours[n]; bytes beyond the
    // page's data count as 0. Returns whether any pixel named a colour.
    virtual bool UnpackLine(const ModeFacts& mode, const std::vector<uint8_t>& page, int line,
                            const SlotColours& colours, uint8_t* rgb) const = 0;
};

// The codec of a layout family.
const LayoutCodec& CodecOf(VramLayout layout);

ScreenImage BuildScreenImage(const Conversion& conversion);

// Picture lines packed into pages bitsPerPixel a pixel, the leftmost pixel in
// the high bits: page line y takes plane row y, or row 2y + page where the
// plane holds the lines of both pages (or each line twice); the palette table
// behind the lines where the mode has one.
ScreenImage PackLines(const ModeFacts& mode, const Conversion& conversion);

// Draws the conversion's preview from its pages: each picture pixel scaled
// as the mode shows it, within the preview's size.
void DrawPreview(Conversion& conversion);

// The palette an MSX2 starts with, for files that carry none.
extern const PaletteLevels kDefaultMsx2Palette;

// Takes the palette table of the mode from VRAM (first byte red x 16 + blue,
// second byte green, a slot) into the slots its pixels can name. False,
// leaving levels alone, when the data stops before the table's end.
bool ReadPaletteTable(const ModeFacts& mode, const std::vector<uint8_t>& vram, PaletteLevels& levels);

// Slots 0..count-1 from their register bytes (red x 16 + blue, then green).
void LevelsFromRegisters(const uint8_t* registers, int count, PaletteLevels& levels);

// Decodes one page, or both pages of an interlace pair (the first page holds
// the even lines, the second the odd ones), one picture pixel a pixel. Pages
// ending at a palette table show their full lines; the others the lines the
// data reaches, at most a page. VRAM bytes the data does not reach are 0.
// Returns whether any pixel took its colour from the palette.
bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const PaletteLevels& levels,
                  ViewPicture& picture);
// The same with the colours pixels name given whole: the MSX1 modes' fixed colours.
bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const SlotColours& colours,
                  ViewPicture& picture);

// SCREEN 2 and 4: the patterns each third of the screen uses (its highest
// name and one), as its name table says; zeros in the other modes.
std::array<int, 3> TilesPerThird(const ScreenImage& image);

// The colours a conversion's pixels name: its palette, or the MSX1 table it chose.
SlotColours ShownColours(const Conversion& conversion);

// Every pixel repeated across columns times and down rows times.
ViewPicture ScalePicture(const ViewPicture& picture, int columns, int rows);
