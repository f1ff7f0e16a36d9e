// The YJK group search as a straight walk over all 4096 candidates per group,
// with the bracketing luminance search and the carried error inside each
// candidate.
#include <climits>

#include "convert/yjk/YjkLuminance.h"
#include "convert/yjk/YjkSearch.h"

void PackYjkGroup(const int luma[4], int j, int k, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(8 * luma[0] + (k & 7));
    bytes[1] = static_cast<uint8_t>(8 * luma[1] + ((k + 64) / 8 & 7));
    bytes[2] = static_cast<uint8_t>(8 * luma[2] + (j & 7));
    bytes[3] = static_cast<uint8_t>(8 * luma[3] + ((j + 64) / 8 & 7));
}

void SearchGroupsPlain(const YjkJob& job, Conversion& result) {
    const YjkTables& tables = YjkTablesFor(job.mask);
    const int mask = job.mask;
    const int w = job.picture.Width(), h = job.picture.Height();
    for (int y = 0; y < h; ++y) {
        const ScaledYjkRow row(job.picture, y, false);
        // Odd rows run each pixel pair right to left, so carried error does not always flow one way.
        static const int kOrder[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
        const int* order = kOrder[y & 1];
        for (int x = 0; x < w; x += 4) {
            int colour[4][3], weight[4], contrast[4];
            for (int k = 0; k < 4; ++k) {
                const uint8_t* scaled = row.At(x + k);
                colour[k][0] = scaled[2];
                colour[k][1] = scaled[1];
                colour[k][2] = scaled[0];
                contrast[k] = scaled[3];
                weight[k] = ScaledYjkRow::Weight(scaled);
            }

            int best = INT_MAX;
            int bestLuma[4] = {0, 0, 0, 0};
            int bestJ = 0, bestK = 0;
            for (int n = 0; n < kYjkCandidates; ++n) {
                const uint8_t(*entry)[3] = tables.entry[n];
                int total = 0;
                int luma[4];
                int carried[3] = {0, 0, 0};
                bool abandoned = false;
                for (int s = 0; s < 4; ++s) {
                    const int k = order[s];
                    int target[3] = {colour[k][0], colour[k][1], colour[k][2]};
                    if ((s & 1) && job.carry) {
                        for (int c = 0; c < 3; ++c) {
                            const int shifted = target[c] + carried[c] * (255 - contrast[k]) / 256;
                            target[c] = shifted < 0 ? 0 : shifted > 248 ? 248 : shifted;
                        }
                    }
                    luma[k] = SearchYjkLuminance(target, entry) & mask;
                    total += YjkError(target, entry[luma[k]]) * weight[k];
                    if (total > best) {
                        abandoned = true;
                        break;
                    }
                    for (int c = 0; c < 3; ++c) carried[c] = colour[k][c] - entry[luma[k]][c];
                }
                if (!abandoned && total < best) {
                    best = total;
                    for (int k = 0; k < 4; ++k) bestLuma[k] = luma[k];
                    bestJ = YjkCandidateJ(n);
                    bestK = YjkCandidateK(n);
                }
            }
            PackYjkGroup(bestLuma, bestJ, bestK, result.PlaneRow(y) + x);
        }
    }
}
