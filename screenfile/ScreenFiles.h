// The video memory a conversion fills, page by page, and its BSAVE images
// (".S05", ".S60"/".S61", ".S70"/".S71", ".S08", ".S10", ".S12"), in
// memory; the other encodings of the same bytes are in DataFormats.h, and the
// file layer writes them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"
#include "screenfile/VideoMemory.h"

struct ScreenFile {
    std::string extension;  // the name's ending, ".S05" ...
    std::vector<uint8_t> bytes;
};

// The screen files of a conversion, first page first.
std::vector<ScreenFile> BuildScreenFiles(const Conversion& conversion);
// The BSAVE images of the pages, first page first.
std::vector<std::vector<uint8_t>> BsaveImages(const ScreenImage& image);
