// Viewing one screen file: read it (and the other page of an interlace pair),
// decode it with its palette, scale it as the preview does and write a PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

struct ViewRequest {
    std::string path;
    std::optional<ScreenMode> screen;  // none: the mode the file's name stands for
    int scale = 2;                     // 2: as the preview shows it; 1: one pixel a screen pixel
    std::string output;                // the PNG's path, "-" for standard output; empty: named after the file
    std::string folder;                // the PNG's folder when output is empty; empty: beside the file
    std::string palette;               // a palette file for the colours; empty: the file's own
    Msx1Palette msx1Palette = Msx1Palette::Msx2;  // the colours of an MSX1 mode's file without a palette
};

struct ViewResult {
    std::string message;          // empty when the PNG was written
    std::string output;           // the PNG's path
    bool defaultPalette = false;  // the file carries no palette and the MSX2 one stood in
};

// What viewing a file will read and write, known before anything is decoded.
struct ViewPlan {
    std::string message;  // empty when the file can be viewed
    ScreenMode screen = ScreenMode::Screen5;
    std::string pages[2];  // the first page (even lines), then the second of an interlace pair
    int pageCount = 0;
    std::string output;
    bool outputGiven = false;  // named with -o: it replaces whatever is there
    std::string palette;       // the palette file read for the colours, or empty
    Msx1Palette msx1Palette = Msx1Palette::Msx2;
};

// Every file viewing reads: the pages, then the palette file when there is one.
std::vector<std::string> ViewInputs(const ViewPlan& plan);

// Empty when the plan's PNG may be written: a PNG named with -o always may,
// one named after the file only where no file is or where the viewer's own
// PNG is. Else the message: a file the viewer did not make (the source
// picture of a conversion, say) is never written over unasked.
std::string CheckViewOutput(const ViewPlan& plan);

// The mode, the pages (the other page of an interlace pair joins when it is
// there), the palette file (the one asked for, else the ".PL5"/".PL7" beside
// a ".SR5"/".SR7" when it is there) and the PNG's path.
ViewPlan PlanView(const ViewRequest& request);

// Reads, decodes and writes what the plan says, at scale 1 or 2 (after
// CheckViewOutput).
ViewResult CarryOutView(const ViewPlan& plan, int scale);

// Reads the screen file path (at most a header and all of VRAM; whatever
// follows is never looked at) and checks it; an empty text, else what is wrong.
std::string ReadBsaveFile(const std::string& path, std::vector<uint8_t>& vram);

// PlanView, then CarryOutView.
ViewResult ViewScreenFile(const ViewRequest& request);

// The palette file beside a ".SR5"/".SR7" (".PL5"/".PL7", either letter
// case) when there is one; else empty.
std::string PaletteBeside(const std::string& path, const ModeFacts& facts);

// The file's name without its extension, then ".png", in folder when one is given.
std::string PngPathFor(const std::string& path, const std::string& folder);
