// Where a run's outputs go and what they hold: beside the source under the
// classic names (the default), in a folder (-d), under one given name (-o);
// the names other MSX tools use; BSAVE images or data for game code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"

// What the outputs hold: BSAVE screen files, or the same bytes for game code
// (raw bytes, a C header, an assembler include).
enum class DataFormat { Bsave, Raw, C, Asm };

enum class NameSet {
    Classic,  // .S05, .S60 + .S61, .S70 + .S71, .S08, .S10, .S12
    Msx,      // .SC5, .SC6 + .S16, .SC7 + .S17, .SC8, .SCA, .SCC; palettes .PL5, .PL6, .PL7
};

struct OutputSettings {
    DataFormat format = DataFormat::Bsave;
    NameSet names = NameSet::Classic;
    std::string output;  // the first output's name (one source); empty: named after the source
    std::string folder;  // the folder of the outputs; empty: beside the source
    int lines = 0;       // raw, c, asm: page lines given at most; 0: all the picture's

    friend bool operator==(const OutputSettings&, const OutputSettings&) = default;
};

struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The outputs of a conversion of source, first page first:
// - bsave: one BSAVE image a page (an interlaced pair's second page named from
//   the first: .S71 beside .S70, .S17 beside .SC7, in the letter case of the
//   first page's name);
// - raw: NAME.raw with the pixels, and for the palette modes NAME.pal
//   (NAME.PL5, .PL6, .PL7 with the MSX names);
// - c: NAME.h; asm: NAME.asm.
// NAME is the source's path without its extension, its folder replaced by
// the settings' folder when one is set, or the given output's name without
// its extension.
std::vector<NamedFile> BuildOutputs(const std::string& source, const Conversion& conversion,
                                    const OutputSettings& settings);

// The test bitmap of a source: TEST_ before NAME's file name, then ".bmp".
std::string TestBitmapPath(const std::string& source, const OutputSettings& settings);
