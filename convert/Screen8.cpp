// The SCREEN 8 converter: nearest levels per channel and the carried error.
#include "convert/Screen8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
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
    CarryLevels eightCarry, fourCarry, greysCarry;

    DitherTables() : eightCarry(0, nullptr), fourCarry(0, nullptr), greysCarry(0, nullptr) {
        const Screen8Tables& t = Tables();
        const std::array<float, 256>& linear = LinearOf8BitTable();
        // A channel's levels as its bytes show them: red from bytes l << 2, blue from bytes l.
        for (int l = 0; l < 8; ++l) eightLight[l] = linear[t.colour[l << 2].r];
        for (int l = 0; l < 4; ++l) fourLight[l] = linear[t.colour[l].b];
        for (int i = 0; i < 4; ++i) greyLight[i] = linear[t.colour[kGreyBytes[i]].r];
        for (int v = 0; v < 256; ++v) carry[v] = CarrySpaceOf(linear[v]);
        for (int i = 0; i <= kGreySteps + 1; ++i)
            greyCarry[i] = CarrySpaceOf(std::min(static_cast<double>(i) / kGreySteps, 1.0));
        eightCarry = CarryLevels(8, eightLight);
        fourCarry = CarryLevels(4, fourLight);
        greysCarry = CarryLevels(4, greyLight);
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
// answer, and for a grey its luminance in the carry space: all that error
// diffusion needs of a grey pixel's own colour.
class GreyMemo {
   public:
    struct Verdict {
        bool grey;
        float carry;
    };
    explicit GreyMemo(const DitherTables& d)
        : m_tables(d), m_linear(LinearOf8BitTable().data()), m_roots(CubeRootTable().data()), m_slots(kSlots) {}
    static constexpr uint32_t kNoColour = ~0u;
    static uint32_t ColourOf(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
    Verdict Judge(const uint8_t* p) { return Judge(p, ColourOf(p)); }
    // The verdict remembered for a colour, if one is: no judging, no call.
    bool Recall(uint32_t colour, Verdict& verdict) const {
        const Slot& slot = m_slots[SlotOf(colour)];
        if ((slot.key & ~kGrey) != (colour | kKnown)) return false;
        verdict = {(slot.key & kGrey) != 0, slot.carry};
        return true;
    }
    Verdict Judge(const uint8_t* p, uint32_t colour) {
        Verdict verdict;
        if (Recall(colour, verdict)) return verdict;
        const LinearRgb source{m_linear[p[0]], m_linear[p[1]], m_linear[p[2]]};
        const bool grey = Neutrality(OkLabInline(m_roots, source)) >= kGreyNeutrality;
        const float carry = grey ? m_tables.GreyCarryOf(Luminance(source)) : 0.0f;
        m_slots[SlotOf(colour)] = {colour | kKnown | (grey ? kGrey : 0), carry};
        return {grey, carry};
    }

   private:
    struct Slot {
        uint32_t key = 0;
        float carry = 0;
    };
    static constexpr int kSlotBits = 12;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static constexpr uint32_t kKnown = 1u << 24, kGrey = 1u << 25;
    static size_t SlotOf(uint32_t colour) { return (colour * 0x9E3779B1u) >> (32 - kSlotBits); }
    const DitherTables& m_tables;
    const float* m_linear;
    const float* m_roots;
    std::vector<Slot> m_slots;
};

// A pixel's carried error, or a share of it, in the lanes of one vector:
// red, green, blue and a spare lane that stays 0. Lane by lane the very
// operations of one channel at a time, so the very same floats.
#if defined(__SSE2__)
struct Lanes {
    __m128 v;
};
inline Lanes LanesOf(float r, float g, float b) { return {_mm_setr_ps(r, g, b, 0)}; }
inline Lanes Plus(Lanes p, Lanes q) { return {_mm_add_ps(p.v, q.v)}; }
inline Lanes Times(Lanes p, Lanes q) { return {_mm_mul_ps(p.v, q.v)}; }
#else
struct Lanes {
    float v[4];
};
inline Lanes LanesOf(float r, float g, float b) { return {{r, g, b, 0}}; }
inline Lanes Plus(Lanes p, Lanes q) { return {{p.v[0] + q.v[0], p.v[1] + q.v[1], p.v[2] + q.v[2], p.v[3] + q.v[3]}}; }
inline Lanes Times(Lanes p, Lanes q) { return {{p.v[0] * q.v[0], p.v[1] * q.v[1], p.v[2] * q.v[2], p.v[3] * q.v[3]}}; }
#endif

inline Lanes Broadcast(float w) { return LanesOf(w, w, w); }

// One Floyd-Steinberg step of a pixel: its byte, and the error it passes
// on, from its colour in the carry space ("base": a grey's luminance in each
// lane) and the error carried to it. The nearest level of a channel is
// the count of the midpoints between levels below its target; the midpoints
// lie strictly between 0 and 1, so the target need not be clamped to be
// counted, only to be passed on.
struct FloydSteps {
    explicit FloydSteps(const DitherTables& d) {
        const CarryLevels &eight = d.eightCarry, &four = d.fourCarry, &greys = d.greysCarry;
        for (int i = 0; i < 7; ++i) eightMid[i] = eight.midpoint[i];
        for (int i = 0; i < 8; ++i) eightLevel[i] = eight.level[i];
        for (int i = 0; i < 3; ++i) fourMid[i] = four.midpoint[i], greyMid[i] = greys.midpoint[i];
        for (int i = 0; i < 4; ++i) fourLevel[i] = four.level[i], greyLevel[i] = Broadcast(greys.level[i]);
#if defined(__SSE2__)
        // Blue has three midpoints; past them, one no target is above.
        const float never = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 7; ++i) {
            midpoint[i] = _mm_setr_ps(eightMid[i], eightMid[i], i < 3 ? fourMid[i] : never, never);
            above[i] = _mm_setr_ps(eightLevel[i + 1], eightLevel[i + 1], i < 3 ? fourLevel[i + 1] : 0.0f, 0.0f);
        }
        for (int i = 0; i < 3; ++i) {
            greyMidpoint[i] = _mm_setr_ps(greyMid[i], greyMid[i], greyMid[i], never);
            greyAbove[i] = _mm_setr_ps(greys.level[i + 1], greys.level[i + 1], greys.level[i + 1], 0.0f);
        }
#endif
    }

#if defined(__SSE2__)
    Lanes Colour(Lanes base, Lanes error, int& byte) const {
        const __m128 want = _mm_add_ps(base.v, error.v);
        // v < 0 ? 0 : v > 1 ? 1 : v, lane by lane, NaN and -0 as the branches keep them.
        const __m128 target = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), want));
        __m128 over[7], reached[7];
        for (int i = 0; i < 7; ++i) {
            over[i] = _mm_cmpgt_ps(want, midpoint[i]);
            reached[i] = _mm_and_ps(over[i], above[i]);
        }
        // The levels rise from black's 0 and the midpoints passed are the
        // first ones: the highest level reached, or 0 where none is, is the
        // nearest, the very float of the table.
        const __m128 level =
            _mm_max_ps(_mm_max_ps(_mm_max_ps(reached[0], reached[1]), _mm_max_ps(reached[2], reached[3])),
                       _mm_max_ps(_mm_max_ps(reached[4], reached[5]), reached[6]));
        // Green << 5 | red << 2 | blue: the counts times their places, the lanes summed.
        auto count = [&over](int i) { return _mm_castps_si128(over[i]); };
        const __m128i minus =
            _mm_add_epi32(_mm_add_epi32(_mm_add_epi32(count(0), count(1)), _mm_add_epi32(count(2), count(3))),
                          _mm_add_epi32(_mm_add_epi32(count(4), count(5)), count(6)));
        const __m128i placed = _mm_madd_epi16(_mm_sub_epi32(_mm_setzero_si128(), minus), _mm_setr_epi32(4, 32, 1, 0));
        const __m128i pairs = _mm_add_epi32(placed, _mm_shuffle_epi32(placed, 0x4E));
        byte = _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xB1)));
        return {_mm_sub_ps(target, level)};
    }
    // A grey passes on the luminance of its error alone.
    Lanes Grey(Lanes base, Lanes error, int& byte) const {
        // The luminance in three lanes at once, each by the same steps: red's
        // share plus green's, then blue's; the spare lane stays 0.
        const __m128 m = _mm_mul_ps(error.v, _mm_setr_ps(0.2126f, 0.7152f, 0.0722f, 0));
        const __m128 red = _mm_shuffle_ps(m, m, _MM_SHUFFLE(3, 0, 0, 0)),
                     green = _mm_shuffle_ps(m, m, _MM_SHUFFLE(3, 1, 1, 1)),
                     blue = _mm_shuffle_ps(m, m, _MM_SHUFFLE(3, 2, 2, 2));
        const __m128 want = _mm_add_ps(base.v, _mm_add_ps(_mm_add_ps(red, green), blue));
        // The grey reached, as for the colours: each midpoint compared in
        // the three lanes at once, so the level comes out in all three.
        __m128 over[3], reached[3];
        for (int i = 0; i < 3; ++i) {
            over[i] = _mm_cmpgt_ps(want, greyMidpoint[i]);
            reached[i] = _mm_and_ps(over[i], greyAbove[i]);
        }
        const __m128 level = _mm_max_ps(_mm_max_ps(reached[0], reached[1]), reached[2]);
        byte = kGreyBytes[_mm_cvtsi128_si32(_mm_sub_epi32(
            _mm_setzero_si128(), _mm_add_epi32(_mm_add_epi32(_mm_castps_si128(over[0]), _mm_castps_si128(over[1])),
                                               _mm_castps_si128(over[2]))))];
        const __m128 clamped = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), want));
        return {_mm_sub_ps(clamped, level)};
    }
#else
    static float Clamped(float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; }
    Lanes Colour(Lanes base, Lanes error, int& byte) const {
        float target[3];
        int level[3] = {};
        for (int c = 0; c < 3; ++c) {
            target[c] = Clamped(base.v[c] + error.v[c]);
            const float* mid = c < 2 ? eightMid : fourMid;
            for (int i = 0; i < (c < 2 ? 7 : 3); ++i) level[c] += target[c] > mid[i];
        }
        byte = level[1] << 5 | level[0] << 2 | level[2];
        return LanesOf(target[0] - eightLevel[level[0]], target[1] - eightLevel[level[1]],
                       target[2] - fourLevel[level[2]]);
    }
    Lanes Grey(Lanes base, Lanes error, int& byte) const {
        const float want = Clamped(base.v[0] + Luminance({error.v[0], error.v[1], error.v[2]}));
        const int l = (want > greyMid[0]) + (want > greyMid[1]) + (want > greyMid[2]);
        byte = kGreyBytes[l];
        return Broadcast(want - greyLevel[l].v[0]);
    }
#endif

    float eightMid[7], fourMid[3], greyMid[3];
    float eightLevel[8], fourLevel[4];
    Lanes greyLevel[4];
#if defined(__SSE2__)
    __m128 midpoint[7], above[7], greyMidpoint[3], greyAbove[3];
#endif
};

// A row's pixels as the walk wants them: each one's colour in the carry
// space, or a grey's luminance, and whether it is grey. Most are settled in
// passing, from the pixel before or from the memo; the colours never seen
// before wait for a second pass that judges them.
class JudgedRow {
   public:
    enum : uint8_t { kColour, kGrey, kWaiting };

    JudgedRow(int width, const DitherTables& d)
        : m_tables(d), m_base(static_cast<size_t>(width)), m_kind(static_cast<size_t>(width)) {}
    void Start(const uint8_t* line) {
        m_line = line;
        m_last = GreyMemo::kNoColour;
        m_waiting = false;
    }
    // Settles pixel x where that calls nothing: the walk of the row above runs it alongside.
    void Glance(int x, const GreyMemo& greyness) {
        const uint8_t* p = m_line + 4 * x;
        // Runs of one colour are common: a pixel like its left neighbour is judged alike.
        const uint32_t colour = GreyMemo::ColourOf(p);
        if (colour == m_last) {
            m_kind[x] = m_kind[x - 1];
            m_base[x] = m_base[x - 1];
            return;
        }
        m_last = colour;
        GreyMemo::Verdict verdict;
        if (greyness.Recall(colour, verdict)) {
            Take(x, p, verdict);
        } else {
            m_kind[x] = kWaiting;
            m_waiting = true;
        }
    }
    // Judges the pixels still waiting, left to right.
    void Settle(GreyMemo& greyness) {
        if (!m_waiting) return;
        for (size_t x = 0; x < m_kind.size(); ++x) {
            if (m_kind[x] == kWaiting) Take(static_cast<int>(x), m_line + 4 * x, greyness.Judge(m_line + 4 * x));
        }
    }
    const uint8_t* Kinds() const { return m_kind.data(); }
    const Lanes* Bases() const { return m_base.data(); }

   private:
    void Take(int x, const uint8_t* p, const GreyMemo::Verdict& verdict) {
        m_kind[x] = verdict.grey ? kGrey : kColour;
        m_base[x] = verdict.grey ? Broadcast(verdict.carry)
                                 : LanesOf(m_tables.carry[p[0]], m_tables.carry[p[1]], m_tables.carry[p[2]]);
    }
    const DitherTables& m_tables;
    const uint8_t* m_line = nullptr;
    uint32_t m_last = GreyMemo::kNoColour;
    bool m_waiting = false;
    std::vector<Lanes> m_base;
    std::vector<uint8_t> m_kind;
};

// Floyd-Steinberg's walk. It calls nothing and keeps its shares in
// registers: the share for the next pixel of the row is that pixel's carried
// error at once, and the three cells below are summed in registers and
// stored once, when the last share has reached them. Each cell still
// receives its shares one by one, in the order of the walk, from 0. The
// walk waits on each pixel's error before the next, so the next row's
// pixels are judged in the same loop, in the time the walk leaves free.
void FloydScreen8(const Picture& picture, Conversion& result) {
    const DitherTables& d = TablesOfDithers();
    static const FloydSteps steps(d);
    GreyMemo greyness(d);
    const int w = picture.Width(), h = picture.Height();
    const Lanes ahead7 = Broadcast(kFloydTaps[0].weight), back3 = Broadcast(kFloydTaps[1].weight),
                below5 = Broadcast(kFloydTaps[2].weight), beyond1 = Broadcast(kFloydTaps[3].weight);
    const Lanes zero = LanesOf(0, 0, 0);
    JudgedRow judged[2] = {JudgedRow(w, d), JudgedRow(w, d)};
    judged[0].Start(picture.Row(0));
    for (int x = 0; x < w; ++x) judged[0].Glance(x, greyness);
    judged[0].Settle(greyness);
    // The error carried to the current row and the one being gathered for
    // the next, a spare cell either side.
    std::vector<Lanes> rows[2] = {std::vector<Lanes>(static_cast<size_t>(w) + 2, zero),
                                  std::vector<Lanes>(static_cast<size_t>(w) + 2, zero)};
    for (int y = 0; y < h; ++y) {
        // As locals, not read through the row again after every byte stored.
        const uint8_t* kinds = judged[y & 1].Kinds();
        const Lanes* bases = judged[y & 1].Bases();
        // The last row judges itself again, unused: one loop for all rows.
        JudgedRow& below = judged[(y + 1) & 1];
        below.Start(picture.Row(std::min(y + 1, h - 1)));
        const Lanes* carried = rows[y & 1].data() + 1;
        Lanes* next = rows[(y + 1) & 1].data() + 1;
        uint8_t* row = result.PlaneRow(y);
        const RowWalk walk = WalkOfRow(y, w);
        const int step = walk.step;
        Lanes error = carried[walk.first];
        // The next row's cells behind this pixel and under it, shares still to come.
        Lanes behind = zero, under = zero;
        for (int x = walk.first, i = 0; x != walk.end; x += step, ++i) {
            below.Glance(i, greyness);
            int byte;
            const Lanes passed =
                kinds[x] == JudgedRow::kGrey ? steps.Grey(bases[x], error, byte) : steps.Colour(bases[x], error, byte);
            row[x] = static_cast<uint8_t>(byte);
            error = Plus(carried[x + step], Times(passed, ahead7));
            next[x - step] = Plus(behind, Times(passed, back3));  // the spare cell at the row's start
            behind = Plus(under, Times(passed, below5));
            under = Plus(zero, Times(passed, beyond1));
        }
        next[walk.end - step] = behind;
        below.Settle(greyness);
    }
}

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
    const CarryLevels &eightCarry = d.eightCarry, &fourCarry = d.fourCarry, &greyCarry = d.greysCarry;
    auto byteOf = [](int r, int g, int b) { return g << 5 | r << 2 | b; };

    GreyMemo greyness(d);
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
            const GreyMemo::Verdict verdict = greyness.Judge(p);
            const bool grey = verdict.grey;
            if (diffuse && grey) {
                const float want = std::clamp(verdict.carry + Luminance(errors.At(x)), 0.0f, 1.0f);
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

    if (dither == Dither::Floyd) {
        FloydScreen8(picture, result);
    } else if (!pixelPairs) {
        DitherScreen8(picture, dither, result);
    }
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
