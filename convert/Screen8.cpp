// SCREEN 8: every pixel becomes the nearest of the 256 fixed colours (3 bits
// green, 3 bits red, 2 bits blue); with intermediate colours the second pixel
// of each horizontal pair makes up for the first one's error.
#include <climits>
#include <cstring>

#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/Converters.h"
#include "convert/ScreenColors.h"
#include "image/BmpInput.h"
#include "image/Contrast.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb g_screen8Colors[256];

void BuildScreen8Colors() {
    for (int c = 0; c < 256; ++c)
        Screen8ByteColour(c, g_screen8Colors[c].r, g_screen8Colors[c].g, g_screen8Colors[c].b);
}

// Nearest level of one channel for every value a target can take, ties to the
// lower level. The 256 colours are every combination of 8 red, 8 green and 4
// blue levels, so the colour of smallest summed squared distance is the nearest
// level of each channel, and the lowest byte among equals takes the lowest
// level of each channel: the lookups give exactly what a scan of all 256 would.
constexpr int kLevelTableLow = -512;
constexpr int kLevelTableSize = 1536;
int g_nearestLevel8[kLevelTableSize];
int g_nearestLevel4[kLevelTableSize];

int NearestLevel(int value, const int* levels, int count) {
    int best = INT_MAX;
    int bestLevel = 0;
    for (int l = 0; l < count; ++l) {
        const int d = (value - levels[l]) * (value - levels[l]);
        if (d < best) {
            best = d;
            bestLevel = l;
        }
    }
    return bestLevel;
}

void BuildNearestLevels() {
    int levels8[8];
    for (int l = 0; l < 8; ++l) levels8[l] = LevelTo8Bit(l);
    const int levels4[4] = {0, 72, 145, 255};
    for (int i = 0; i < kLevelTableSize; ++i) {
        g_nearestLevel8[i] = NearestLevel(kLevelTableLow + i, levels8, 8);
        g_nearestLevel4[i] = NearestLevel(kLevelTableLow + i, levels4, 4);
    }
}

// Values beyond the table have the extreme level as their nearest.
int LevelIndex(int value) {
    const int i = value - kLevelTableLow;
    return i < 0 ? 0 : i >= kLevelTableSize ? kLevelTableSize - 1 : i;
}

// Lowest colour byte of smallest squared distance; the target may lie outside 0..255.
int NearestScreen8Color(int r, int g, int b) {
    return g_nearestLevel8[LevelIndex(g)] << 5 | g_nearestLevel8[LevelIndex(r)] << 2 | g_nearestLevel4[LevelIndex(b)];
}

}  // namespace

CString ConvertS08(int nFile) {
    std::memset(g_indexPlane, 0, sizeof g_indexPlane);
    std::memset(g_previewBmp, 0, sizeof g_previewBmp);
    std::memset(g_outBmp, 0, sizeof g_outBmp);

    int w = 0;
    int h = 0;
    const CString text = LoadSourceBmp(nFile, LimitsForScreen8(), w, h);
    if (!text.IsEmpty()) return text;

    BuildScreen8Colors();
    BuildNearestLevels();
    BuildCarryWeights(w, h, g_bMidColor != 0);

    for (int y = 0; y < h; ++y) {
        const int parity = y & 1;
        uint8_t* row = g_indexPlane + 256 * y;
        for (int x = 0; x < w; x += 2) {
            const int a = x + parity;
            const int b = x + (1 - parity);
            const int* pa = g_rgbImage[y][a];
            const int* pb = g_rgbImage[y][b];
            const int ca = NearestScreen8Color(pa[0], pa[1], pa[2]);
            const Rgb& ea = g_screen8Colors[ca];
            const int weight = g_carryWeight[y][a];
            const int cb =
                NearestScreen8Color(pb[0] + (pa[0] - ea.r) * weight / 256, pb[1] + (pa[1] - ea.g) * weight / 256,
                                    pb[2] + (pa[2] - ea.b) * weight / 256);
            row[a] = static_cast<uint8_t>(ca);
            row[b] = static_cast<uint8_t>(cb);
        }
    }

    const int previewLines = h < 212 ? h : 212;
    for (int y = 0; y < previewLines; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb& e = g_screen8Colors[g_indexPlane[256 * y + x]];
            PutDoubledPreviewPixel(y, x, e.r, e.g, e.b);
        }
    }
    return CString();
}
