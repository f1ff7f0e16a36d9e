// The palette starts as method E chooses 15 colours for the picture's
// colours, mixes between any two in view. A block of 8 x 1 pixels shows only
// two of them, though, and a colour the picture needs only beside a certain
// other one is worth more than its share of the pixels says. So the palette
// is then refined on the colour grid by what the block search itself would
// make of a sample of the picture's blocks: each slot in turn moves to the
// neighbouring code that lowers the sum over the blocks of their best pair's
// cost, until no move helps.
#include "convert/PatternPalette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "convert/PatternModes.h"
#include "convert/dither/Perceptual.h"
#include "convert/palette/CodeTables.h"
#include "convert/palette/PerceptualPalette.h"

namespace {

constexpr int kFirst = 1;  // slot 0 is transparent: no pixel shows it
constexpr int kSlots = 16;
constexpr int kBlock = 8;
// Picture lines the refinement judges: every one of a small picture, about
// this many of a large one, whole lines so that neighbouring blocks count.
constexpr int kSampleLines = 16;
constexpr int kPasses = 4;

// Pixels of the sampled blocks in OKLab, kBlock a block; pixels past the
// picture's right edge weigh nothing. Each block's mean pixel, its squared
// length and the block's weight serve the bound of a pair's cost.
struct Samples {
    std::vector<OkLab> pixels;
    std::vector<float> weight;
    std::vector<OkLab> mean;
    std::vector<float> meanNorm2, count;
    size_t Blocks() const { return mean.size(); }
};

// A colour's distance and dot product to every sampled pixel and its dot
// product to every block's mean, what judging a pair that holds it needs.
struct Reach {
    OkLab lab;
    float norm2 = 0;
    std::vector<float> distance, dot, meanDot;
};

float Dot(const OkLab& p, const OkLab& q) { return p.l * q.l + p.a * q.a + p.b * q.b; }

Reach ReachOf(const Samples& samples, int code) {
    Reach r;
    r.lab = CodeLabs()[code];
    r.norm2 = Dot(r.lab, r.lab);
    r.distance.resize(samples.pixels.size());
    r.dot.resize(samples.pixels.size());
    for (size_t i = 0; i < samples.pixels.size(); ++i) {
        r.dot[i] = Dot(samples.pixels[i], r.lab);
        r.distance[i] = OkDistance2(samples.pixels[i], r.lab);
    }
    r.meanDot.resize(samples.Blocks());
    for (size_t k = 0; k < samples.Blocks(); ++k) r.meanDot[k] = Dot(samples.mean[k], r.lab);
    return r;
}

// The segment from colour a to colour b in OKLab.
struct Segment {
    float span2;    // its squared length
    float inverse;  // 1 / span2, or 0 where a and b are one colour
    float offset;   // a . (b - a)
};

Segment Between(const Reach& a, const Reach& b) {
    const float ab = Dot(a.lab, b.lab);
    const float span2 = std::max(a.norm2 - 2 * ab + b.norm2, 0.0f);
    return {span2, span2 > 0 ? 1.0f / span2 : 0.0f, ab - a.norm2};
}

// Block k's cost shown with colours a and b, judged as the block search
// judges a pair: dithered, each pixel's distance to the mixes between them
// and the mix's graininess; else its distance to the nearer.
float PairCost(const Samples& samples, size_t k, const Reach& a, const Reach& b, const Segment& s, bool dithered) {
    const size_t at = k * kBlock;
    const float* weight = samples.weight.data() + at;
    const float* toA = a.distance.data() + at;
    const float* toB = b.distance.data() + at;
    float costs[kBlock];
    if (!(s.span2 > 0)) {
        for (int i = 0; i < kBlock; ++i) costs[i] = weight[i] * toA[i];
    } else if (!dithered) {
        for (int i = 0; i < kBlock; ++i) costs[i] = weight[i] * std::min(toA[i], toB[i]);
    } else {
        const float* dotA = a.dot.data() + at;
        const float* dotB = b.dot.data() + at;
        for (int i = 0; i < kBlock; ++i) {
            const float along = dotB[i] - dotA[i] - s.offset;
            float t = along * s.inverse;
            t = t < 0 ? 0 : t;
            t = t > 1 ? 1 : t;
            float off = toA[i] - 2 * t * along + t * t * s.span2;
            off = off < 0 ? 0 : off;
            costs[i] = weight[i] * (off + kBlockMixGrain * t * (1 - t) * s.span2);
        }
    }
    float cost = 0;
    for (int i = 0; i < kBlock; ++i) cost += costs[i];
    return cost;
}

// A pair's cost is at least the block's weight times the squared distance
// from its mean pixel to the segment: each pixel's cost is at least its own
// distance to the segment (which holds both colours), and that is convex.
float PairBound(const Samples& samples, size_t k, const Reach& a, const Reach& b, const Segment& s) {
    const float toA = samples.meanNorm2[k] - 2 * a.meanDot[k] + a.norm2;
    const float along = b.meanDot[k] - a.meanDot[k] - s.offset;
    float t = along * s.inverse;
    t = t < 0 ? 0 : t;
    t = t > 1 ? 1 : t;
    const float off = toA - 2 * t * along + t * t * s.span2;
    return samples.count[k] * (off < 0 ? 0 : off);
}

// Rounding may lift a bound a little above the cost itself.
constexpr float kBoundMargin = 0.999f;

class BlockRefinement {
   public:
    BlockRefinement(Samples samples, std::array<int, kSlots>& codes, bool dithered)
        : m_samples(std::move(samples)), m_codes(codes), m_dithered(dithered) {
        for (int a = kFirst; a < kSlots; ++a) {
            for (int b = a; b < kSlots; ++b) m_pairs.push_back({a, b});
        }
        for (int slot = kFirst; slot < kSlots; ++slot) m_reach[slot] = ReachOf(m_samples, codes[slot]);
        m_cost.resize(m_samples.Blocks() * m_pairs.size());
        for (size_t p = 0; p < m_pairs.size(); ++p) Judge(p);
    }

    void Run() {
        std::vector<float> without(m_samples.Blocks());
        for (int pass = 0; pass < kPasses; ++pass) {
            bool moved = false;
            for (int m = kFirst; m < kSlots; ++m) {
                Without(m, without);
                const int current = m_codes[static_cast<size_t>(m)];
                // The code in hand first: a neighbour must cost less to win.
                int bestCode = current;
                double bestCost = CostWith(m, m_reach[m], without, std::numeric_limits<double>::max());
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dg = -1; dg <= 1; ++dg) {
                        for (int db = -1; db <= 1; ++db) {
                            const int r = CodeRed(current) + dr, g = CodeGreen(current) + dg;
                            const int b = CodeBlue(current) + db;
                            if (r < 0 || r > 7 || g < 0 || g > 7 || b < 0 || b > 7 || (dr == 0 && dg == 0 && db == 0))
                                continue;
                            const int code = MakeCode(r, g, b);
                            const double cost = CostWith(m, ReachOf(m_samples, code), without, bestCost);
                            if (cost < bestCost) {
                                bestCost = cost;
                                bestCode = code;
                            }
                        }
                    }
                }
                if (bestCode != current) {
                    m_codes[static_cast<size_t>(m)] = bestCode;
                    m_reach[m] = ReachOf(m_samples, bestCode);
                    Update(m);
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }

   private:
    // Caches pair p's cost in every block.
    void Judge(size_t p) {
        const auto [a, b] = m_pairs[p];
        const Segment s = Between(m_reach[a], m_reach[b]);
        for (size_t k = 0; k < m_samples.Blocks(); ++k)
            m_cost[k * m_pairs.size() + p] = PairCost(m_samples, k, m_reach[a], m_reach[b], s, m_dithered);
    }

    // Recomputes the cached costs of the pairs that hold the slot.
    void Update(int slot) {
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            if (m_pairs[p].first == slot || m_pairs[p].second == slot) Judge(p);
        }
    }

    // Each block's best cost over the pairs without slot m.
    void Without(int m, std::vector<float>& out) const {
        for (size_t k = 0; k < m_samples.Blocks(); ++k) {
            const float* cost = m_cost.data() + k * m_pairs.size();
            float best = std::numeric_limits<float>::max();
            for (size_t p = 0; p < m_pairs.size(); ++p) {
                if (m_pairs[p].first != m && m_pairs[p].second != m) best = std::min(best, cost[p]);
            }
            out[k] = best;
        }
    }

    // The blocks' summed best cost with slot m showing `at`; stops early
    // once past `enough`, which no longer wins.
    double CostWith(int m, const Reach& at, const std::vector<float>& without, double enough) const {
        std::array<Segment, kSlots> segments{};
        for (int a = kFirst; a < kSlots; ++a) segments[a] = Between(at, m_reach[a]);
        const Segment alone = Between(at, at);
        double total = 0;
        for (size_t k = 0; k < m_samples.Blocks() && total <= enough; ++k) {
            float best = std::min(without[k], PairCost(m_samples, k, at, at, alone, m_dithered));
            for (int a = kFirst; a < kSlots; ++a) {
                if (a == m) continue;
                const Segment& s = segments[a];
                // A pair whose bound is already worse than the best needs no judging.
                if (PairBound(m_samples, k, at, m_reach[a], s) * kBoundMargin > best) continue;
                best = std::min(best, PairCost(m_samples, k, at, m_reach[a], s, m_dithered));
            }
            total += best;
        }
        return total;
    }

    Samples m_samples;
    std::array<int, kSlots>& m_codes;
    bool m_dithered;
    std::array<Reach, kSlots> m_reach;
    std::vector<std::pair<int, int>> m_pairs;
    std::vector<float> m_cost;  // block by block, each pair in turn
};

// Whole lines spread over the picture, each a different line of its
// character row, cut into the mode's blocks.
Samples SampleBlocks(const Picture& picture, int blockWidth) {
    Samples samples;
    const int h = picture.Height(), w = picture.Width();
    const int step = std::max(1, h / kSampleLines);
    for (int k = 0; k * step < h; ++k) {
        const int y = std::min(h - 1, k * step + k % step);
        for (int x0 = 0; x0 < w; x0 += blockWidth) {
            OkLab sum;
            float count = 0;
            for (int i = 0; i < kBlock; ++i) {
                const bool inside = i < blockWidth && x0 + i < w;
                const uint8_t* p = picture.At(y, inside ? x0 + i : x0);
                const OkLab lab = OkLabOf(LinearOf8Bit(p[0], p[1], p[2]));
                samples.pixels.push_back(lab);
                samples.weight.push_back(inside ? 1.0f : 0.0f);
                if (!inside) continue;
                sum = {sum.l + lab.l, sum.a + lab.a, sum.b + lab.b};
                count += 1;
            }
            const OkLab mean = {sum.l / count, sum.a / count, sum.b / count};
            samples.mean.push_back(mean);
            samples.meanNorm2.push_back(Dot(mean, mean));
            samples.count.push_back(count);
        }
    }
    return samples;
}

}  // namespace

PaletteLevels ChoosePatternPalette(const ModeFacts& mode, bool dithered, const Picture& picture, bool avx2) {
    const PaletteLevels chosen = CreatePerceptualPalette({picture, kSlots - kFirst, false, false, avx2});
    std::array<int, kSlots> codes{};
    for (int s = kFirst; s < kSlots; ++s) {
        const auto& level = chosen[static_cast<size_t>(s - kFirst)];
        codes[static_cast<size_t>(s)] = MakeCode(level[0], level[1], level[2]);
    }
    // A block of one colour has no pair to choose: method E's choice stands.
    if (mode.blockColours == 2) BlockRefinement(SampleBlocks(picture, mode.blockWidth), codes, dithered).Run();
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();
    std::stable_sort(codes.begin() + kFirst, codes.end(),
                     [&](int a, int b) { return labs[a].l < labs[b].l || (labs[a].l == labs[b].l && a < b); });
    PaletteLevels levels{};
    for (int s = kFirst; s < kSlots; ++s) {
        const int code = codes[static_cast<size_t>(s)];
        levels[static_cast<size_t>(s)] = {CodeRed(code), CodeGreen(code), CodeBlue(code)};
    }
    return levels;
}
