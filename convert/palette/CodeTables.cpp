// Code distances and code weights for the palette search.
#include "convert/palette/CodeTables.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CodeDistanceTable> MakeCodeDistances(bool manhattan) {
    auto table = std::make_unique<CodeDistanceTable>();
    // Distance of two levels, by their difference + 7.
    int levelDistance[15];
    for (int d = -7; d <= 7; ++d) levelDistance[d + 7] = manhattan ? std::abs(d) : d * d * d * d;
    for (int a = 0; a < kColorCodes; ++a) {
        const int* red = levelDistance + 7 + CodeRed(a);
        const int* green = levelDistance + 7 + CodeGreen(a);
        const int* blue = levelDistance + 7 + CodeBlue(a);
        auto& row = (*table)[a];
        for (int r = 0; r < 8; ++r) {
            for (int g = 0; g < 8; ++g) {
                const int redGreen = red[-r] + green[-g];
                for (int b = 0; b < 8; ++b) row[MakeCode(r, g, b)] = redGreen + blue[-b];
            }
        }
    }
    return table;
}

}  // namespace

const CodeDistanceTable& CodeDistances(PaletteMethod method) {
    if (method == PaletteMethod::D) {
        static const std::unique_ptr<CodeDistanceTable> manhattan = MakeCodeDistances(true);
        return *manhattan;
    }
    static const std::unique_ptr<CodeDistanceTable> quartic = MakeCodeDistances(false);
    return *quartic;
}

int CodeWeightOfCount(int count, PaletteMethod method) {
    const double c = count;
    // The fifth power of the largest count (217,088) is about 4.8e26: far
    // inside double range, and its logarithm gives at most 6144.
    if (method == PaletteMethod::B) return static_cast<int>(100.0 * std::log(std::pow(c, 5.0) + 1.0));
    if (method == PaletteMethod::C) return static_cast<int>(100.0 * std::sqrt(c));
    return count;
}

CodeWeights BuildCodeWeights(const Picture& picture, PaletteMethod method) {
    // Neighbouring pixels mostly share a code: four counts per code, taken
    // in turn, keep each count from waiting for the one before it.
    int counts[4][kColorCodes] = {};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint8_t* p = picture.At(y, x);
            ++counts[x & 3][MakeCode(p[0] >> 5, p[1] >> 5, p[2] >> 5)];
        }
    }
    CodeWeights weights;
    for (int code = 0; code < kColorCodes; ++code) {
        const int count = counts[0][code] + counts[1][code] + counts[2][code] + counts[3][code];
        weights[code] = CodeWeightOfCount(count, method);
    }
    return weights;
}
