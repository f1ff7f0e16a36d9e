// The SCREEN 8 converter: nearest levels per channel and the carried error.
#include "convert/Screen8.h"

#include <algorithm>
#include <climits>

#include "convert/Weights.h"
#include "convert/dither/Dithering.h"
#include "core/ScreenColors.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Nearest level of one channel for every value a target can take, ties to the
// lower level. The 256 colours are every combination of 8 red, 8 green and 4
// blue levels, so the colour of smallest summed squared distance is the nearest
// level of each channel, and the lowest byte among equals takes the lowest
// level of each channel: the lookups give exactly what a scan of all 256 would.
constexpr int kLevelTableLow = -512;
constexpr int kLevelTableSize = 1536;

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

// The colours of the 256 bytes and the nearest-level tables: constants,
// built on first use.
struct Screen8Tables {
    Rgb colour[256];
    int nearestLevel8[kLevelTableSize];
    int nearestLevel4[kLevelTableSize];

    Screen8Tables() {
        for (int c = 0; c < 256; ++c) Screen8ByteColour(c, colour[c].r, colour[c].g, colour[c].b);
        // A channel's levels as its bytes show them: red from bytes l << 2, blue from bytes l.
        int levels8[8], levels4[4];
        for (int l = 0; l < 8; ++l) levels8[l] = colour[l << 2].r;
        for (int l = 0; l < 4; ++l) levels4[l] = colour[l].b;
        for (int i = 0; i < kLevelTableSize; ++i) {
            nearestLevel8[i] = NearestLevel(kLevelTableLow + i, levels8, 8);
            nearestLevel4[i] = NearestLevel(kLevelTableLow + i, levels4, 4);
        }
    }
};

const Screen8Tables& Tables() {
    static const Screen8Tables tables;
    return tables;
}

// Values beyond the table have the extreme level as their nearest.
int LevelIndex(int value) {
    const int i = value - kLevelTableLow;
    return i < 0 ? 0 : i >= kLevelTableSize ? kLevelTableSize - 1 : i;
}

// Lowest colour byte of smallest squared distance; the target may lie outside 0..255.
int NearestScreen8Color(const Screen8Tables& t, int r, int g, int b) {
    return t.nearestLevel8[LevelIndex(g)] << 5 | t.nearestLevel8[LevelIndex(r)] << 2 | t.nearestLevel4[LevelIndex(b)];
}

// The levels of one channel in linear light, for the dithers.
struct ChannelLevels {
    int count;
    float linear[8];
};

// The level at or below v (linear light, 0..1).
int LevelBelow(const ChannelLevels& c, float v) {
    int l = 0;
    while (l + 1 < c.count && c.linear[l + 1] <= v) ++l;
    return l;
}

// All of each pixel's error is passed on: light dropped from the carried
// error is light an area misses, which the eye sees as a shift of colour.

// The four bytes whose red, green and blue levels show the same value: black,
// two greys and white, rising.
constexpr int kGreyBytes[4] = {0, 2 << 5 | 2 << 2 | 1, 4 << 5 | 4 << 2 | 2, 0xFF};

// Greys are shown by the four grey bytes alone: the cube's other colours
// near the grey axis are tinted, and any mix of them that averages to grey
// shows its tints pixel by pixel. A pixel counts as grey when its chroma lies
// within half the tinted bound.
constexpr float kGreyNeutrality = 0.5f;

// The grey at or below a luminance (linear light) and the share of the way to the next.
struct GreyStep {
    int lower;
    float share;
};
GreyStep GreyStepOf(const float* greys, float v) {
    int l = 0;
    while (l + 1 < 3 && greys[l + 1] <= v) ++l;
    const float share = (v - greys[l]) / (greys[l + 1] - greys[l]);
    return {l, share < 0 ? 0 : share > 1 ? 1 : share};
}

inline float Luminance(const LinearRgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The bytes of the new dithers: error diffusion takes, of the eight colours
// around a target (each channel's level at or below it and the next one up),
// the nearest in OKLab; an ordered pattern takes each channel's upper level
// where its threshold lies below the target's share of the way up. A grey
// pixel takes the grey nearest its luminance, or the pattern of the greys
// either side of it, and passes on only the luminance of its error.
void DitherScreen8(const Picture& picture, Dither dither, Conversion& result) {
    const Screen8Tables& tables = Tables();
    ChannelLevels eight{8, {}}, four{4, {}};
    const std::array<float, 256>& linear = LinearOf8BitTable();
    for (int l = 0; l < 8; ++l) eight.linear[l] = linear[tables.colour[l << 2].r];
    for (int l = 0; l < 4; ++l) four.linear[l] = linear[tables.colour[l].b];
    LinearRgb colourLinear[256];
    OkLab colourLab[256];
    for (int c = 0; c < 256; ++c) {
        colourLinear[c] = LinearOf8Bit(tables.colour[c].r, tables.colour[c].g, tables.colour[c].b);
        colourLab[c] = OkLabOf(colourLinear[c]);
    }
    auto byteOf = [](int r, int g, int b) { return g << 5 | r << 2 | b; };
    float greys[4];
    for (int i = 0; i < 4; ++i) greys[i] = colourLinear[kGreyBytes[i]].r;

    const int w = picture.Width(), h = picture.Height();
    const bool diffuse = IsErrorDiffusion(dither);
    const std::span<const DiffusionTap> taps = DiffusionTaps(dither);
    ErrorRows errors(w);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = result.PlaneRow(y);
        const RowWalk walk = diffuse ? WalkOfRow(y, w) : RowWalk{0, 1, w};
        for (int x = walk.first; x != walk.end; x += walk.step) {
            const uint8_t* p = picture.At(y, x);
            const LinearRgb source = LinearOf8Bit(p[0], p[1], p[2]);
            int byte;
            const bool grey = Neutrality(OkLabOf(source)) >= kGreyNeutrality;
            if (diffuse && grey) {
                const LinearRgb target = Carried(source, errors.At(x));
                const float want = Luminance(target);
                const GreyStep step = GreyStepOf(greys, want);
                byte = kGreyBytes[step.lower + (step.share > 0.5f ? 1 : 0)];
                const float e = want - colourLinear[byte].r;
                errors.Spread(taps, x, walk.step, {e, e, e});
            } else if (grey) {
                const GreyStep step = GreyStepOf(greys, Luminance(source));
                byte = kGreyBytes[step.lower + (OrderedThreshold(dither, y, x) < step.share ? 1 : 0)];
            } else if (diffuse) {
                const LinearRgb target = Carried(source, errors.At(x));
                const OkLab want = OkLabOf(target);
                const int r0 = LevelBelow(eight, target.r), g0 = LevelBelow(eight, target.g);
                const int b0 = LevelBelow(four, target.b);
                byte = byteOf(r0, g0, b0);
                float best = OkDistance2(want, colourLab[byte]);
                for (int corner = 1; corner < 8; ++corner) {
                    const int rr = std::min(r0 + (corner & 1), 7), gg = std::min(g0 + (corner >> 1 & 1), 7);
                    const int bb = std::min(b0 + (corner >> 2), 3);
                    const int candidate = byteOf(rr, gg, bb);
                    const float d = OkDistance2(want, colourLab[candidate]);
                    if (d < best) {
                        best = d;
                        byte = candidate;
                    }
                }
                errors.Spread(taps, x, walk.step, Difference(target, colourLinear[byte]));
            } else {
                const float t = OrderedThreshold(dither, y, x);
                auto up = [t](const ChannelLevels& c, int l, float v) {
                    if (l + 1 >= c.count) return l;
                    return (v - c.linear[l]) / (c.linear[l + 1] - c.linear[l]) > t ? l + 1 : l;
                };
                byte = byteOf(up(eight, LevelBelow(eight, source.r), source.r),
                              up(eight, LevelBelow(eight, source.g), source.g),
                              up(four, LevelBelow(four, source.b), source.b));
            }
            row[x] = static_cast<uint8_t>(byte);
        }
        if (diffuse) errors.NextRow();
    }
}

}  // namespace

Conversion ConvertScreen8(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    const int w = picture.Width();
    const int h = picture.Height();
    Conversion result = StartConversion(options.mode, false, picture, engine.preview);
    const Screen8Tables& tables = Tables();
    const Dither dither = options.DitherInUse();
    const bool pixelPairs = IsPairwise(dither);
    // Without the carried error nothing is carried: no weights to work out.
    const std::vector<int> carryWeights =
        dither == Dither::Carry ? BuildCarryWeights(picture, true, engine.UseAvx2()) : std::vector<int>();

    if (!pixelPairs) DitherScreen8(picture, dither, result);
    for (int y = 0; y < h && pixelPairs; ++y) {
        const int parity = y & 1;
        uint8_t* row = result.PlaneRow(y);
        const int* weights = carryWeights.empty() ? nullptr : carryWeights.data() + static_cast<size_t>(y) * w;
        const uint8_t* line = picture.Row(y);
        for (int x = 0; x < w; x += 2) {
            const int a = x + parity;
            const int b = x + (1 - parity);
            const uint8_t* pa = line + 4 * a;
            const uint8_t* pb = line + 4 * b;
            const int ca = NearestScreen8Color(tables, pa[0], pa[1], pa[2]);
            const Rgb& ea = tables.colour[ca];
            const int weight = weights != nullptr ? weights[a] : 0;
            const int cb =
                NearestScreen8Color(tables, pb[0] + (pa[0] - ea.r) * weight / 256,
                                    pb[1] + (pa[1] - ea.g) * weight / 256, pb[2] + (pa[2] - ea.b) * weight / 256);
            row[a] = static_cast<uint8_t>(ca);
            row[b] = static_cast<uint8_t>(cb);
        }
    }
    return result;
}
