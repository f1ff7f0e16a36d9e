// Error diffusion and ordered patterns over up to 16 palette slots.
#include "convert/palette/PaletteDither.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "convert/dither/Dithering.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

struct Slots {
    int n;
    LinearRgb linear[16];
    OkLab lab[16];
    // The same colours channel by channel, so that every slot is judged at
    // once. Lanes past n lie at infinity (L and red), so their cost is
    // infinity and no slot in use costs as much.
    alignas(32) float labL[16], labA[16], labB[16];
    alignas(32) float red[16], green[16], blue[16];
};

// The slot nearest the target (the pixel's colour and the error carried to
// it); a tinted slot costs its tint against the pixel's own colour, so that a
// grey pixel is not shown by a tint that only the carried error asks for.
// Nearest as the eye tells colours apart (OKLab), or, with four slots or
// fewer, nearest in light: so few slots lie far apart, and the slot of least
// light error leaves the neighbours the least to make good.
inline int NearestSlotPlain(const Slots& slots, const float* roots, const LinearRgb& target, const OkLab& own,
                            float neutrality) {
    alignas(32) float d[16];
    if (slots.n <= 4) {
        for (int s = 0; s < 16; ++s) {
            const float dr = target.r - slots.red[s], dg = target.g - slots.green[s], db = target.b - slots.blue[s];
            d[s] = dr * dr + dg * dg + db * db;
        }
    } else {
        const OkLab t = OkLabInline(roots, target);
        for (int s = 0; s < 16; ++s) {
            const float dl = t.l - slots.labL[s], da = t.a - slots.labA[s], db = t.b - slots.labB[s];
            d[s] = dl * dl + da * da + db * db;
        }
    }
    // A tinted pixel's tint cost is nought for every slot.
    if (neutrality != 0) {
        const float weight = kTintCost * neutrality;
        for (int s = 0; s < 16; ++s) {
            const float da = slots.labA[s] - own.a, db = slots.labB[s] - own.b;
            d[s] = d[s] + weight * (da * da + db * db);
        }
    }
    int best = 0;
    for (int s = 1; s < slots.n; ++s) {
        if (d[s] < d[best]) best = s;
    }
    return best;
}

#if defined(__x86_64__)

#define DITHER_AVX2 __attribute__((target("avx2,bmi")))

// Squared distances of a point from eight slots' channels.
DITHER_AVX2 inline __m256 Distance8(const float* c0, const float* c1, const float* c2, __m256 p0, __m256 p1,
                                    __m256 p2) {
    const __m256 d0 = _mm256_sub_ps(p0, _mm256_load_ps(c0)), d1 = _mm256_sub_ps(p1, _mm256_load_ps(c1)),
                 d2 = _mm256_sub_ps(p2, _mm256_load_ps(c2));
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(d0, d0), _mm256_mul_ps(d1, d1)), _mm256_mul_ps(d2, d2));
}

// The tint costs of eight slots against a pixel's own colour.
DITHER_AVX2 inline __m256 Tint8(const float* sa, const float* sb, __m256 a, __m256 b, __m256 weight) {
    const __m256 da = _mm256_sub_ps(_mm256_load_ps(sa), a), db = _mm256_sub_ps(_mm256_load_ps(sb), b);
    return _mm256_mul_ps(weight, _mm256_add_ps(_mm256_mul_ps(da, da), _mm256_mul_ps(db, db)));
}

// The same costs as the plain kernel in two halves of eight slots, lane by
// lane the same operations; the first slot of least cost wins as there.
DITHER_AVX2 inline int NearestSlotAvx2(const Slots& slots, const float* roots, const LinearRgb& target,
                                       const OkLab& own, float neutrality) {
    if (slots.n <= 4) {
        // Four slots at most: one quarter of the lanes, the rest lie past them.
        const __m128 r = _mm_set1_ps(target.r), g = _mm_set1_ps(target.g), b = _mm_set1_ps(target.b);
        const __m128 dr = _mm_sub_ps(r, _mm_load_ps(slots.red)), dg = _mm_sub_ps(g, _mm_load_ps(slots.green)),
                     db = _mm_sub_ps(b, _mm_load_ps(slots.blue));
        __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dr, dr), _mm_mul_ps(dg, dg)), _mm_mul_ps(db, db));
        // The tint cost added even at a neutrality of nought, as below.
        const __m128 weight = _mm_set1_ps(kTintCost * neutrality);
        const __m128 da = _mm_sub_ps(_mm_load_ps(slots.labA), _mm_set1_ps(own.a)),
                     dt = _mm_sub_ps(_mm_load_ps(slots.labB), _mm_set1_ps(own.b));
        d = _mm_add_ps(d, _mm_mul_ps(weight, _mm_add_ps(_mm_mul_ps(da, da), _mm_mul_ps(dt, dt))));
        __m128 m = _mm_min_ps(d, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 0, 3, 2)));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
        return static_cast<int>(_tzcnt_u32(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(d, m)))));
    }
    const OkLab t = OkLabInline(roots, target);
    const __m256 l = _mm256_set1_ps(t.l), a = _mm256_set1_ps(t.a), b = _mm256_set1_ps(t.b);
    __m256 low = Distance8(slots.labL, slots.labA, slots.labB, l, a, b);
    __m256 high = Distance8(slots.labL + 8, slots.labA + 8, slots.labB + 8, l, a, b);
    // The tint cost added even at a neutrality of nought, where it adds +0
    // (a finite square times +0) and changes no cost: a branch on how grey
    // each pixel is would be mispredicted at every change between grey and
    // tinted areas.
    const __m256 weight = _mm256_set1_ps(kTintCost * neutrality);
    const __m256 oa = _mm256_set1_ps(own.a), ob = _mm256_set1_ps(own.b);
    low = _mm256_add_ps(low, Tint8(slots.labA, slots.labB, oa, ob, weight));
    high = _mm256_add_ps(high, Tint8(slots.labA + 8, slots.labB + 8, oa, ob, weight));
    __m256 m = _mm256_min_ps(low, high);
    m = _mm256_min_ps(m, _mm256_permute2f128_ps(m, m, 1));
    m = _mm256_min_ps(m, _mm256_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm256_min_ps(m, _mm256_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    const unsigned at = static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(low, m, _CMP_EQ_OQ))) |
                        static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(high, m, _CMP_EQ_OQ))) << 8;
    return static_cast<int>(_tzcnt_u32(at));
}

#endif

// A pixel's own colour in OKLab and how grey it is, remembered by colour:
// pictures repeat their colours, and neighbours often share one.
class OwnColours {
   public:
    struct Entry {
        uint32_t key = ~0u;
        OkLab lab;
        float neutrality = 0;
    };
    const Entry& Of(const uint8_t* rgb, const LinearRgb& source) {
        const uint32_t key = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
        Entry& e = m_entries[(key * 2654435761u) >> (32 - kBits)];
        if (e.key != key) {
            e.key = key;
            e.lab = OkLabOf(source);
            e.neutrality = Neutrality(e.lab);
        }
        return e;
    }

   private:
    static constexpr int kBits = 11;
    std::vector<Entry> m_entries = std::vector<Entry>(size_t{1} << kBits);
};

// Two slots and the share of the second that show a colour best; the
// pattern shows the second where its threshold lies below the share.
struct MixPlan {
    uint8_t first = 0, second = 0;
    float share = 0;
};

// Weight of the pattern's own contrast against the closeness of its mix:
// two near slots mixed look calmer than two far ones reaching the same mix.
constexpr float kPatternContrast = 0.5f;

// Every mix a pattern of the given cells can show of every pair of slots, in
// OKLab, with each pair's contrast: worked out once, looked up for each colour.
class MixTable {
   public:
    MixTable(const Slots& slots, int cells) : m_cells(cells) {
        for (int i = 0; i < slots.n; ++i) {
            for (int j = i; j < slots.n; ++j) {
                m_pairs.push_back({i, j, OkDistance2(slots.lab[i], slots.lab[j])});
                for (int step = 0; step <= cells; ++step) {
                    const float t = static_cast<float>(step) / static_cast<float>(cells);
                    m_mixes.push_back(OkLabOf(Mix(slots.linear[i], slots.linear[j], t)));
                }
            }
        }
    }

    // The pair and share whose mix shows the colour best.
    MixPlan Plan(const Slots& slots, const LinearRgb& target) const {
        const OkLab want = OkLabOf(target);
        const float neutrality = Neutrality(want);
        MixPlan best;
        float bestCost = std::numeric_limits<float>::max();
        for (size_t k = 0; k < m_pairs.size(); ++k) {
            const Pair& pair = m_pairs[k];
            const LinearRgb& p = slots.linear[pair.i];
            const LinearRgb& q = slots.linear[pair.j];
            const float er = q.r - p.r, eg = q.g - p.g, eb = q.b - p.b;
            const float span = er * er + eg * eg + eb * eb;
            int step = 0;
            float t = 0;
            if (span > 0) {
                t = ((target.r - p.r) * er + (target.g - p.g) * eg + (target.b - p.b) * eb) / span;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                step = static_cast<int>(t * static_cast<float>(m_cells) + 0.5f);
                t = static_cast<float>(step) / static_cast<float>(m_cells);
            }
            const OkLab& mix = m_mixes[k * static_cast<size_t>(m_cells + 1) + static_cast<size_t>(step)];
            const float cost = OkDistance2(mix, want) + kPatternContrast * t * (1 - t) * pair.contrast +
                               (1 - t) * TintCost(want, neutrality, slots.lab[pair.i]) +
                               t * TintCost(want, neutrality, slots.lab[pair.j]);
            if (cost < bestCost) {
                bestCost = cost;
                best = {static_cast<uint8_t>(pair.i), static_cast<uint8_t>(pair.j), t};
            }
        }
        return best;
    }

   private:
    struct Pair {
        int i, j;
        float contrast;  // OKLab distance of the two slots, squared
    };
    int m_cells;
    std::vector<Pair> m_pairs;
    std::vector<OkLab> m_mixes;  // cells + 1 mixes a pair
};

// Mix plans of colours by their top five bits a channel, worked out when
// first needed.
class MixPlans {
   public:
    MixPlans(const Slots& slots, int cells)
        : m_slots(slots), m_table(slots, cells), m_plans(1 << 15), m_known(1 << 15, 0) {}
    const MixPlan& Of(const uint8_t* rgb) {
        const int key = (rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3;
        if (!m_known[key]) {
            const LinearRgb centre = LinearOf8Bit((rgb[0] & ~7) + 4, (rgb[1] & ~7) + 4, (rgb[2] & ~7) + 4);
            m_plans[key] = m_table.Plan(m_slots, centre);
            m_known[key] = 1;
        }
        return m_plans[key];
    }

   private:
    const Slots& m_slots;
    MixTable m_table;
    std::vector<MixPlan> m_plans;
    std::vector<uint8_t> m_known;
};

// The error-diffusion walk, built once for each slot search so that the
// search and the OKLab conversion sit inline in the loop: the walk is a chain
// through the carried error, and a call in it is latency each pixel pays.
template <bool kAvx2, bool kFloyd>
[[gnu::always_inline]] inline void DiffuseWalk(const PaletteDitherJob& job, const Slots& slots, Conversion& result) {
    OwnColours own;
    const std::array<float, 256>& linear = LinearOf8BitTable();
    const float* roots = CubeRootTable().data();
    const Picture& picture = job.picture;
    const int w = picture.Width(), h = picture.Height();
    const std::span<const DiffusionTap> taps = DiffusionTaps(job.dither);
    ErrorRows errors(w);
    // All of each pixel's error is passed on: light the eye would mix from
    // the neighbours is never dropped, so every area keeps its mean light.
    for (int y = 0; y < h; ++y) {
        uint8_t* row = result.PlaneRow(job.interlace ? y : 2 * y);
        const uint8_t* tiles = job.tiles.Row(y);
        const RowWalk walk = WalkOfRow(y, w);
        LinearRgb carried = errors.At(walk.first);
        for (int x = walk.first; x != walk.end; x += walk.step) {
            const uint8_t* p = picture.At(y, x);
            const LinearRgb source{linear[p[0]], linear[p[1]], linear[p[2]]};
            const LinearRgb target = Carried(source, kFloyd ? carried : errors.At(x));
            int slot;
            if (tiles[x] >= kTileOrder) {
                slot = tiles[x] - kTileOrder;
            } else {
                const OwnColours::Entry& colour = own.Of(p, source);
#if defined(__x86_64__)
                if constexpr (kAvx2) {
                    slot = NearestSlotAvx2(slots, roots, target, colour.lab, colour.neutrality);
                } else {
                    slot = NearestSlotPlain(slots, roots, target, colour.lab, colour.neutrality);
                }
#else
                slot = NearestSlotPlain(slots, roots, target, colour.lab, colour.neutrality);
#endif
            }
            if constexpr (kFloyd) {
                carried = errors.SpreadFloydAhead(x, walk.step, Difference(target, slots.linear[slot]));
            } else {
                errors.Spread(taps, x, walk.step, Difference(target, slots.linear[slot]));
            }
            row[x] = static_cast<uint8_t>(slot);
        }
        errors.NextRow();
        // Without interlace each line fills two plane rows.
        if (!job.interlace) std::memcpy(row + result.planeStride, row, static_cast<size_t>(w));
    }
}

#if defined(__x86_64__)

// What each pixel's own colour brings to the slot search, remembered by
// colour: its linear light in lanes r, g, b, 0, and each slot's tint cost
// against it (nought for a tinted colour), the very floats the search would
// work out for it. Neighbours mostly share their colours, so the walk pays
// a lookup for most pixels instead of OKLab and the tints.
template <int kSlots>
class OwnLanes {
   public:
    struct alignas(32) Entry {
        float tint[kSlots];
        __m128 source;
        uint32_t key = ~0u;
        uint32_t cell;  // the colour's place on a grid of 16 levels a channel
    };

    explicit OwnLanes(const Slots& slots) : m_slots(slots), m_entries(size_t{1} << kBits) {}

    DITHER_AVX2 const Entry& Of(const uint8_t* rgba, const float* linear) {
        uint32_t key;
        std::memcpy(&key, rgba, sizeof key);
        key &= 0xffffffu;
        Entry& e = m_entries[(key * 2654435761u) >> (32 - kBits)];
        if (e.key != key) [[unlikely]]
            Fill(e, key, rgba, linear);
        return e;
    }

   private:
    static constexpr int kBits = 10;
    const Slots& m_slots;
    std::vector<Entry> m_entries;

    DITHER_AVX2 void Fill(Entry& e, uint32_t key, const uint8_t* rgba, const float* linear) {
        const LinearRgb source{linear[rgba[0]], linear[rgba[1]], linear[rgba[2]]};
        const OkLab own = OkLabOf(source);
        const float neutrality = Neutrality(own);
        e.key = key;
        e.cell = static_cast<uint32_t>(rgba[0] >> 4) << 8 | static_cast<uint32_t>(rgba[1] >> 4) << 4 | rgba[2] >> 4;
        e.source = _mm_setr_ps(source.r, source.g, source.b, 0);
        // As Tint8 works them out: the weight taken once, then each slot's squares.
        const float weight = kTintCost * neutrality;
        for (int s = 0; s < kSlots; ++s) {
            const float da = m_slots.labA[s] - own.a, db = m_slots.labB[s] - own.b;
            e.tint[s] = weight * (da * da + db * db);
        }
    }
};

// Each slot's cost for a target held in lanes r, g, b, 0, with the own
// colour's tint costs looked up: the same costs, lane by lane, as
// NearestSlotAvx2. Slots past the palette cost infinity: their channels lie
// at infinity. Sixteen slots in two halves of eight, or four in one quarter.
struct SlotCosts {
    __m256 low, high;
};

template <bool kLab>
DITHER_AVX2 inline SlotCosts CostsOfSlots(const Slots& slots, const float* roots, __m128 target, const float* tint) {
    if constexpr (!kLab) {
        const __m128 r = _mm_shuffle_ps(target, target, _MM_SHUFFLE(0, 0, 0, 0)),
                     g = _mm_shuffle_ps(target, target, _MM_SHUFFLE(1, 1, 1, 1)),
                     b = _mm_shuffle_ps(target, target, _MM_SHUFFLE(2, 2, 2, 2));
        const __m128 dr = _mm_sub_ps(r, _mm_load_ps(slots.red)), dg = _mm_sub_ps(g, _mm_load_ps(slots.green)),
                     db = _mm_sub_ps(b, _mm_load_ps(slots.blue));
        const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dr, dr), _mm_mul_ps(dg, dg)), _mm_mul_ps(db, db));
        return {_mm256_castps128_ps256(_mm_add_ps(d, _mm_load_ps(tint))), _mm256_setzero_ps()};
    } else {
        const __m128 lms = oklab_lanes::ConeResponsesOfClamped(target);
        __m128 lab;
        if (oklab_lanes::InCubeRootTable(lms)) [[likely]] {
            lab = oklab_lanes::LabLanesOfRoots(oklab_lanes::TableRoots(roots, lms));
        } else {
            alignas(16) float c[4];
            _mm_store_ps(c, target);
            const OkLab t = OkLabOf({c[0], c[1], c[2]});
            lab = _mm_setr_ps(t.l, t.a, t.b, 0);
        }
        const __m256 l = _mm256_broadcastss_ps(lab),
                     a = _mm256_broadcastss_ps(_mm_shuffle_ps(lab, lab, _MM_SHUFFLE(1, 1, 1, 1))),
                     b = _mm256_broadcastss_ps(_mm_shuffle_ps(lab, lab, _MM_SHUFFLE(2, 2, 2, 2)));
        const __m256 low = Distance8(slots.labL, slots.labA, slots.labB, l, a, b);
        const __m256 high = Distance8(slots.labL + 8, slots.labA + 8, slots.labB + 8, l, a, b);
        return {_mm256_add_ps(low, _mm256_load_ps(tint)), _mm256_add_ps(high, _mm256_load_ps(tint + 8))};
    }
}

// The first slot of least cost.
template <bool kLab>
DITHER_AVX2 inline int FirstLeast(const SlotCosts& costs) {
    if constexpr (!kLab) {
        const __m128 d = _mm256_castps256_ps128(costs.low);
        __m128 m = _mm_min_ps(d, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 0, 3, 2)));
        m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
        return static_cast<int>(_tzcnt_u32(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(d, m)))));
    } else {
        __m256 m = _mm256_min_ps(costs.low, costs.high);
        m = _mm256_min_ps(m, _mm256_permute2f128_ps(m, m, 1));
        m = _mm256_min_ps(m, _mm256_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
        m = _mm256_min_ps(m, _mm256_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
        const unsigned at = static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(costs.low, m, _CMP_EQ_OQ))) |
                            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(costs.high, m, _CMP_EQ_OQ))) << 8;
        return static_cast<int>(_tzcnt_u32(at));
    }
}

// What a row of the lanes walk reads besides the picture.
struct LanesWalk {
    const Slots& slots;
    const float* linear;  // 8-bit code to linear light
    const float* roots;   // the cube-root table
    const __m128* colour; // each slot's linear light in lanes r, g, b, 0
    uint8_t* guesses;     // the slot last found for each colour cell and slot before it
};

// One row of Floyd-Steinberg's walk with the colours in vector lanes. The
// walk is one chain through the carried error: each pixel's slot search
// waits for the error its neighbour passes on. So the slot is guessed
// first, from what is known before the error arrives: the slot last found
// for a pixel of about the same colour (16 levels a channel) that followed
// the same slot as this one follows. The error to carry on is worked out
// from the guess, the search then checks it, and only a wrong guess takes
// the error from the slot found. The processor runs on into the next pixels
// on the guessed error while the searches are still under way: most guesses
// hold (nine in ten in a photograph), and a right guess gives the very same
// error, so no byte can change.
// The row below gathers its three shares in registers as the walk passes:
// each of its cells is stored once, complete, in the same order of sums.
template <bool kLab, bool kTiles, bool kGuess>
[[gnu::always_inline]] DITHER_AVX2 inline int FloydLanesRow(const LanesWalk& walkers, OwnLanes<kLab ? 16 : 4>& own,
                                                             const uint8_t* pixels, const uint8_t* tiles,
                                                             const RowWalk walk, const __m128* current,
                                                             __m128* below, uint8_t* row) {
    const int d = walk.step;
    __m128 carried = current[walk.first];
    int before = 0;  // the slot of the pixel before, or of the guess that held for it
    int wrong = 0;   // guesses that did not hold
    // The cells below the previous pixel and below this one, each with the
    // shares they have so far.
    __m128 belowBehind = _mm_setzero_ps(), belowHere = _mm_setzero_ps();
    for (int x = walk.first; x != walk.end; x += d) {
        const auto& mine = own.Of(pixels + 4 * static_cast<ptrdiff_t>(x), walkers.linear);
        const __m128 target =
            _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), _mm_add_ps(mine.source, carried)));
        __m128 error;
        int slot;
        if (kTiles && tiles[x] >= kTileOrder) {
            slot = tiles[x] - kTileOrder;
            before = slot;
            error = _mm_sub_ps(target, walkers.colour[slot]);
        } else {
            const uint32_t cell = mine.cell << 4 | static_cast<uint32_t>(before);
            int guess = walkers.guesses[cell];
            const __m128 guessed = _mm_sub_ps(target, walkers.colour[guess]);
            slot = FirstLeast<kLab>(CostsOfSlots<kLab>(walkers.slots, walkers.roots, target, mine.tint));
            if constexpr (!kGuess) {
                // Only counting how the guesses would fare.
                wrong += slot != guess;
                walkers.guesses[cell] = static_cast<uint8_t>(slot);
                before = slot;
                error = _mm_sub_ps(target, walkers.colour[slot]);
            } else if (slot == guess) [[likely]] {
                // The guess, not the slot found, goes on: the same number,
                // but one the next pixels need not wait for.
                asm("" : "+r"(guess));
                before = guess;
                error = guessed;
            } else {
                ++wrong;
                walkers.guesses[cell] = static_cast<uint8_t>(slot);
                before = slot;
                error = _mm_sub_ps(target, walkers.colour[slot]);
            }
        }
        carried = _mm_add_ps(current[x + d], _mm_mul_ps(error, _mm_set1_ps(kFloydTaps[0].weight)));
        below[x - d] = _mm_add_ps(belowBehind, _mm_mul_ps(error, _mm_set1_ps(kFloydTaps[1].weight)));
        belowBehind = _mm_add_ps(belowHere, _mm_mul_ps(error, _mm_set1_ps(kFloydTaps[2].weight)));
        belowHere = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(error, _mm_set1_ps(kFloydTaps[3].weight)));
        row[x] = static_cast<uint8_t>(slot);
    }
    below[walk.end - d] = belowBehind;
    return wrong;
}

template <bool kLab>
DITHER_AVX2 void FloydLanes(const PaletteDitherJob& job, const Slots& slots, Conversion& result) {
    OwnLanes<kLab ? 16 : 4> own(slots);
    const Picture& picture = job.picture;
    const int w = picture.Width(), h = picture.Height();
    alignas(16) float colour[16][4];
    for (int s = 0; s < 16; ++s) {
        colour[s][0] = slots.linear[s].r;
        colour[s][1] = slots.linear[s].g;
        colour[s][2] = slots.linear[s].b;
        colour[s][3] = 0;
    }
    std::vector<uint8_t> guesses(size_t{1} << 16, 0);
    const LanesWalk walkers{slots, LinearOf8BitTable().data(), CubeRootTable().data(),
                            reinterpret_cast<const __m128*>(colour), guesses.data()};
    // Rows of error, four floats a cell, with a cell of margin each side.
    std::vector<float> rowA(4 * (static_cast<size_t>(w) + 2), 0.0f), rowB(rowA);
    __m128* current = reinterpret_cast<__m128*>(rowA.data()) + 1;
    __m128* below = reinterpret_cast<__m128*>(rowB.data()) + 1;
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = result.PlaneRow(job.interlace ? y : 2 * y);
        const uint8_t* tiles = job.tiles.Row(y);
        const bool tiled = std::any_of(tiles, tiles + w, [](uint8_t t) { return t >= kTileOrder; });
        // A wrong guess costs the processor the work it ran ahead with: on
        // rows where guesses often fail (noise), the next row waits for
        // each search instead, and only counts how guesses would fare.
        const bool guess = 4 * wrong <= w;
        const uint8_t* pixels = picture.At(y, 0);
        const RowWalk walk = WalkOfRow(y, w);
        if (tiled) {
            wrong = guess ? FloydLanesRow<kLab, true, true>(walkers, own, pixels, tiles, walk, current, below, row)
                          : FloydLanesRow<kLab, true, false>(walkers, own, pixels, tiles, walk, current, below, row);
        } else {
            wrong = guess ? FloydLanesRow<kLab, false, true>(walkers, own, pixels, tiles, walk, current, below, row)
                          : FloydLanesRow<kLab, false, false>(walkers, own, pixels, tiles, walk, current, below, row);
        }
        std::swap(current, below);
        // Without interlace each line fills two plane rows.
        if (!job.interlace) std::memcpy(row + result.planeStride, row, static_cast<size_t>(w));
    }
}

#endif

void DiffusePlain(const PaletteDitherJob& job, const Slots& slots, Conversion& result) {
    if (job.dither == Dither::Floyd) return DiffuseWalk<false, true>(job, slots, result);
    DiffuseWalk<false, false>(job, slots, result);
}

#if defined(__x86_64__)
DITHER_AVX2 void DiffuseAvx2(const PaletteDitherJob& job, const Slots& slots, Conversion& result) {
    if (job.dither == Dither::Floyd) return slots.n <= 4 ? FloydLanes<false>(job, slots, result)
                                                         : FloydLanes<true>(job, slots, result);
    DiffuseWalk<true, false>(job, slots, result);
}
#endif

}  // namespace

void DitherPaletteColors(const PaletteDitherJob& job, Conversion& result) {
    Slots slots{};
    slots.n = job.n;
    for (int s = 0; s < job.n; ++s) {
        slots.linear[s] = LinearOf8Bit(job.display[s][0], job.display[s][1], job.display[s][2]);
        slots.lab[s] = OkLabOf(slots.linear[s]);
    }
    for (int s = 0; s < 16; ++s) {
        const bool used = s < job.n;
        slots.labL[s] = used ? slots.lab[s].l : std::numeric_limits<float>::infinity();
        slots.labA[s] = used ? slots.lab[s].a : 0;
        slots.labB[s] = used ? slots.lab[s].b : 0;
        slots.red[s] = used ? slots.linear[s].r : std::numeric_limits<float>::infinity();
        slots.green[s] = used ? slots.linear[s].g : 0;
        slots.blue[s] = used ? slots.linear[s].b : 0;
    }
    if (IsErrorDiffusion(job.dither)) {
#if defined(__x86_64__)
        if (job.avx2) return DiffuseAvx2(job, slots, result);
#endif
        return DiffusePlain(job, slots, result);
    }
    const Picture& picture = job.picture;
    const int w = picture.Width(), h = picture.Height();
    MixPlans plans(slots, job.dither == Dither::Bayer8 ? 64 : 16);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = result.PlaneRow(job.interlace ? y : 2 * y);
        const uint8_t* tiles = job.tiles.Row(y);
        for (int x = 0; x < w; ++x) {
            const MixPlan& plan = plans.Of(picture.At(y, x));
            int slot = OrderedThreshold(job.dither, y, x) < plan.share ? plan.second : plan.first;
            if (tiles[x] >= kTileOrder) slot = tiles[x] - kTileOrder;
            row[x] = static_cast<uint8_t>(slot);
        }
        // Without interlace each line fills two plane rows.
        if (!job.interlace) std::memcpy(row + result.planeStride, row, static_cast<size_t>(w));
    }
}
