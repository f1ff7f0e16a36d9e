// The result of one conversion: what the screen files, the test bitmap and
// the preview are made from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Picture.h"
#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

struct Conversion {
    ScreenMode mode = ScreenMode::Screen7;
    bool interlace = false;  // SCREEN 6 and 7 pictures over two pages
    int width = 0;           // picture size
    int height = 0;

    // Result plane: colour numbers of the palette and pattern modes (SCREEN 6 and 7
    // without interlace: each picture line in two rows), VRAM bytes of
    // SCREEN 8, 10 and 12; planeStride bytes a row, planeRows rows.
    int planeStride = 0;
    int planeRows = 0;
    std::vector<uint8_t> plane;

    // Palette levels of the 16 slots (SCREEN 5, 6 and 7; the pattern modes' chosen colours).
    PaletteLevels palette{};
    // The fixed colours the pattern modes' colour numbers show; with
    // Msx1Palette::Picture, palette holds the colours chosen for the picture.
    Msx1Palette msx1Palette = Msx1Palette::Msx2;
    // SCREEN 2 and 4: cells of a third showing the same tile share its pattern.
    bool uniqueTiles = false;

    // The picture's area of the preview: previewWidth x previewHeight
    // pixels, bytes blue, green, red, row 0 at the top.
    int previewWidth = 0;
    int previewHeight = 0;
    std::vector<uint8_t> preview;

    std::array<uint8_t, kBmpHeaderBytes> sourceHeader{};

    uint8_t PlaneAt(int row, int column) const { return plane[static_cast<size_t>(row) * planeStride + column]; }
    uint8_t* PlaneRow(int row) { return plane.data() + static_cast<size_t>(row) * planeStride; }
    const uint8_t* PlaneRow(int row) const { return plane.data() + static_cast<size_t>(row) * planeStride; }

    // The first byte of preview row `row`; rows are previewWidth * 3 bytes.
    uint8_t* PreviewRow(int row) { return preview.data() + static_cast<size_t>(row) * previewWidth * 3; }
};

// Preview pixels, stored blue, green, red: one at column x of a preview row,
// or picture pixel x as a 2 x 2 block starting at column 2x of row top and
// of the row below it (rowBytes further on).
inline void PutPreviewPixel(uint8_t* row, int x, int red, int green, int blue) {
    uint8_t* at = row + 3 * static_cast<size_t>(x);
    at[0] = static_cast<uint8_t>(blue);
    at[1] = static_cast<uint8_t>(green);
    at[2] = static_cast<uint8_t>(red);
}
inline void PutDoubledPreviewPixel(uint8_t* top, size_t rowBytes, int x, int red, int green, int blue) {
    for (uint8_t* row : {top, top + rowBytes}) {
        PutPreviewPixel(row, 2 * x, red, green, blue);
        PutPreviewPixel(row, 2 * x + 1, red, green, blue);
    }
}

// Largest preview: what the window shows.
constexpr int kPreviewMaxWidth = 512;
constexpr int kPreviewMaxHeight = 424;

// An empty conversion of a w x h picture: zeroed plane and black preview of
// the sizes the mode gives, or no preview (0 x 0) when none is wanted.
Conversion StartConversion(ScreenMode mode, bool interlace, const Picture& picture, bool preview = true);
