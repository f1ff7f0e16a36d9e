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
    std::memset(g_codeWeight, 0, sizeof g_codeWeight);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int* p = g_rgbImage[y][x];
            ++g_codeWeight[MakeCode(p[0] / 32, p[1] / 32, p[2] / 32)];
        }
    }
    for (int code = 0; code < kColorCodes; ++code) g_codeWeight[code] = CodeWeightOfCount(g_codeWeight[code], method);
}
