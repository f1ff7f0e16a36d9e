// Weighted k-means in OKLab, snapped to the MSX grid and refined there by the
// colours each palette reaches alone and mixed.
#include "convert/palette/PerceptualPalette.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "convert/dither/Perceptual.h"
#include "convert/palette/CodeTables.h"
#include "convert/palette/PerceptualKernels.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Four floats added lane by lane: each lane rounds as a float of its own.
typedef float Lanes4 __attribute__((vector_size(16)));

// The picture's colours gathered into bins of the top bits of each channel.
struct Bin {
    OkLab lab;
    float weight;
};

// The sums of one size of bins, each bin's colours added in pixel order.
// Only the bins the picture shows take room: a table of all keys holds
// where each one's sums are, so a photograph touches few pages of memory.
class BinSums {
   public:
    explicit BinSums(int bits) : m_place(size_t{1} << (3 * bits), kNowhere), m_shown((m_place.size() + 63) / 64, 0) {
        // Each channel's part of the key, looked up rather than shifted into place.
        for (int v = 0; v < 256; ++v) {
            const int top = v >> (8 - bits);
            m_part[0][v] = static_cast<uint16_t>(top << (2 * bits));
            m_part[1][v] = static_cast<uint16_t>(top << bits);
            m_part[2][v] = static_cast<uint16_t>(top);
        }
    }

    // The pixel count, red, green and blue.
    using Sum = Lanes4;

    // The sums of the pixel's bin, made where the bin is new; good until
    // the next call.
    Sum& Of(const uint8_t* p) {
        const size_t key = m_part[0][p[0]] | m_part[1][p[1]] | m_part[2][p[2]];
        uint16_t& place = m_place[key];
        if (place == kNowhere) {
            place = static_cast<uint16_t>(m_sums.size());
            m_sums.push_back(Sum{0, 0, 0, 0});
            m_shown[key / 64] |= uint64_t{1} << (key % 64);
        }
        return m_sums[place];
    }

    // The bins in key order.
    std::vector<Bin> Bins() const {
        std::vector<Bin> bins;
        bins.reserve(m_sums.size());
        for (size_t word = 0; word < m_shown.size(); ++word) {
            for (uint64_t left = m_shown[word]; left != 0; left &= left - 1) {
                const size_t key = 64 * word + static_cast<size_t>(std::countr_zero(left));
                const Sum& sum = m_sums[m_place[key]];
                const float w = sum[0];
                bins.push_back({OkLabOf({sum[1] / w, sum[2] / w, sum[3] / w}), w});
            }
        }
        return bins;
    }

   private:
    static constexpr uint16_t kNowhere = 0xFFFF;  // more than the 32,768 bins of five bits
    uint16_t m_part[3][256];
    std::vector<uint16_t> m_place;  // of each key's sums, or kNowhere
    std::vector<uint64_t> m_shown;  // a bit for each key with sums
    std::vector<Sum> m_sums;
};

// Adds count pixels of one colour to a bin's sums, one pixel after another:
// the sums round as they would pixel by pixel. The running sums stay in
// registers for the whole run.
inline void AddRun(BinSums::Sum& fine, BinSums::Sum& coarse, const LinearRgb& c, size_t count) {
    const BinSums::Sum pixel{1, c.r, c.g, c.b};
    BinSums::Sum f = fine, k = coarse;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        f += pixel;
        k += pixel;
        f += pixel;
        k += pixel;
        f += pixel;
        k += pixel;
        f += pixel;
        k += pixel;
    }
    for (; i < count; ++i) {
        f += pixel;
        k += pixel;
    }
    fine = f;
    coarse = k;
}

// The pixels' colours as words, the fourth byte (alpha) masked off.
constexpr uint8_t kColourBytes[4] = {0xFF, 0xFF, 0xFF, 0};
inline uint32_t ColourMask() {
    uint32_t mask;
    std::memcpy(&mask, kColourBytes, 4);
    return mask;
}
inline uint32_t ColourAt(const uint8_t* pixels, size_t i) {
    uint32_t word;
    std::memcpy(&word, pixels + 4 * i, 4);
    return word & ColourMask();
}

// The first pixel from first on (up to total) of another colour than colour.
inline size_t RunEnd(const uint8_t* pixels, size_t first, size_t total, uint32_t colour) {
    size_t end = first;
#if defined(__SSE2__)
    // Four pixels a compare.
    const __m128i mask = _mm_set1_epi32(static_cast<int>(ColourMask()));
    const __m128i same = _mm_set1_epi32(static_cast<int>(colour));
    for (; end + 4 <= total; end += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * end));
        const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(four, mask), same)));
        if (equal != 0xF) return end + static_cast<size_t>(std::countr_one(static_cast<unsigned>(equal)));
    }
#endif
    while (end < total && ColourAt(pixels, end) == colour) ++end;
    return end;
}

// The bins of the k-means (fine) and of the grid refinement (coarse), in
// one pass over the pixels.
std::pair<std::vector<Bin>, std::vector<Bin>> GatherBins(const Picture& picture, int fine, int coarse) {
    BinSums fineSums(fine), coarseSums(coarse);
    // The rows lie one after another: a run of one colour may go on into
    // the next row, and finds its bins and its linear light once.
    const size_t total = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
    if (total == 0) return {};
    const uint8_t* pixels = picture.Row(0);
    const std::array<float, 256>& linear = LinearOf8BitTable();
    for (size_t first = 0; first < total;) {
        const uint8_t* p = pixels + 4 * first;
        const uint32_t colour = ColourAt(pixels, first);
        // Most pixels of a photograph differ from the next one.
        size_t end = first + 1;
        if (end < total && ColourAt(pixels, end) == colour) end = RunEnd(pixels, end + 1, total, colour);
        AddRun(fineSums.Of(p), coarseSums.Of(p), {linear[p[0]], linear[p[1]], linear[p[2]]}, end - first);
        first = end;
    }
    return {fineSums.Bins(), coarseSums.Bins()};
}

}  // namespace

const std::array<OkLab, kColorCodes>& CodeLabs() {
    static const std::array<OkLab, kColorCodes> labs = [] {
        std::array<OkLab, kColorCodes> t{};
        for (int code = 0; code < kColorCodes; ++code) {
            t[code] = OkLabOf(
                LinearOf8Bit(LevelTo8Bit(CodeRed(code)), LevelTo8Bit(CodeGreen(code)), LevelTo8Bit(CodeBlue(code))));
        }
        return t;
    }();
    return labs;
}

namespace {

// The code nearest a centre; a grey centre keeps to the grey codes unless a
// tinted one is far nearer in lightness.
int NearestCode(const OkLab& lab) {
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();
    const float neutrality = Neutrality(lab);
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int code = 0; code < kColorCodes; ++code) {
        const float d = OkDistance2(lab, labs[code]) + TintCost(lab, neutrality, labs[code]);
        if (d < bestDistance) {
            bestDistance = d;
            best = code;
        }
    }
    return best;
}

// Weighted k-means over the bins: the fixed centres take part in the
// assignment but stay where they are.
void KMeans(const std::vector<Bin>& bins, std::vector<OkLab>& centres, int fixed, bool avx2) {
    using perceptual::kLanes;
    const int k = static_cast<int>(centres.size());
    const size_t count = bins.size();
    // The bins channel by channel for the nearest-centre search, padded with zeros.
    const size_t padded = (count + kLanes - 1) / kLanes * kLanes;
    std::vector<float> binL(padded), binA(padded), binB(padded), root(padded, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        binL[i] = bins[i].lab.l;
        binA[i] = bins[i].lab.a;
        binB[i] = bins[i].lab.b;
        root[i] = std::sqrt(bins[i].weight);
    }
#if defined(__x86_64__)
    const auto nearerAndFarthest = avx2 ? perceptual::NearerAndFarthestAvx2 : perceptual::NearerAndFarthestPlain;
#else
    const auto nearerAndFarthest = perceptual::NearerAndFarthestPlain;
#endif
    // Seeds: the heaviest bin, then each time the bin farthest from every
    // centre so far, its distance weighted by the square root of its weight.
    std::vector<float> nearest(padded, std::numeric_limits<float>::max());
    size_t pick = 0;
    auto nearer = [&](const OkLab& centre) {
        const float at[3] = {centre.l, centre.a, centre.b};
        return nearerAndFarthest({binL.data(), binA.data(), binB.data()}, padded, at, nearest.data(), root.data());
    };
    for (int c = 0; c < fixed; ++c) pick = nearer(centres[static_cast<size_t>(c)]);
    if (fixed == 0) {
        float heaviest = -1;
        for (size_t i = 0; i < count; ++i) {
            if (bins[i].weight > heaviest) {
                heaviest = bins[i].weight;
                pick = i;
            }
        }
    }
    for (int c = fixed; c < k; ++c) {
        centres[static_cast<size_t>(c)] = bins[pick].lab;
        if (c + 1 < k) pick = nearer(bins[pick].lab);
    }
#if defined(__x86_64__)
    const auto nearestCentres = avx2 ? perceptual::NearestCentresAvx2 : perceptual::NearestCentresPlain;
#else
    (void)avx2;
    const auto nearestCentres = perceptual::NearestCentresPlain;
#endif
    constexpr int kRounds = 12;
    // Each bin's colour times its weight, and its weight, as the sums take them.
    std::vector<Lanes4> weighted(count);
    for (size_t i = 0; i < count; ++i) {
        const float w = bins[i].weight;
        weighted[i] = Lanes4{bins[i].lab.l * w, bins[i].lab.a * w, bins[i].lab.b * w, w};
    }
    std::vector<int> owner(padded, 0), before(padded, 0);
    std::vector<float> centreL(static_cast<size_t>(k)), centreA(static_cast<size_t>(k)),
        centreB(static_cast<size_t>(k));
    std::vector<Lanes4> sum(static_cast<size_t>(k));
    for (int round = 0; round < kRounds; ++round) {
        for (size_t c = 0; c < centres.size(); ++c) {
            centreL[c] = centres[c].l;
            centreA[c] = centres[c].a;
            centreB[c] = centres[c].b;
        }
        nearestCentres({binL.data(), binA.data(), binB.data()}, padded,
                       {centreL.data(), centreA.data(), centreB.data()}, k, owner.data());
        // Every bin with the centre it had: the sums and the centres come out
        // as they are, and so do all the rounds left.
        if (round > 0 && std::equal(owner.begin(), owner.begin() + static_cast<std::ptrdiff_t>(count), before.begin()))
            break;
        // The sums in bin order.
        std::fill(sum.begin(), sum.end(), Lanes4{0, 0, 0, 0});
        for (size_t i = 0; i < count; ++i) sum[static_cast<size_t>(owner[i])] += weighted[i];
        for (int c = fixed; c < k; ++c) {
            const Lanes4& s = sum[static_cast<size_t>(c)];
            const float w = s[3];
            if (w > 0) centres[static_cast<size_t>(c)] = {s[0] / w, s[1] / w, s[2] / w};
        }
        std::swap(owner, before);
    }
}

// What each slot alone and each pair of slots mixed reach of every bin, kept
// while one slot at a time moves: a move recomputes only its own entries.
class Reach {
   public:
    Reach(const std::vector<Bin>& bins, const std::vector<int>& codes, float mixContrast, bool avx2)
        : m_codes(codes),
          m_k(static_cast<int>(codes.size())),
          m_count(bins.size()),
          m_stride((bins.size() + perceptual::kLanes - 1) / perceptual::kLanes * perceptual::kLanes),
          m_mixContrast(mixContrast) {
#if defined(__x86_64__)
        m_alone = avx2 ? perceptual::ReachAloneAvx2 : perceptual::ReachAlonePlain;
        m_mix = avx2 ? perceptual::ReachMixAvx2 : perceptual::ReachMixPlain;
        m_nearest = avx2 ? perceptual::NearestOfRowsAvx2 : perceptual::NearestOfRowsPlain;
#else
        (void)avx2;
        m_alone = perceptual::ReachAlonePlain;
        m_mix = perceptual::ReachMixPlain;
        m_nearest = perceptual::NearestOfRowsPlain;
#endif
        // The bins channel by channel, padded with zeros to whole lanes.
        for (std::vector<float>* v : {&m_l, &m_a, &m_b, &m_neutrality}) v->assign(m_stride, 0.0f);
        for (size_t i = 0; i < m_count; ++i) {
            m_l[i] = bins[i].lab.l;
            m_a[i] = bins[i].lab.a;
            m_b[i] = bins[i].lab.b;
            m_neutrality[i] = Neutrality(bins[i].lab);
        }
        // Sources: slot a alone at (a, a), slots a < b mixed at (a, b).
        for (int a = 0; a < m_k; ++a) {
            for (int b = a; b < m_k; ++b) m_sources.push_back({a, b});
        }
        m_distance.resize(m_stride * m_sources.size());
        for (size_t s = 0; s < m_sources.size(); ++s) Compute(s);
    }

    // Recomputes what involves the slot, after its code changed.
    void Update(int slot) {
        for (size_t s = 0; s < m_sources.size(); ++s) {
            if (m_sources[s].first == slot || m_sources[s].second == slot) Compute(s);
        }
    }

    // Each bin's distance to the nearest of what the slots other than m
    // reach, into out[0 .. bins). The distances are never negative nor NaN,
    // so the nearest does not depend on the order the sources come in.
    void Without(int m, std::vector<float>& out) {
        m_rows.clear();
        for (size_t s = 0; s < m_sources.size(); ++s) {
            if (m_sources[s].first == m || m_sources[s].second == m) continue;
            m_rows.push_back(m_distance.data() + s * m_stride);
        }
        m_nearest(m_rows.data(), m_rows.size(), m_count, out.data());
    }

   private:
    void Compute(size_t s) {
        const std::array<OkLab, kColorCodes>& labs = CodeLabs();
        const auto [a, b] = m_sources[s];
        const OkLab& la = labs[m_codes[static_cast<size_t>(a)]];
        const OkLab& lb = labs[m_codes[static_cast<size_t>(b)]];
        const perceptual::ReachBins bins{m_l.data(), m_a.data(), m_b.data(), m_neutrality.data(), m_stride};
        float* d = m_distance.data() + s * m_stride;
        if (a == b) {
            m_alone(bins, {la.l, la.a, la.b}, d);
        } else {
            m_mix(bins, {la.l, la.a, la.b}, {lb.l, lb.a, lb.b}, m_mixContrast, d);
        }
    }

    const std::vector<int>& m_codes;
    int m_k;
    size_t m_count, m_stride;  // bins, and the room each source's distances take
    float m_mixContrast;
    void (*m_alone)(const perceptual::ReachBins&, perceptual::Colour, float*);
    void (*m_mix)(const perceptual::ReachBins&, perceptual::Colour, perceptual::Colour, float, float*);
    void (*m_nearest)(const float* const*, size_t, size_t, float*);
    std::vector<const float*> m_rows;  // the sources Without takes
    std::vector<float> m_l, m_a, m_b;  // the bins' colours
    std::vector<float> m_neutrality;   // of each bin
    std::vector<std::pair<int, int>> m_sources;
    std::vector<float> m_distance;  // source by source, each bin in turn
};

// The bins' places in an order that keeps near colours together, eight at a
// time and then in blocks: split at the middle of the widest channel until
// eight are left. A block's box is then small, so the mixes far from it are
// passed over.
float Channel(const OkLab& lab, size_t c) { return c == 0 ? lab.l : c == 1 ? lab.a : lab.b; }

std::vector<uint32_t> CompactOrder(const std::vector<Bin>& bins) {
    std::vector<uint32_t> order(bins.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    auto split = [&](auto& self, size_t first, size_t end) -> void {
        const size_t count = end - first;
        if (count <= perceptual::kLanes) return;
        float low[3], high[3];
        for (size_t c = 0; c < 3; ++c) low[c] = high[c] = Channel(bins[order[first]].lab, c);
        for (size_t i = first + 1; i < end; ++i) {
            for (size_t c = 0; c < 3; ++c) {
                const float v = Channel(bins[order[i]].lab, c);
                low[c] = std::min(low[c], v);
                high[c] = std::max(high[c], v);
            }
        }
        size_t widest = 0;
        for (size_t c = 1; c < 3; ++c) {
            if (high[c] - low[c] > high[widest] - low[widest]) widest = c;
        }
        // The first half a whole number of vectors, so that the vectors and blocks keep to one side.
        const size_t half = (count / 2 + perceptual::kLanes - 1) / perceptual::kLanes * perceptual::kLanes;
        const auto at = [&](uint32_t i) { return Channel(bins[i].lab, widest); };
        std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(first),
                         order.begin() + static_cast<std::ptrdiff_t>(first + half),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](uint32_t x, uint32_t y) { return at(x) < at(y) || (at(x) == at(y) && x < y); });
        self(self, first, first + half);
        self(self, first + half, end);
    };
    split(split, 0, order.size());
    return order;
}

// Coordinate search on the code grid: each free slot in turn moves to the
// neighbouring code (one level up or down in any channels) that lowers the
// weighted distance of the bins to what the palette reaches, until no move helps.
void RefineOnGrid(const std::vector<Bin>& bins, std::vector<int>& codes, int fixedFront, int fixedBack, bool avx2) {
    using perceptual::kBlock;
    // With four slots or fewer nearly every colour is a mix: far pairs must stay affordable.
    const float mixContrast = codes.size() <= 4 ? 0.05f : 0.15f;
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();
    const int k = static_cast<int>(codes.size());
    // Each bin's reach is its own, so the bins are judged in the compact
    // order; only the sum of a palette's cost keeps the bins' own order.
    const size_t count = bins.size();
    const std::vector<uint32_t> order = CompactOrder(bins);
    std::vector<Bin> compact(count);
    std::vector<uint32_t> place(count);  // of each bin in the compact order
    for (size_t j = 0; j < count; ++j) {
        compact[j] = bins[order[j]];
        place[order[j]] = static_cast<uint32_t>(j);
    }
    Reach reach(compact, codes, mixContrast, avx2);
    // The bins channel by channel, so that each step below runs over a block of them at once.
    const size_t padded = (count + kBlock - 1) / kBlock * kBlock;
    perceptual::BinLanes lanes;
    for (std::vector<float>* v : {&lanes.l, &lanes.a, &lanes.b, &lanes.tint, &lanes.plusTint, &lanes.without})
        v->assign(padded, 0.0f);
    std::vector<float> reached(padded), weight(padded, 0.0f);
    for (size_t j = 0; j < count; ++j) {
        weight[j] = compact[j].weight;
        lanes.l[j] = compact[j].lab.l;
        lanes.a[j] = compact[j].lab.a;
        lanes.b[j] = compact[j].lab.b;
        lanes.tint[j] = kTintCost * Neutrality(compact[j].lab);
        lanes.plusTint[j] = 1 + lanes.tint[j];
    }
    perceptual::BoundBlocks(lanes, count);
#if defined(__x86_64__)
    const auto reachBlock = avx2 ? perceptual::ReachBlockAvx2 : perceptual::ReachBlockPlain;
#else
    (void)avx2;
    const auto reachBlock = perceptual::ReachBlockPlain;
#endif
    std::vector<perceptual::MixPartner> partners;
    // The cost of slot m at code: each bin's distance to the nearest of what
    // the palette then reaches, weighted, summed in bin order. No term is
    // negative, so once the blocks judged so far add up to bestCost the code
    // cannot win, and the blocks left are not judged. Their sum here comes in
    // another order than the cost's and may round differently, but a sum of
    // at most a few thousand terms rounds by far less than the margin kept.
    constexpr double kSureMargin = 1 - 1e-9;
    auto costOf = [&](int m, int code, double bestCost) {
        const OkLab lm = labs[code];
        partners.clear();
        for (int a = 0; a < k; ++a) {
            if (a == m) continue;
            // The mixes of slot m with slot a.
            const OkLab& la = labs[codes[static_cast<size_t>(a)]];
            const perceptual::MixPartner partner = perceptual::PartnerOf(lm.l, lm.a, lm.b, la.l, la.a, la.b);
            if (!(partner.span > 0)) continue;  // the same colour: no mix beyond it
            partners.push_back(partner);
        }
        const perceptual::CandidateJob job{lanes, lm.l, lm.a, lm.b, partners.data(), partners.size(), mixContrast};
        constexpr size_t kSums = 4;  // the judged sum in independent parts
        double judged[kSums] = {};
        for (size_t first = 0; first < count; first += kBlock) {
            reachBlock(job, first, reached.data());
            // The products are exact in double.
            for (size_t j = first; j < first + kBlock; j += kSums) {
                for (size_t s = 0; s < kSums; ++s)
                    judged[s] += static_cast<double>(reached[j + s]) * static_cast<double>(weight[j + s]);
            }
            if (((judged[0] + judged[1]) + (judged[2] + judged[3])) * kSureMargin >= bestCost)
                return std::numeric_limits<double>::infinity();
        }
        double cost = 0;
        for (size_t i = 0; i < count; ++i)
            cost += static_cast<double>(reached[place[i]]) * static_cast<double>(bins[i].weight);
        return cost;
    };
    constexpr int kPasses = 4;
    // Judgements in a row that moved nothing: once every free slot has been
    // judged since the last move, each would be judged again on the same
    // palette and stay, so the search is over.
    int still = 0;
    const int free = k - fixedFront - fixedBack;
    for (int pass = 0; pass < kPasses && still < free; ++pass) {
        for (int m = fixedFront; m < k - fixedBack && still < free; ++m) {
            // What the other slots and their mixes reach, fixed while slot m moves.
            reach.Without(m, lanes.without);
            const int current = codes[static_cast<size_t>(m)];
            // The code in hand first: it keeps ties, and a neighbour must cost less to win.
            int bestCode = current;
            double bestCost = costOf(m, current, std::numeric_limits<double>::infinity());
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dg = -1; dg <= 1; ++dg) {
                    for (int db = -1; db <= 1; ++db) {
                        const int r = CodeRed(current) + dr, g = CodeGreen(current) + dg, b = CodeBlue(current) + db;
                        if (r < 0 || r > 7 || g < 0 || g > 7 || b < 0 || b > 7 || (dr == 0 && dg == 0 && db == 0))
                            continue;
                        const int code = MakeCode(r, g, b);
                        const double cost = costOf(m, code, bestCost);
                        if (cost < bestCost) {
                            bestCost = cost;
                            bestCode = code;
                        }
                    }
                }
            }
            if (bestCode != current) {
                codes[static_cast<size_t>(m)] = bestCode;
                reach.Update(m);
                still = 0;
            } else {
                ++still;
            }
        }
    }
}

}  // namespace

PaletteLevels CreatePerceptualPalette(const PerceptualPaletteJob& job) {
    const int n = job.n;
    const int fixedFront = job.color0Black ? 1 : 0;
    const int fixedBack = job.forceWhite && n - fixedFront > 0 ? 1 : 0;
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();

    std::vector<int> codes(static_cast<size_t>(n), 0);
    if (fixedBack) codes[static_cast<size_t>(n - 1)] = kWhiteCode;
    const int free = n - fixedFront - fixedBack;
    if (free > 0) {
        // Fixed slots first, then the free ones.
        std::vector<OkLab> centres;
        if (fixedFront) centres.push_back(labs[0]);
        if (fixedBack) centres.push_back(labs[kWhiteCode]);
        const int fixed = static_cast<int>(centres.size());
        centres.resize(static_cast<size_t>(n));
        const auto [fine, coarse] = GatherBins(job.picture, 5, n <= 4 ? 4 : 3);
        KMeans(fine, centres, fixed, job.avx2);
        for (int s = 0; s < free; ++s)
            codes[static_cast<size_t>(fixedFront + s)] = NearestCode(centres[static_cast<size_t>(fixed + s)]);
        RefineOnGrid(coarse, codes, fixedFront, fixedBack, job.avx2);
        std::stable_sort(codes.begin() + fixedFront, codes.end() - fixedBack,
                         [&](int a, int b) { return labs[a].l < labs[b].l || (labs[a].l == labs[b].l && a < b); });
    }
    PaletteLevels palette{};
    for (int s = 0; s < n; ++s) {
        const int code = codes[static_cast<size_t>(s)];
        palette[static_cast<size_t>(s)] = {CodeRed(code), CodeGreen(code), CodeBlue(code)};
    }
    return palette;
}
