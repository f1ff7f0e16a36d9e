// The video memory a conversion fills, page by page, and its BSAVE images
// (".S05", ".S60"/".S61", ".S70"/".S71", ".S08", ".S10", ".S12"), in
// memory; the other encodings of the same bytes are in DataFormats.h, and the
// file layer writes them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"

// The pages of a conversion as VRAM bytes from address 0.
struct ScreenImage {
    ScreenMode mode = ScreenMode::Screen5;
    // Palette modes: up to the palette table's end, zeros between the pixel
    // lines and the table. SCREEN 8, 10 and 12: the picture's lines, a
    // 256-line picture whole (its BSAVE image loses the very last byte).
    std::vector<std::vector<uint8_t>> pages;
    std::vector<int> pictureLines;  // page lines the picture fills, for each page
    // The palette table as the files carry it: two register bytes a slot
    // (0RRR0BBB, 00000GGG); empty in the modes without one.
    std::vector<uint8_t> palette;
};

ScreenImage BuildScreenImage(const Conversion& conversion);

struct ScreenFile {
    std::string extension;  // the name's ending, ".S05" ...
    std::vector<uint8_t> bytes;
};

// The screen files of a conversion, first page first.
std::vector<ScreenFile> BuildScreenFiles(const Conversion& conversion);
// The BSAVE images of the pages, first page first.
std::vector<std::vector<uint8_t>> BsaveImages(const ScreenImage& image);
