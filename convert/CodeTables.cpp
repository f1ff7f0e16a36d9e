// Code distances and code weights for the palette search.
#include "convert/CodeTables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "batch/WorkArea.h"

int g_codeDistance[kColorCodes][kColorCodes];
int g_codeWeight[kColorCodes];

namespace {

int FourthPower(int d) { return d * d * d * d; }

}  // namespace

void BuildCodeDistances(int method) {
    for (int a = 0; a < kColorCodes; ++a) {
        for (int b = 0; b < kColorCodes; ++b) {
            const int dr = CodeRed(a) - CodeRed(b);
            const int dg = CodeGreen(a) - CodeGreen(b);
            const int db = CodeBlue(a) - CodeBlue(b);
            g_codeDistance[a][b] = method == kMethodD ? std::abs(dr) + std::abs(dg) + std::abs(db)
                                                      : FourthPower(dr) + FourthPower(dg) + FourthPower(db);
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
