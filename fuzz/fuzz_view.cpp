// Fuzz target: arbitrary bytes as a screen file of any mode, one page or both
// pages of an interlace pair, through the header check, the palette table and
// the layout codecs (the pattern modes' with the MSX2 levels or a fixed MSX1
// table). A refusal must say why; an accepted file must decode into a
// picture of the mode's width and at most 424 lines, reading nothing beyond
// the file's data.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "screenfile/Bsave.h"
#include "screenfile/VideoMemory.h"

using fuzzchecks::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The bitmap and YJK modes first, then the MSX1 pattern modes, so that a
    // selector below 6 names the mode it always did.
    static constexpr ScreenMode kModes[] = {ScreenMode::Screen5, ScreenMode::Screen6,  ScreenMode::Screen7,
                                            ScreenMode::Screen8, ScreenMode::Screen10, ScreenMode::Screen12,
                                            ScreenMode::Screen2, ScreenMode::Screen3,  ScreenMode::Screen4};
    const ModeFacts& layout = Facts(kModes[(data[0] & 0x3F) % std::size(kModes)]);
    const int pageCount = (data[0] & 0x40) != 0 && layout.usesInterlace ? 2 : 1;

    // A copy exactly as long as the file, so the sanitizer sees any read past it.
    const std::vector<uint8_t> file(data + 1, data + size);
    std::vector<uint8_t> pages[2];
    const std::string text = ParseBsave(file, pages[0]);
    if (!text.empty()) {
        Require(pages[0].empty(), "a refused file gives no data");
        return 0;
    }
    Require(!pages[0].empty() && pages[0].size() <= kVramBytes, "the data is VRAM from address 0");
    Require(pages[0].size() + kBsaveHeaderBytes <= size - 1, "the data lies within the file");
    if (pageCount == 2) pages[1].assign(pages[0].rbegin(), pages[0].rend());

    PaletteLevels levels = kDefaultMsx2Palette;
    ReadPaletteTable(layout, pages[0], levels);
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 3; ++c) Require(levels[slot][c] >= 0 && levels[slot][c] <= 7, "palette levels are 0..7");
    }
    ViewPicture picture;
    // The pattern modes' fixed colours, when the file carries no palette, as
    // any of the MSX1 tables.
    if (layout.UsesMsx1Colours() && (data[0] & 0x80) != 0) {
        DecodeScreen(layout, pages, pageCount, Msx1Colours(static_cast<Msx1Palette>((data[0] >> 6 & 1) + 1)), picture);
    } else {
        DecodeScreen(layout, pages, pageCount, levels, picture);
    }
    Require(picture.width == layout.lineWidth, "a line is as wide as the mode's screen");
    Require(picture.height >= 1 && picture.height <= 424, "at most 424 lines");
    Require(picture.rgb.size() == static_cast<size_t>(picture.width) * picture.height * 3, "three bytes a pixel");
    const ViewPicture doubled = ScalePicture(picture, 2, 2);
    Require(doubled.rgb[doubled.rgb.size() - 1] == picture.rgb[picture.rgb.size() - 1], "scaling keeps the colours");
    return 0;
}
