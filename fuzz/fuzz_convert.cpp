// Fuzz target: a whole conversion of a small bitmap, mostly valid, in the mode
// and with the options the input chooses (FuzzCase.h), then the screen files
// and the test bitmap, all in memory. Checks what every converter promises
// the rest of the system: a known message, or a result plane, palette and
// preview of the picture's sizes with values the mode allows, and files of
// the mode's sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCase.h"
#include "FuzzChecks.h"
#include "convert/Convert.h"
#include "image/BmpDecode.h"
#include "screenfile/Bsave.h"
#include "screenfile/ScreenFiles.h"
#include "screenfile/TestBitmap.h"

using fuzzchecks::IsInputMessage;
using fuzzchecks::Require;

namespace {

// A palette chosen for a SCREEN 3 picture lies past its tables, so its file
// runs on to the palette's end.
size_t ScreenFileSize(const Conversion& c) {
    const ModeFacts& facts = Facts(c.mode);
    int end = facts.PageEndsWithPicture() ? BytePerPixelEndAddress(c.height) : facts.endAddress;
    if (c.msx1Palette == Msx1Palette::Picture && !facts.PageEndsWithPicture())
        end = std::max(end, facts.paletteAddress + 2 * facts.paletteSlots - 1);
    return kBsaveHeaderBytes + static_cast<size_t>(end) + 1;
}

// The plane: rows and stride of the mode, colour numbers within the palette,
// 0 right of the picture.
void CheckPlane(const Conversion& c, const ConvertOptions& options) {
    const ModeFacts& facts = Facts(options.mode);
    const bool palette = facts.family == ModeFamily::Palette;
    const int rows = facts.usesInterlace && !options.interlace ? 2 * c.height : c.height;
    Require(c.planeRows == rows && c.planeStride == facts.lineWidth, "the plane has the mode's rows and width");
    Require(c.plane.size() == static_cast<size_t>(rows) * c.planeStride, "the plane holds its rows");
    const int largest = options.ColorCount() - 1;
    const int block = facts.UsesMsx1Colours() ? facts.blockWidth : 1;
    const int blockEnd = (c.width + block - 1) / block * block;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < c.planeStride; ++column) {
            const int value = c.PlaneAt(row, column);
            if (column >= c.width) {
                // The pattern modes' last block, cut by the picture's edge, shows its colours across.
                if (column < blockEnd) {
                    Require(value >= 1 && value <= 15, "a cut block is filled with its colours");
                } else {
                    Require(value == 0, "the plane is 0 right of the picture");
                }
            } else if (facts.UsesMsx1Colours()) {
                Require(value >= 1 && value <= 15, "the pattern modes use colours 1..15");
            } else if (palette) {
                Require(value <= largest, "a colour number fits the palette");
            } else if (facts.layout == VramLayout::Yjk && facts.NamesSlots()) {
                Require((value & 8) == 0, "YJK luminances beside palette slots are even");
            }
        }
    }
}

void CheckPreview(const Conversion& c, const ConvertOptions& options) {
    const ModeFacts& facts = Facts(options.mode);
    const int rows = facts.usesInterlace && options.interlace ? facts.previewRowsInterlaced : facts.previewRows;
    Require(c.previewWidth == facts.previewColumns * c.width, "the preview is the picture's width at scale");
    Require(c.previewHeight == std::min(rows * c.height, kPreviewMaxHeight), "the preview is the picture's height");
    Require(c.preview.size() == static_cast<size_t>(c.previewWidth) * c.previewHeight * 3, "three bytes a pixel");
}

void CheckPalette(const Conversion& c, const ConvertOptions& options) {
    const int count = options.ColorCount();
    for (int slot = 0; slot < 16; ++slot) {
        for (int k = 0; k < 3; ++k) {
            Require(c.palette[slot][k] >= 0 && c.palette[slot][k] <= 7, "palette levels are 0..7");
            if (slot >= count) Require(c.palette[slot][k] == 0, "palette slots beyond the colour count are 0");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzcase::Decoded d = fuzzcase::Decode(data, size);
    ConvertOptions options;
    options.mode = *ModeFromNumber(d.screen);
    options.interlace = d.interlace != 0;
    options.midColor = d.midColor != 0;
    options.tile = d.tile != 0;
    options.forceWhite = d.forceWhite != 0;
    options.color0Black = d.color0Black != 0;
    options.method = static_cast<PaletteMethod>(d.method);
    options.dither = static_cast<Dither>(d.dither);
    options.colors = Facts(options.mode).maxColors == 4 ? d.colors6 : d.colors;
    options.msx1Palette = static_cast<Msx1Palette>(d.msx1Palette);

    const DecodedBmp decoded = DecodeBmp(d.file, InputLimits(options.mode, options.interlace));
    if (!decoded.refusal.empty()) {
        Require(IsInputMessage(decoded.refusal), "a refusal is one of the input stage's messages");
        return 0;
    }
    Engine engine;
    engine.threads = 1;
    const Conversion c = Convert(options, decoded.picture, engine);
    Require(c.width == decoded.picture.Width() && c.height == decoded.picture.Height(), "the result has the size");
    CheckPlane(c, options);
    CheckPreview(c, options);
    if (Facts(options.mode).family == ModeFamily::Palette) CheckPalette(c, options);
    const std::vector<ScreenFile> files = BuildScreenFiles(c);
    Require(files.size() == (c.interlace ? 2u : 1u), "an interlaced picture has two pages");
    for (const ScreenFile& file : files) {
        Require(file.bytes.size() == ScreenFileSize(c), "a screen file has its mode's size");
    }
    Require(BuildTestBitmap(c).size() == kBmpHeaderBytes + c.preview.size(), "the test bitmap is the preview area");
    return 0;
}
