// Where a run's outputs go and what they hold: beside the source under the
// classic names (the default), in a folder (-d), under one given name (-o);
// the names other MSX tools use; BSAVE images or data for game code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"
#include "screenfile/OutputFormats.h"

struct OutputSettings {
    DataFormat format = DataFormat::Bsave;
    NameSet names = NameSet::Classic;
    std::string output;  // the first output's name (one source); empty: named after the source
    std::string folder;  // the folder of the outputs; empty: beside the source
    int lines = 0;       // raw, c, asm: page lines given at most; 0: all the picture's

    friend bool operator==(const OutputSettings&, const OutputSettings&) = default;
};

// The outputs of a conversion of source, first page first, as the settings'
// format encodes and names them (bsave: a BSAVE image a page; raw: NAME.raw
// and the palette modes' NAME.pal or .PL5 ...; c: NAME.h; asm: NAME.asm).
// NAME is the source's path without its extension, its folder replaced by
// the settings' folder when one is set, or the given output's name without
// its extension.
std::vector<NamedFile> BuildOutputs(const std::string& source, const Conversion& conversion,
                                    const OutputSettings& settings);

// The test bitmap of a source: TEST_ before NAME's file name, then ".bmp".
std::string TestBitmapPath(const std::string& source, const OutputSettings& settings);
