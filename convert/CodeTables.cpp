// Code distances and code weights for the palette search.
#include "convert/CodeTables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "batch/WorkArea.h"

int g_codeDistance[kColorCodes][kColorCodes];
int g_codeWeight[kColorCodes];

void BuildCodeDistances(int method) {
    // Distance of two levels, by their difference + 7.
    int levelDistance[15];
    for (int d = -7; d <= 7; ++d) levelDistance[d + 7] = method == kMethodD ? std::abs(d) : d * d * d * d;
    for (int a = 0; a < kColorCodes; ++a) {
        const int* red = levelDistance + 7 + CodeRed(a);
        const int* green = levelDistance + 7 + CodeGreen(a);
        const int* blue = levelDistance + 7 + CodeBlue(a);
        int* row = g_codeDistance[a];
        for (int r = 0; r < 8; ++r) {
            for (int g = 0; g < 8; ++g) {
                const int redGreen = red[-r] + green[-g];
                for (int b = 0; b < 8; ++b) row[MakeCode(r, g, b)] = redGreen + blue[-b];
            }
        }
    }
}

int CodeWeightOfCount(int count, int method) {
    const double c = count;
    // The fifth power of the largest count (217,088) is about 4.8e26: far
    // inside double range, and its logarithm gives at most 6144.
    if (method == kMethodB) return static_cast<int>(100.0 * std::log(std::pow(c, 5.0) + 1.0));
    if (method == kMethodC) return static_cast<int>(100.0 * std::sqrt(c));
    return count;
}

void BuildCodeWeights(int w, int h, int method) {
    // Neighbouring pixels mostly share a code: four counts per code, taken
    // in turn, keep each count from waiting for the one before it.
    int counts[4][kColorCodes] = {};
    for (int y = 0; y < h; ++y) {
        const int(*row)[4] = g_rgbImage[y];
        for (int x = 0; x < w; ++x) {
            const int* p = row[x];
            ++counts[x & 3][MakeCode(p[0] >> 5, p[1] >> 5, p[2] >> 5)];
        }
    }
    for (int code = 0; code < kColorCodes; ++code) {
        const int count = counts[0][code] + counts[1][code] + counts[2][code] + counts[3][code];
        g_codeWeight[code] = CodeWeightOfCount(count, method);
    }
}
