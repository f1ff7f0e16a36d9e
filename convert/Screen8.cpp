// The SCREEN 8 converter: nearest levels per channel and the carried error.
#include "convert/Screen8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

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
// within four tenths of the tinted bound.
constexpr float kGreyNeutrality = 0.6f;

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

// The space error diffusion carries its error in, 0..1. Mixing two levels
// so that their light is exact leaves the mix's code values below the
// picture's, the more so the farther apart the levels (the four greys, the
// four blues): a screen seen from afar mixes light, but much of the way a
// picture is judged mixes code values. Light raised to a power below one
// keeps the two near each other; below a dark toe it stays linear, where a
// dot of a lit level on black adds far more light than its code value says.
constexpr double kCarryToe = 0.02;
constexpr double kCarryPower = 0.77;

double Lifted(double light) {
    if (light <= kCarryToe) return light;
    return kCarryToe + (std::pow(light, kCarryPower) - std::pow(kCarryToe, kCarryPower)) /
                           (kCarryPower * std::pow(kCarryToe, kCarryPower - 1));
}
float CarrySpaceOf(double light) { return static_cast<float>(Lifted(light) / Lifted(1.0)); }

// A channel's levels in the carry space and the midpoints between them:
// the nearest level of a value is the number of midpoints below it.
struct CarryLevels {
    int count;
    float level[8];
    float midpoint[7];

    CarryLevels(int n, const float* light) : count(n), level{}, midpoint{} {
        for (int l = 0; l < n; ++l) level[l] = CarrySpaceOf(light[l]);
        for (int l = 0; l + 1 < n; ++l) midpoint[l] = (level[l] + level[l + 1]) / 2;
    }
    int Nearest(float v) const {
        int l = 0;
        while (l + 1 < count && v > midpoint[l]) ++l;
        return l;
    }
};

// The constants of the dithers, built on first use.
struct DitherTables {
    static constexpr int kGreySteps = 1024;
    float eightLight[8], fourLight[4], greyLight[4];
    float carry[256];  // each 8-bit value in the carry space
    // A luminance in the carry space, by steps of 1 / kGreySteps with straight lines between.
    float greyCarry[kGreySteps + 2];

    DitherTables() {
        const Screen8Tables& t = Tables();
        const std::array<float, 256>& linear = LinearOf8BitTable();
        // A channel's levels as its bytes show them: red from bytes l << 2, blue from bytes l.
        for (int l = 0; l < 8; ++l) eightLight[l] = linear[t.colour[l << 2].r];
        for (int l = 0; l < 4; ++l) fourLight[l] = linear[t.colour[l].b];
        for (int i = 0; i < 4; ++i) greyLight[i] = linear[t.colour[kGreyBytes[i]].r];
        for (int v = 0; v < 256; ++v) carry[v] = CarrySpaceOf(linear[v]);
        for (int i = 0; i <= kGreySteps + 1; ++i)
            greyCarry[i] = CarrySpaceOf(std::min(static_cast<double>(i) / kGreySteps, 1.0));
    }
    float GreyCarryOf(float luminance) const {
        const float at = std::clamp(luminance, 0.0f, 1.0f) * kGreySteps;
        const int i = static_cast<int>(at);
        return greyCarry[i] + (greyCarry[i + 1] - greyCarry[i]) * (at - static_cast<float>(i));
    }
};

const DitherTables& TablesOfDithers() {
    static const DitherTables tables;
    return tables;
}

// Whether a picture's colour counts as grey, remembered for the colours seen
// last: pictures repeat their colours, and the OKLab of each is the dither's
// dearest step. A slot holds a colour's 24 bits, a bit for "judged" and the
// answer.
class GreyMemo {
   public:
    GreyMemo() : m_slots(kSlots, 0) {}
    bool IsGrey(const uint8_t* p, const LinearRgb& source) {
        const uint32_t colour =
            static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
        uint32_t& slot = m_slots[(colour * 0x9E3779B1u) >> (32 - kSlotBits)];
        if ((slot & kKnown) != 0 && (slot & 0xFFFFFF) == colour) return (slot & kGrey) != 0;
        const bool grey = Neutrality(OkLabOf(source)) >= kGreyNeutrality;
        slot = colour | kKnown | (grey ? kGrey : 0);
        return grey;
    }

   private:
    static constexpr int kSlotBits = 12;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static constexpr uint32_t kKnown = 1u << 24, kGrey = 1u << 25;
    std::vector<uint32_t> m_slots;
};

// The bytes of the new dithers: error diffusion takes each channel's level
// nearest its target in the carry space; an ordered pattern takes each
// channel's upper level where its threshold lies below the target's share of
// the way up in light. A grey pixel takes the grey nearest its luminance, or
// the pattern of the greys either side of it; diffusing, it passes on only the
// luminance of its error.
void DitherScreen8(const Picture& picture, Dither dither, Conversion& result) {
    const DitherTables& d = TablesOfDithers();
    const ChannelLevels eight{8,
                              {d.eightLight[0], d.eightLight[1], d.eightLight[2], d.eightLight[3], d.eightLight[4],
                               d.eightLight[5], d.eightLight[6], d.eightLight[7]}};
    const ChannelLevels four{4, {d.fourLight[0], d.fourLight[1], d.fourLight[2], d.fourLight[3]}};
    const CarryLevels eightCarry(8, d.eightLight), fourCarry(4, d.fourLight), greyCarry(4, d.greyLight);
    auto byteOf = [](int r, int g, int b) { return g << 5 | r << 2 | b; };

    GreyMemo greyness;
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
            const bool grey = greyness.IsGrey(p, source);
            if (diffuse && grey) {
                const float want = std::clamp(d.GreyCarryOf(Luminance(source)) + Luminance(errors.At(x)), 0.0f, 1.0f);
                const int l = greyCarry.Nearest(want);
                byte = kGreyBytes[l];
                const float e = want - greyCarry.level[l];
                errors.Spread(taps, x, walk.step, {e, e, e});
            } else if (grey) {
                const GreyStep step = GreyStepOf(d.greyLight, Luminance(source));
                byte = kGreyBytes[step.lower + (OrderedThreshold(dither, y, x) < step.share ? 1 : 0)];
            } else if (diffuse) {
                const LinearRgb target = Carried({d.carry[p[0]], d.carry[p[1]], d.carry[p[2]]}, errors.At(x));
                const int r = eightCarry.Nearest(target.r), g = eightCarry.Nearest(target.g);
                const int b = fourCarry.Nearest(target.b);
                byte = byteOf(r, g, b);
                errors.Spread(
                    taps, x, walk.step,
                    {target.r - eightCarry.level[r], target.g - eightCarry.level[g], target.b - fourCarry.level[b]});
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
