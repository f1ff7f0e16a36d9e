// Fuzz target: arbitrary bytes as a screen file of any mode, one page or both
// pages of an interlace pair, through the header check, the palette table and
// the layout codecs. A refusal must say why; an accepted file must decode into a
// picture of the mode's width and at most 424 lines, reading nothing beyond
// the file's data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "screenfile/Bsave.h"
#include "screenfile/VideoMemory.h"

using fuzzchecks::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ModeFacts& layout = Facts(kScreenModes[(data[0] & 0x3F) % 6]);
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
    DecodeScreen(layout, pages, pageCount, levels, picture);
    Require(picture.width == layout.lineWidth, "a line is as wide as the mode's screen");
    Require(picture.height >= 1 && picture.height <= 424, "at most 424 lines");
    Require(picture.rgb.size() == static_cast<size_t>(picture.width) * picture.height * 3, "three bytes a pixel");
    const ViewPicture doubled = ScalePicture(picture, 2, 2);
    Require(doubled.rgb[doubled.rgb.size() - 1] == picture.rgb[picture.rgb.size() - 1], "scaling keeps the colours");
    return 0;
}
