// Mixing patterns: the lower half of the ratios written out as cell strings,
// the upper half as their inverses.
#include "convert/palette/MixingPatterns.h"

namespace {

// Ratios 0..9 of a 4 x 4 block, 16 cells each, row by row.
const char kSixteenths[] =
    "0000000000000000000001000000000000000100000000010000010000000001000001010000101000000101000010100000010100001010"
    "101001011010010110100101101001011010010110100101";
// Ratios 0..5 of a 2 x 4 block, 8 cells each.
const char kEighths[] = "000000000100000001000001010110100101101001011010";

}  // namespace

TilePatterns BuildPatterns(bool interlace) {
    TilePatterns patterns{};
    const int cells = 4 * TileBlockRows(interlace);
    const char* text = interlace ? kSixteenths : kEighths;
    const int written = interlace ? 10 : 6;
    for (int p = 0; p <= cells; ++p) {
        for (int l = 0; l < cells; ++l) {
            // A ratio above the written ones is the inverse of its complement.
            const int cell = p < written ? text[cells * p + l] - '0' : 1 - (text[cells * (cells - p) + l] - '0');
            patterns.cell[p][l / 4][l % 4] = cell;
        }
    }
    return patterns;
}
