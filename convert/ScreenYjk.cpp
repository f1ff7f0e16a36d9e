// SCREEN 10 and 12: every group of four pixels shares one (J, K) chrominance
// pair, each pixel has its own luminance (even ones only in SCREEN 10). The
// converter prepares the tables, runs the group search and draws the preview
// back from the bytes it wrote.
#include <cstring>

#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/Converters.h"
#include "convert/ScreenColors.h"
#include "convert/YjkSearch.h"
#include "convert/YjkTables.h"
#include "image/BmpInput.h"

namespace {

void DrawYjkPreview(int w, int h) {
    const int previewLines = h < 212 ? h : 212;
    for (int y = 0; y < previewLines; ++y) {
        for (int x = 0; x < w; x += 4) {
            const uint8_t* bytes = g_indexPlane + 256 * y + x;
            const int k = YjkChroma(bytes[0], bytes[1]);
            const int j = YjkChroma(bytes[2], bytes[3]);
            for (int i = 0; i < 4; ++i) {
                int red, green, blue;
                YjkColour8Bit(bytes[i] >> 3, j, k, red, green, blue);
                PutDoubledPreviewPixel(y, x + i, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                       static_cast<uint8_t>(blue));
            }
        }
    }
}

}  // namespace

CString ConvertS10S12(int nFile) {
    std::memset(g_indexPlane, 0, sizeof g_indexPlane);
    std::memset(g_previewBmp, 0, sizeof g_previewBmp);
    std::memset(g_outBmp, 0, sizeof g_outBmp);

    int w = 0;
    int h = 0;
    const CString text = LoadSourceBmp(nFile, LimitsForScreen10And12(), w, h);
    if (!text.IsEmpty()) return text;

    BuildYjkTables(g_nScreen == 10 ? 30 : 31);
    ScaleYjkPicture(w, h);
    if (g_bYjkPlainSearch == 1) {
        SearchGroupsPlain(w, h);
    } else {
        SearchGroupsFast(w, h);
    }
    DrawYjkPreview(w, h);
    return CString();
}
