// Pictures for the benchmarks: a photograph-like bitmap written once to a
// scratch folder and entered as file 0 of the list.
#pragma once

#include <string>

#include "batch/Options.h"
#include "support/TestBitmaps.h"

inline void UsePhotoLikePicture(int w, int h) {
    static testbmp::ScratchDir dir;
    const std::string name = "photo_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
    const auto path = dir / name;
    testbmp::WriteFile(path, testbmp::PhotoLikeBmp(w, h));
    g_fileNames[0] = CString(path.string());
    g_nFiles = 1;
}
