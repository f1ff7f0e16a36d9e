// The static work area through which the stages of one conversion hand the
// picture on: work image, result plane, palette, preview and test bitmap.
// Every buffer is sized for the largest picture, 512 x 424, and holds one
// picture at a time.
#pragma once

#include <cstdint>

constexpr int kWorkRows = 424;
constexpr int kWorkCols = 512;

// Source pixels: red, green, blue, spare; row 0 is the top line.
extern int g_rgbImage[kWorkRows][kWorkCols][4];

// Result plane: colour numbers (512-byte rows, SCREEN 5/6/7) or VRAM bytes
// (256-byte rows without gaps, SCREEN 8/10/12).
constexpr int kIndexPlaneBytes = kWorkRows * kWorkCols;
extern uint8_t g_indexPlane[kIndexPlaneBytes];

// Palette levels red, green, blue (0..7) and a spare, for SCREEN 5, 6 and 7.
extern int g_palette[16][4];

// Preview: 424 rows of 512 pixels, bytes blue, green, red, row 0 at the top.
constexpr int kPreviewRowBytes = kWorkCols * 3;
constexpr int kPreviewBytes = kWorkRows * kPreviewRowBytes;
extern uint8_t g_previewBmp[kPreviewBytes];

// One preview pixel, stored blue, green, red.
inline void PutPreviewPixel(int row, int column, int red, int green, int blue) {
    uint8_t* at = g_previewBmp + row * kPreviewRowBytes + column * 3;
    at[0] = static_cast<uint8_t>(blue);
    at[1] = static_cast<uint8_t>(green);
    at[2] = static_cast<uint8_t>(red);
}

// Picture pixel (y, x) of a mode drawn at twice its size: a 2 x 2 block.
inline void PutDoubledPreviewPixel(int y, int x, int red, int green, int blue) {
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) PutPreviewPixel(2 * y + dy, 2 * x + dx, red, green, blue);
    }
}

// Test bitmap: 54-byte header (the source's, data offset set to 54) then room
// for 424 rows of 1,536 bytes. The header's width (offset 18) and height
// (offset 22) fields tell the writers the picture size.
constexpr int kBmpHeaderBytes = 54;
constexpr int kOutBmpBytes = kBmpHeaderBytes + kPreviewBytes;
extern uint8_t g_outBmp[kOutBmpBytes];

// Little-endian field access in byte buffers.
inline int32_t ReadLe32(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}
inline int ReadLe16(const uint8_t* at) { return at[0] | at[1] << 8; }
inline void WriteLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void WriteLe16(uint8_t* at, unsigned value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Picture size as the input stage left it in the header of g_outBmp.
inline int PictureWidth() { return ReadLe32(g_outBmp + 18); }
inline int PictureHeight() { return ReadLe32(g_outBmp + 22); }
