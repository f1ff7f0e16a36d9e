// BSAVE images of MSX video memory (".S05", ".S60"/".S61", ".S70"/".S71",
// ".S08", ".S10", ".S12") packed from a conversion's plane and palette, in
// memory; the file layer writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"

struct ScreenFile {
    std::string extension;  // the name's ending, ".S05" ...
    std::vector<uint8_t> bytes;
};

// The screen files of a conversion, first page first.
std::vector<ScreenFile> BuildScreenFiles(const Conversion& conversion);
