// Completes the header kept in g_outBmp, copies the preview's picture area
// bottom row first behind it and writes it as "TEST_" + source name.
#include "batch/TestBitmap.h"

#include <cstring>

#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/SourcePath.h"
#include "batch/WorkArea.h"

namespace {

// The picture's area in the preview: its size scales by mode and interlace.
void PreviewAreaSize(int w, int h, int& outW, int& outH) {
    if (g_nScreen == 6 || g_nScreen == 7) {
        outW = w;
        outH = g_bInterlace == 1 ? h : 2 * h;
    } else {
        outW = 2 * w;
        outH = 2 * h;
    }
    if (outH > kWorkRows) outH = kWorkRows;
    if (outW > kWorkCols) outW = kWorkCols;
}

}  // namespace

CString WriteTestBitmap(int nFile) {
    int width = 0;
    int height = 0;
    PreviewAreaSize(PictureWidth(), PictureHeight(), width, height);
    const int stride = (3 * width + 3) / 4 * 4;
    const int imageBytes = height * stride;

    WriteLe32(g_outBmp + 2, static_cast<uint32_t>(kBmpHeaderBytes + imageBytes));
    WriteLe32(g_outBmp + 10, kBmpHeaderBytes);
    WriteLe32(g_outBmp + 14, 40);
    WriteLe32(g_outBmp + 18, static_cast<uint32_t>(width));
    WriteLe32(g_outBmp + 22, static_cast<uint32_t>(height));
    WriteLe32(g_outBmp + 34, static_cast<uint32_t>(imageBytes));
    for (int j = 0; j < height; ++j) {
        std::memcpy(g_outBmp + kBmpHeaderBytes + j * stride, g_previewBmp + (height - 1 - j) * kPreviewRowBytes,
                    static_cast<size_t>(stride));
    }
    return WriteWholeFile(TestBitmapName(g_fileNames[nFile]), g_outBmp,
                          static_cast<size_t>(kBmpHeaderBytes + imageBytes));
}
