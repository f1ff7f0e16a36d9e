// The input stage every converter opens with: checks the file name, reads the
// file, checks the bitmap header against the mode's limits, loads the pixels
// into g_rgbImage (top row first) and keeps the source header in g_outBmp.
#pragma once

#include "platform/CString.h"

struct SourceLimits {
    int maxWidth;    // 256 or 512
    int maxHeight;   // 212, 256 or 424
    bool exactSize;  // SCREEN 8: file size must equal the pixel data's end exactly
};

// Limits of each converter; interlace decides SCREEN 6 and 7's height.
SourceLimits LimitsForScreen5();
SourceLimits LimitsForScreen6And7(bool interlace);
SourceLimits LimitsForScreen8();
SourceLimits LimitsForScreen10And12();

// Loads file number nFile of g_fileNames. Returns an empty text and the
// picture's size on success, else the message of the first check that failed.
CString LoadSourceBmp(int nFile, const SourceLimits& limits, int& width, int& height);
