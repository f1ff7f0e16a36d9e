// Group choice near the mean colour's (J, K), luminances by the dither.
#include "convert/yjk/YjkDither.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "convert/dither/Dithering.h"
#include "convert/yjk/YjkSearch.h"
#include "core/ScreenColors.h"

namespace {

// Every (Y, J, K) colour as the screen shows it, in linear light and OKLab,
// with its linear luminance: constants, built on first use.
struct YjkColours {
    std::vector<LinearRgb> linear;
    std::vector<OkLab> lab;
    std::vector<float> luminance;
    static size_t Index(int y, int j, int k) { return (static_cast<size_t>(j + 32) * 64 + (k + 32)) * 32 + y; }

    YjkColours() : linear(32 * 64 * 64), lab(32 * 64 * 64), luminance(32 * 64 * 64) {
        for (int j = -32; j < 32; ++j) {
            for (int k = -32; k < 32; ++k) {
                for (int y = 0; y < 32; ++y) {
                    int r, g, b;
                    YjkColour8Bit(y, j, k, r, g, b);
                    const size_t i = Index(y, j, k);
                    linear[i] = LinearOf8Bit(r, g, b);
                    lab[i] = OkLabOf(linear[i]);
                    luminance[i] = 0.2126f * linear[i].r + 0.7152f * linear[i].g + 0.0722f * linear[i].b;
                }
            }
        }
    }
};

const YjkColours& Colours() {
    static const YjkColours colours;
    return colours;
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

// The luminance of (J, K) nearest the target in OKLab, among the few around
// the estimate.
int NearestLuma(const YjkColours& colours, int j, int k, const OkLab& want, float yEstimate, int step) {
    const int centre = std::clamp(Round(yEstimate / static_cast<float>(step)) * step, 0, 32 - step);
    int best = centre;
    float bestDistance = std::numeric_limits<float>::max();
    for (int y = std::max(centre - 2 * step, 0); y <= std::min(centre + 2 * step, 32 - step); y += step) {
        const float d = OkDistance2(want, colours.lab[YjkColours::Index(y, j, k)]);
        if (d < bestDistance) {
            bestDistance = d;
            best = y;
        }
    }
    return best;
}

// The share of a pixel's error passed on, its luminance and its chroma apart.
// All of both: light dropped from the carried error is light an area misses,
// and measured blurred in linear light the whole error comes closest.
constexpr float kLumaShare = 1.0f;
constexpr float kChromaShare = 1.0f;

LinearRgb PassedOn(const LinearRgb& e) {
    const float l = 0.2126f * e.r + 0.7152f * e.g + 0.0722f * e.b;
    return {l * kLumaShare + (e.r - l) * kChromaShare, l * kLumaShare + (e.g - l) * kChromaShare,
            l * kLumaShare + (e.b - l) * kChromaShare};
}

// How much more a chroma difference counts than a lightness one in choosing
// a group's pair: the four pixels' own luminances make up for lightness, but
// nothing makes up for a wrong hue.
constexpr float kChromaWeight = 4.0f;

// Chroma pairs tried around the estimate, each way.
constexpr int kChromaReach = 2;

}  // namespace

void DitherYjkGroups(const YjkDitherJob& job, Conversion& result) {
    const YjkColours& colours = Colours();
    const Picture& picture = job.picture;
    const int w = picture.Width(), h = picture.Height();
    const int step = job.lumaStep;
    const bool diffuse = IsErrorDiffusion(job.dither);
    const std::span<const DiffusionTap> taps = DiffusionTaps(job.dither);
    ErrorRows errors(w);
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
            float lumaEstimate[4];
            for (int s = 0; s < 4; ++s) {
                start[s] = diffuse ? Carried(source[s], errors.At(column[s])) : source[s];
                lumaEstimate[s] = Estimate(Encoded(start[s].r), Encoded(start[s].g), Encoded(start[s].b)).y;
                mean.r += start[s].r / 4;
                mean.g += start[s].g / 4;
                mean.b += start[s].b / 4;
            }
            // The luminance the ordered pattern gives pixel s with (j, k): between
            // those on either side of its own, by its share of the way up in linear light.
            auto orderedLuma = [&](int s, int j, int k) {
                const LinearRgb& c = source[s];
                const float want = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
                int lo = 0;
                while (lo + step < 32 && colours.luminance[YjkColours::Index(lo + step, j, k)] <= want) lo += step;
                if (lo + step < 32) {
                    const float a = colours.luminance[YjkColours::Index(lo, j, k)];
                    const float b = colours.luminance[YjkColours::Index(lo + step, j, k)];
                    if (b > a && (want - a) / (b - a) > OrderedThreshold(job.dither, y, column[s])) return lo + step;
                }
                return lo;
            };
            // What the group's four pixels mix to in linear light with (j, k) and the pattern's luminances.
            auto orderedMix = [&](int j, int k) {
                LinearRgb mix{};
                for (int s = 0; s < 4; ++s) {
                    const LinearRgb& c = colours.linear[YjkColours::Index(orderedLuma(s, j, k), j, k)];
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
            const float neutrality = diffuse ? 0.0f : Neutrality(OkLabOf(mean));
            LinearRgb& tintCarried = tintBelow[static_cast<size_t>(gx / 4)];
            if (neutrality == 0) tintCarried = {};
            const LinearRgb meanWanted = {mean.r + tintCarried.r, mean.g + tintCarried.g, mean.b + tintCarried.b};
            const OkLab wantMean = OkLabOf(meanWanted);
            float bestCost = std::numeric_limits<float>::max();
            int bestJ = 0, bestK = 0, bestLuma[4] = {0, 0, 0, 0};
            // Judges (j, k): its four pixels in walking order, the error passed between them.
            auto tryPair = [&](int j, int k) {
                LinearRgb carried[4] = {start[0], start[1], start[2], start[3]};
                float cost = 0;
                int luma[4];
                for (int s = 0; s < 4 && (1 - neutrality) * cost < bestCost; ++s) {
                    const LinearRgb target = Carried(carried[s], {});
                    const OkLab want = OkLabOf(target);
                    luma[s] = NearestLuma(colours, j, k, want, lumaEstimate[s], step);
                    const size_t at = YjkColours::Index(luma[s], j, k);
                    const OkLab& got = colours.lab[at];
                    const float dl = want.l - got.l, da = want.a - got.a, db = want.b - got.b;
                    cost += dl * dl + kChromaWeight * (da * da + db * db);
                    if (!diffuse) continue;
                    const LinearRgb error = PassedOn(Difference(target, colours.linear[at]));
                    for (const DiffusionTap& tap : taps) {
                        if (tap.dy != 0 || s + tap.dx >= 4) continue;
                        LinearRgb& to = carried[s + tap.dx];
                        to.r += error.r * tap.weight;
                        to.g += error.g * tap.weight;
                        to.b += error.b * tap.weight;
                    }
                }
                if (neutrality > 0) {
                    const OkLab got = OkLabOf(orderedMix(j, k));
                    const float dl = wantMean.l - got.l, da = wantMean.a - got.a, db = wantMean.b - got.b;
                    cost = (1 - neutrality) * cost + neutrality * (dl * dl + kChromaWeight * (da * da + db * db));
                }
                if (cost < bestCost) {
                    bestCost = cost;
                    bestJ = j;
                    bestK = k;
                    std::copy(luma, luma + 4, bestLuma);
                }
            };
            // Every pair around the one the group's mean colour asks for.
            const YjkEstimate e = Estimate(Encoded(mean.r), Encoded(mean.g), Encoded(mean.b));
            const int j0 = std::clamp(Round(e.j), -32 + kChromaReach, 31 - kChromaReach);
            const int k0 = std::clamp(Round(e.k), -32 + kChromaReach, 31 - kChromaReach);
            for (int j = j0 - kChromaReach; j <= j0 + kChromaReach; ++j) {
                for (int k = k0 - kChromaReach; k <= k0 + kChromaReach; ++k) tryPair(j, k);
            }

            if (neutrality > 0) {
                const LinearRgb miss = Difference(meanWanted, orderedMix(bestJ, bestK));
                const float l = 0.2126f * miss.r + 0.7152f * miss.g + 0.0722f * miss.b;
                tintCarried = {miss.r - l, miss.g - l, miss.b - l};
            }
            int lumaByColumn[4];
            for (int s = 0; s < 4; ++s) {
                int l = bestLuma[s];
                if (diffuse) {
                    const LinearRgb target = Carried(source[s], errors.At(column[s]));
                    errors.Spread(taps, column[s], walk.step,
                                  PassedOn(Difference(target, colours.linear[YjkColours::Index(l, bestJ, bestK)])));
                } else {
                    l = orderedLuma(s, bestJ, bestK);
                }
                lumaByColumn[column[s] - gx] = l;
            }
            PackYjkGroup(lumaByColumn, bestJ, bestK, result.PlaneRow(y) + gx);
        }
        if (diffuse) errors.NextRow();
    }
}
