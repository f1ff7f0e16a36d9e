// BSAVE images of MSX video memory (".S05", ".S60"/".S61", ".S70"/".S71",
// ".S08", ".S10", ".S12") packed from the result plane and palette.
#pragma once

#include <vector>

#include "platform/CString.h"

// The names of the screen file(s) the selected mode writes for file number
// nFile: one, or the two pages of an interlaced SCREEN 6 or 7 picture.
std::vector<CString> ScreenFileNames(int nFile);

// Writes the screen file(s) of file number nFile beside it; empty text on
// success, else the first failure's message.
CString WriteScreenFiles(int nFile);
