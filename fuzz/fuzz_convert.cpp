// Fuzz target: a whole conversion of a small bitmap, mostly valid, in the mode
// and with the options the input chooses (FuzzCase.h), then the screen files
// and the test bitmap, with faults injected now and then. Checks what every
// converter promises the rest of the system: a known message or a result
// plane, palette and preview within the picture, cleared buffers after a
// refusal, the interlace option as it was, at most one work block, and
// writers that either write everything or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCase.h"
#include "FuzzScratch.h"
#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/ScreenFiles.h"
#include "batch/TestBitmap.h"
#include "batch/WorkArea.h"
#include "platform/CFile.h"

using fuzzscratch::IsInputMessage;
using fuzzscratch::Require;

namespace {

bool AllZero(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

bool PaletteMode(int screen) { return screen == 5 || screen == 6 || screen == 7; }

// The result plane: colour numbers or VRAM bytes inside the picture, 0 outside.
void CheckPlane(int screen, int interlace, int w, int h) {
    const bool bytePerPixel = !PaletteMode(screen);
    const int rowBytes = bytePerPixel ? 256 : 512;
    const int rows = (screen == 6 || screen == 7) && interlace == 0 ? 2 * h : h;
    const int largest = screen == 6 ? 3 : 15;
    for (int i = 0; i < kIndexPlaneBytes; ++i) {
        const int row = i / rowBytes;
        const int column = i % rowBytes;
        if (row < rows && column < w) {
            if (!bytePerPixel) Require(g_indexPlane[i] <= largest, "a colour number fits the palette");
        } else {
            Require(g_indexPlane[i] == 0, "the plane is 0 outside the picture");
        }
    }
}

// The preview: black outside the picture area of the mode.
void CheckPreview(int screen, int interlace, int w, int h) {
    int areaW = 2 * w;
    int areaH = 2 * h;
    if (screen == 6 || screen == 7) {
        areaW = w;
        areaH = interlace == 1 ? h : 2 * h;
    }
    if (areaH > kWorkRows) areaH = kWorkRows;
    for (int row = 0; row < kWorkRows; ++row) {
        const uint8_t* at = g_previewBmp + row * kPreviewRowBytes;
        if (row >= areaH) {
            Require(AllZero(at, kPreviewRowBytes), "the preview is black below the picture");
        } else {
            Require(AllZero(at + 3 * areaW, static_cast<size_t>(kPreviewRowBytes - 3 * areaW)),
                    "the preview is black right of the picture");
        }
    }
}

void CheckPalette(int screen) {
    const int count = screen == 6 ? g_nColors6 : g_nColors;
    for (int c = 0; c < 16; ++c) {
        for (int k = 0; k < 3; ++k) {
            Require(g_palette[c][k] >= 0 && g_palette[c][k] <= 7, "palette levels are 0..7");
            if (c >= count) Require(g_palette[c][k] == 0, "palette slots beyond the colour count are 0");
        }
    }
}

size_t ScreenFileSize(int screen, int h) {
    switch (screen) {
        case 5: return 30375;
        case 6: return 30351;
        case 7: return 64167;
        default: return h == 256 ? 65542 : static_cast<size_t>(256 * h + 7);
    }
}

bool TemporaryFileLeft(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".pixmill-", 0) == 0) return true;
    }
    return false;
}

// The screen files and the test bitmap; a planned fault may fail them, but
// only with the create message and never leaving a temporary file.
void WriteOutputs(const fuzzcase::Decoded& d, const std::string& base, int h) {
    g_fileFaults = {};
    if (d.fault == fuzzcase::kShortWrite) g_fileFaults.shortWrite = d.parameter % 3;
    if (d.fault == fuzzcase::kFailClose) g_fileFaults.failClose = d.parameter % 3;
    const bool faultPlanned = d.fault == fuzzcase::kShortWrite || d.fault == fuzzcase::kFailClose;

    CString text = WriteScreenFiles(0);
    if (text.IsEmpty()) text = WriteTestBitmap(0);
    g_fileFaults = {};
    if (faultPlanned) {
        Require(text.IsEmpty() || text == msg::kCannotCreate, "a write fault gives the create message");
    } else {
        Require(text.IsEmpty(), "the writers write into a writable folder");
        const char* extension = d.screen == 5    ? ".S05"
                                : d.screen == 6  ? ".S60"
                                : d.screen == 7  ? ".S70"
                                : d.screen == 8  ? ".S08"
                                : d.screen == 10 ? ".S10"
                                                 : ".S12";
        std::error_code error;
        Require(std::filesystem::file_size(base + extension, error) == ScreenFileSize(d.screen, h),
                "the screen file has its mode's size");
    }
    Require(!TemporaryFileLeft(fuzzscratch::Folder()), "no temporary file is left behind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzcase::Decoded d = fuzzcase::Decode(data, size);
    const std::string folder = fuzzscratch::Folder();
    fuzzscratch::WriteBytes(folder + "/" + d.name, d.file.data(), d.file.size());
    g_fileNames[0] = CString(folder + "/" + d.name);
    g_nFiles = 1;
    g_nScreen = d.screen;
    g_bInterlace = d.interlace;
    g_bMidColor = d.midColor;
    g_bTile = d.tile;
    g_bForceWhite = d.forceWhite;
    g_bColor0Black = d.color0Black;
    g_nPaletteMethod = d.method;
    g_nColors = d.colors;
    g_nColors6 = d.colors6;
    g_fileFaults = {};
    if (d.fault == fuzzcase::kShortRead) g_fileFaults.shortRead = 0;

    const CString text = ConvertFile(0);
    g_fileFaults = {};
    Require(g_nWorkBlocks <= 1, "at most one work block after a conversion");
    Require(g_bInterlace == d.interlace, "a conversion leaves the interlace option as it was");
    if (text.IsEmpty()) {
        const int w = PictureWidth();
        const int h = PictureHeight();
        Require(w % 4 == 0 && w >= 8 && w <= 512 && h >= 8 && h <= 424, "a converted picture has a sane size");
        CheckPlane(d.screen, d.interlace, w, h);
        CheckPreview(d.screen, d.interlace, w, h);
        if (PaletteMode(d.screen)) CheckPalette(d.screen);
        std::string base = folder + "/" + d.name;
        while (!base.empty() && (base.back() == ' ' || base.back() == '\t')) base.pop_back();
        base.resize(base.size() - 4);
        WriteOutputs(d, base, h);
    } else {
        Require(IsInputMessage(text), "a refusal is one of the input stage's messages");
        Require(AllZero(g_indexPlane, sizeof g_indexPlane), "a refused file leaves the plane cleared");
        Require(AllZero(g_previewBmp, sizeof g_previewBmp), "a refused file leaves the preview black");
    }
    WorkAlloc(0);
    Require(g_nWorkBlocks == 0, "releasing leaves no work block");
    return 0;
}
