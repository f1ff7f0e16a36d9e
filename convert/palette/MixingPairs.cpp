// Pair span limit and the mixing pair table.
#include "convert/palette/MixingPairs.h"

#include <cmath>
#include <cstdlib>

int PairSpanLimit(int n) { return static_cast<int>(362.03867136 / std::sqrt(static_cast<double>(n))); }

bool PairWithinSpan(const DisplayPalette display, int a, int b, int spanLimit) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(display[a][c] - display[b][c]) > spanLimit) return false;
    }
    return true;
}

void BuildMixingPairs(const DisplayPalette display, int n, int pairs[16][16]) {
    int diff[16][16][3];
    for (int a = 0; a < 16; ++a) {
        for (int b = 0; b < 16; ++b) {
            pairs[a][b] = 1;
            for (int c = 0; c < 3; ++c) diff[a][b][c] = display[a][c] - display[b][c];
        }
    }
    // The table changes as the loops run: a pair cleared earlier is skipped
    // later, and may be set again when it is itself the inner pair (m, v).
    for (int m = 0; m < n; ++m) {
        for (int v = m + 1; v < n; ++v) {
            const int* d = diff[m][v];
            for (int o = 0; o < 256; ++o) {
                const int a = o / 16;
                const int b = o % 16;
                if (a == b || pairs[a][b] == 0) continue;
                int beyond = 0;
                for (int c = 0; c < 3; ++c) {
                    if (d[c] > 0 ? diff[a][b][c] > d[c] : diff[a][b][c] < d[c]) ++beyond;
                }
                if (beyond == 3) {
                    pairs[a][b] = 0;
                    pairs[m][v] = 1;
                }
            }
        }
    }
}
