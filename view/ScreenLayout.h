// How each screen mode lays its picture out in video memory, and which mode a
// screen file's name stands for.
#pragma once

#include <string>

struct ScreenLayout {
    int screen;          // 5, 6, 7, 8, 10 or 12
    int width;           // pixels a line
    int lineBytes;       // VRAM bytes a line
    int pixelsPerByte;   // 2 (SCREEN 5, 7), 4 (SCREEN 6) or 1
    int maxLines;        // lines a field shows at most
    int paletteAddress;  // VRAM address of the palette table
    int paletteSlots;    // slots the pixels can name: 16, 4, or 0 when none
};

// The layout of a screen mode, or null for a number that is none.
const ScreenLayout* LayoutForScreen(int screen);

// The mode a file name's extension stands for, in any letter case: ours
// (".S05", ".S60", ".S61", ".S70", ".S71", ".S08", ".S10", ".S12") and the
// names other MSX tools use (".SC5", ".SC6", ".SC7", ".SC8", ".SCA", ".SCC");
// 0 for any other name.
int ScreenFromFileName(const std::string& path);

// For the first or second page of an interlaced SCREEN 6 or 7 picture
// (".S60"/".S61", ".S70"/".S71"), the name of the other page and which of the
// two this one is; false for every other name.
bool InterlacePartner(const std::string& path, std::string& partner, bool& isSecondPage);
