// Group choice near the mean colour's (J, K), luminances by the dither.
#include "convert/yjk/YjkDither.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "convert/dither/Dithering.h"
#include "convert/yjk/YjkDitherKernels.h"
#include "convert/yjk/YjkSearch.h"
#include "convert/yjk/YjkSlices.h"

namespace {

OkLab LabAt(const float* slice, int u) { return {slice[kYjkSliceL + u], slice[kYjkSliceA + u], slice[kYjkSliceB + u]}; }
LinearRgb LinearAt(const float* slice, int u) {
    return {slice[kYjkSliceRed + u], slice[kYjkSliceGreen + u], slice[kYjkSliceBlue + u]};
}

// Gamma-encoded 0..255 of a linear value, for the luminance and chroma estimate.
float Encoded(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return 255.0f * (v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f);
}

// (Y, J, K) in 5-bit units of an encoded colour, as the colour model inverts:
// 8Y = 4B + 2R + G, J = R - Y, K = G - Y.
struct YjkEstimate {
    float y, j, k;
};
YjkEstimate Estimate(float r8, float g8, float b8) {
    const float r = r8 * 31 / 255, g = g8 * 31 / 255, b = b8 * 31 / 255;
    const float y = (4 * b + 2 * r + g) / 8;
    return {y, r - y, g - y};
}

int Round(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

// The luminance levels tried for a pixel: a few on either side of its estimate.
struct LumaRange {
    int first, last, centre;
};
LumaRange LumaRangeOf(float yEstimate, int step) {
    const int levels = 32 / step;
    const int centre = std::clamp(Round(yEstimate / static_cast<float>(step)), 0, levels - 1);
    return {std::max(centre - 2, 0), std::min(centre + 2, levels - 1), centre};
}

// The luminance of a pair's slice nearest the target in OKLab, among the range.
int NearestLuma(const float* slice, const OkLab& want, const LumaRange& range) {
    int best = range.centre;
    float bestDistance = std::numeric_limits<float>::max();
    for (int u = range.first; u <= range.last; ++u) {
        const float d = OkDistance2(want, LabAt(slice, u));
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    return best;
}

// Chroma pairs tried around the estimate, each way.
constexpr int kChromaReach = 2;
constexpr int kChromaSide = 2 * kChromaReach + 1;
constexpr int kPairs = kChromaSide * kChromaSide;

// The pairs in the order the error-diffusion walk judges them, as numbers
// (J - J0 + 2) * 5 + K - K0 + 2 in the square around the estimate (J0, K0):
// the estimate's own, then the eight around it, then the sixteen around
// those. The likeliest winners come first, so that the best cost soon falls
// and the later walks stop early; the winner is the pair of least cost, the
// lowest number among equals, whatever the order.
constexpr int kWalkOrder[kPairs] = {12, 6, 7, 8,  11, 13, 16, 17, 18, 0,  1,  2, 3,
                                    4,  5, 9, 10, 14, 15, 19, 20, 21, 22, 23, 24};
// The batches of that order: the estimate's pair alone, then eight at a time.
constexpr int kBatchStart[4] = {0, 1, 9, 17};
constexpr int kBatchCount[4] = {1, 8, 8, 8};

}  // namespace

void DitherYjkGroups(const YjkDitherJob& job, Conversion& result) {
    const Picture& picture = job.picture;
    const int w = picture.Width(), h = picture.Height();
    const int step = job.lumaStep;
    const int levels = 32 / step;  // luminance levels shown, level u being luminance u * step
    const bool diffuse = IsErrorDiffusion(job.dither);
    const std::span<const DiffusionTap> taps = DiffusionTaps(job.dither);
#if defined(__x86_64__)
    const auto walk8 = job.avx2 ? WalkYjkPairsAvx2 : WalkYjkPairsPlain;
#else
    const auto walk8 = WalkYjkPairsPlain;
#endif
    YjkSlices slices(step);
    slices.Offset(0, 0);  // the pair a group keeps should no pair win
    ErrorRows errors(w);
    // The group walk's taps: those within the row.
    YjkDitherGroup walkGroup{};
    for (const DiffusionTap& tap : taps) {
        if (tap.dy != 0 || walkGroup.tapCount == 2) continue;
        walkGroup.tapDx[walkGroup.tapCount] = tap.dx;
        walkGroup.tapWeight[walkGroup.tapCount] = tap.weight;
        ++walkGroup.tapCount;
    }
    // The tint each grey group's mix missed by, made up by the grey group
    // below it: the finest way an ordered pattern's groups can mix to grey.
    std::vector<LinearRgb> tintBelow(static_cast<size_t>(w / 4) + 1);
    for (int y = 0; y < h; ++y) {
        const RowWalk walk = diffuse ? WalkOfRow(y, w) : RowWalk{0, 1, w};
        const int firstGroup = walk.step > 0 ? 0 : w - 4;
        for (int gx = firstGroup; gx >= 0 && gx < w; gx += 4 * walk.step) {
            // The group's pixels in walking order.
            int column[4];
            LinearRgb source[4];
            for (int s = 0; s < 4; ++s) {
                column[s] = walk.step > 0 ? gx + s : gx + 3 - s;
                const uint8_t* p = picture.At(y, column[s]);
                source[s] = LinearOf8Bit(p[0], p[1], p[2]);
            }
            LinearRgb start[4];
            LinearRgb mean{};
            LumaRange lumaRange[4];
            for (int s = 0; s < 4; ++s) {
                start[s] = diffuse ? Carried(source[s], errors.At(column[s])) : source[s];
                lumaRange[s] =
                    LumaRangeOf(Estimate(Encoded(start[s].r), Encoded(start[s].g), Encoded(start[s].b)).y, step);
                mean.r += start[s].r / 4;
                mean.g += start[s].g / 4;
                mean.b += start[s].b / 4;
            }
            // Every pair around the one the group's mean colour asks for.
            const YjkEstimate e = Estimate(Encoded(mean.r), Encoded(mean.g), Encoded(mean.b));
            const int j0 = std::clamp(Round(e.j), -32 + kChromaReach, 31 - kChromaReach);
            const int k0 = std::clamp(Round(e.k), -32 + kChromaReach, 31 - kChromaReach);
            int sliceOf[kPairs];
            for (int i = 0; i < kPairs; ++i)
                sliceOf[i] = slices.Offset(j0 - kChromaReach + i / kChromaSide, k0 - kChromaReach + i % kChromaSide);
            const float* data = slices.Data();
            auto sliceAt = [&](int j, int k) {
                if (std::abs(j - j0) > kChromaReach || std::abs(k - k0) > kChromaReach)
                    return data + slices.Offset(j, k);
                return data + sliceOf[(j - j0 + kChromaReach) * kChromaSide + k - k0 + kChromaReach];
            };

            int bestJ = 0, bestK = 0, bestLuma[4] = {0, 0, 0, 0};
            float neutrality = 0;
            LinearRgb* tintCarried = nullptr;
            LinearRgb meanWanted{};
            if (diffuse) {
                // Judges each pair by its four pixels in walking order, the error passed between them.
                walkGroup.slices = data;
                for (int s = 0; s < 4; ++s) {
                    walkGroup.start[s] = start[s];
                    walkGroup.lumaFirst[s] = lumaRange[s].first;
                    walkGroup.lumaLast[s] = lumaRange[s].last;
                    walkGroup.lumaCentre[s] = lumaRange[s].centre;
                    walkGroup.spanFirst =
                        s == 0 ? lumaRange[s].first : std::min(walkGroup.spanFirst, lumaRange[s].first);
                    walkGroup.spanLast = s == 0 ? lumaRange[s].last : std::max(walkGroup.spanLast, lumaRange[s].last);
                }
                walkGroup.want0 = OkLabOf(Carried(start[0], {}));
                float bestCost = std::numeric_limits<float>::max();
                int bestPair = -1;  // none yet: an equal cost does not win
                for (int batch = 0; batch < 4; ++batch) {
                    YjkPairLanes lanes;
                    lanes.count = kBatchCount[batch];
                    lanes.bestCost = bestCost;
                    const int* pair = kWalkOrder + kBatchStart[batch];
                    for (int i = 0; i < lanes.count; ++i) {
                        lanes.slice[i] = sliceOf[pair[i]];
                        lanes.tieWins[i] = pair[i] < bestPair;
                    }
                    YjkPairResults results;
                    if (lanes.count == kYjkDitherLanes) {
                        walk8(walkGroup, lanes, results);
                    } else {
                        WalkYjkPairsPlain(walkGroup, lanes, results);
                    }
                    for (int i = 0; i < lanes.count; ++i) {
                        const float cost = results.cost[i];
                        if (cost < bestCost || (cost == bestCost && pair[i] < bestPair)) {
                            bestCost = cost;
                            bestPair = pair[i];
                            for (int s = 0; s < 4; ++s) bestLuma[s] = results.luma[s][i];
                        }
                    }
                }
                if (bestPair >= 0) {
                    bestJ = j0 - kChromaReach + bestPair / kChromaSide;
                    bestK = k0 - kChromaReach + bestPair % kChromaSide;
                }
            } else {
                // The luminance level the ordered pattern gives pixel s with (j, k): between
                // those on either side of its own, by its share of the way up in linear light.
                auto orderedLuma = [&](int s, int j, int k) {
                    const float* slice = sliceAt(j, k);
                    const LinearRgb& c = source[s];
                    const float want = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
                    int lo = 0;
                    while (lo + 1 < levels && slice[kYjkSliceLuminance + lo + 1] <= want) ++lo;
                    if (lo + 1 < levels) {
                        const float a = slice[kYjkSliceLuminance + lo];
                        const float b = slice[kYjkSliceLuminance + lo + 1];
                        if (b > a && (want - a) / (b - a) > OrderedThreshold(job.dither, y, column[s])) return lo + 1;
                    }
                    return lo;
                };
                // What the group's four pixels mix to in linear light with (j, k) and the pattern's luminances.
                auto orderedMix = [&](int j, int k) {
                    LinearRgb mix{};
                    for (int s = 0; s < 4; ++s) {
                        const LinearRgb c = LinearAt(sliceAt(j, k), orderedLuma(s, j, k));
                        mix.r += c.r / 4;
                        mix.g += c.g / 4;
                        mix.b += c.b / 4;
                    }
                    return mix;
                };
                // A grey group under an ordered pattern is judged by what its four
                // pixels mix to with the luminances the pattern gives them: no (J, K)
                // is grey at every luminance, and nearest luminances hide the tint the
                // pattern's steps then show.
                neutrality = Neutrality(OkLabOf(mean));
                tintCarried = &tintBelow[static_cast<size_t>(gx / 4)];
                if (neutrality == 0) *tintCarried = {};
                meanWanted = {mean.r + tintCarried->r, mean.g + tintCarried->g, mean.b + tintCarried->b};
                const OkLab wantMean = OkLabOf(meanWanted);
                // Without carried error each pixel's target is the same for every pair.
                OkLab want[4];
                for (int s = 0; s < 4; ++s) want[s] = OkLabOf(Carried(start[s], {}));
                float bestCost = std::numeric_limits<float>::max();
                auto tryPair = [&](int j, int k) {
                    const float* slice = sliceAt(j, k);
                    float cost = 0;
                    int luma[4];
                    for (int s = 0; s < 4 && (1 - neutrality) * cost < bestCost; ++s) {
                        luma[s] = NearestLuma(slice, want[s], lumaRange[s]);
                        const OkLab got = LabAt(slice, luma[s]);
                        const float dl = want[s].l - got.l, da = want[s].a - got.a, db = want[s].b - got.b;
                        cost += dl * dl + kYjkChromaWeight * (da * da + db * db);
                    }
                    if (neutrality > 0) {
                        const OkLab got = OkLabOf(orderedMix(j, k));
                        const float dl = wantMean.l - got.l, da = wantMean.a - got.a, db = wantMean.b - got.b;
                        cost =
                            (1 - neutrality) * cost + neutrality * (dl * dl + kYjkChromaWeight * (da * da + db * db));
                    }
                    if (cost < bestCost) {
                        bestCost = cost;
                        bestJ = j;
                        bestK = k;
                        std::copy(luma, luma + 4, bestLuma);
                    }
                };
                for (int j = j0 - kChromaReach; j <= j0 + kChromaReach; ++j) {
                    for (int k = k0 - kChromaReach; k <= k0 + kChromaReach; ++k) tryPair(j, k);
                }
                if (neutrality > 0) {
                    const LinearRgb miss = Difference(meanWanted, orderedMix(bestJ, bestK));
                    const float l = 0.2126f * miss.r + 0.7152f * miss.g + 0.0722f * miss.b;
                    *tintCarried = {miss.r - l, miss.g - l, miss.b - l};
                }
                for (int s = 0; s < 4; ++s) bestLuma[s] = orderedLuma(s, bestJ, bestK);
            }

            int lumaByColumn[4];
            for (int s = 0; s < 4; ++s) {
                const int l = bestLuma[s];
                if (diffuse) {
                    const LinearRgb target = Carried(source[s], errors.At(column[s]));
                    errors.Spread(taps, column[s], walk.step,
                                  YjkPassedOn(Difference(target, LinearAt(sliceAt(bestJ, bestK), l))));
                }
                lumaByColumn[column[s] - gx] = l * step;
            }
            PackYjkGroup(lumaByColumn, bestJ, bestK, result.PlaneRow(y) + gx);
        }
        if (diffuse) errors.NextRow();
    }
}
