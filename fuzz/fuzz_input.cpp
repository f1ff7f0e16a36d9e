// Fuzz target: arbitrary bytes as a source file through the input stage with
// every mode's limits, and as a path through the name helpers. The input
// stage must give a known message or a picture within the limits, never read
// outside the file's block (exactly as long as the file) and hold at most one
// work block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/SourcePath.h"
#include "batch/WorkArea.h"
#include "image/BmpInput.h"

using fuzzscratch::IsInputMessage;
using fuzzscratch::Require;

namespace {

void CheckNames(const uint8_t* data, size_t size) {
    const CString path(std::string(reinterpret_cast<const char*>(data), size < 96 ? size : 96));
    if (!HasBmpExtension(path)) return;
    const CString trimmed = TrimmedPath(path);
    const CString base = OutputBaseName(path);
    Require(base.GetLength() == trimmed.GetLength() - 4, "the base name is the trimmed path without .bmp");
    const CString test = TestBitmapName(path);
    Require(test.GetLength() == base.GetLength() + 9, "the test bitmap name adds TEST_ and .bmp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzscratch::Folder() + "/in.bmp";
    fuzzscratch::WriteBytes(path, data, size);
    g_fileNames[0] = CString(path);
    g_nFiles = 1;

    const SourceLimits limits[] = {LimitsForScreen5(), LimitsForScreen6And7(true), LimitsForScreen6And7(false),
                                   LimitsForScreen8(), LimitsForScreen10And12()};
    for (const SourceLimits& limit : limits) {
        int w = -1;
        int h = -1;
        const CString text = LoadSourceBmp(0, limit, w, h);
        Require(g_nWorkBlocks <= 1, "at most one work block after the input stage");
        if (text.IsEmpty()) {
            Require(w % 4 == 0 && w >= 8 && w <= limit.maxWidth, "an accepted width is within the limits");
            Require(h >= 8 && h <= limit.maxHeight, "an accepted height is within the limits");
            Require(PictureWidth() == w && PictureHeight() == h, "the kept header holds the picture size");
            Require(ReadLe32(g_outBmp + 10) == kBmpHeaderBytes, "the kept header's pixel offset is 54");
        } else {
            Require(IsInputMessage(text), "a refusal is one of the input stage's messages");
        }
        WorkAlloc(0);
        Require(g_nWorkBlocks == 0, "releasing leaves no work block");
    }
    CheckNames(data, size);
    return 0;
}
