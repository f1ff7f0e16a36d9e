// Weighted k-means in OKLab, snapped to the MSX grid and refined there by the
// colours each palette reaches alone and mixed.
#include "convert/palette/PerceptualPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "convert/dither/Perceptual.h"
#include "convert/palette/CodeTables.h"

namespace {

// The picture's colours gathered into bins of the top bits of each channel.
struct Bin {
    OkLab lab;
    float weight;
};

std::vector<Bin> GatherBins(const Picture& picture, int bits) {
    const int shift = 8 - bits;
    const size_t count = size_t{1} << (3 * bits);
    std::vector<float> weight(count, 0.0f);
    std::vector<LinearRgb> sum(count);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* p = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x, p += 4) {
            const size_t key =
                static_cast<size_t>((p[0] >> shift) << (2 * bits) | (p[1] >> shift) << bits | p[2] >> shift);
            const LinearRgb c = LinearOf8Bit(p[0], p[1], p[2]);
            weight[key] += 1;
            sum[key].r += c.r;
            sum[key].g += c.g;
            sum[key].b += c.b;
        }
    }
    std::vector<Bin> bins;
    for (size_t key = 0; key < count; ++key) {
        if (weight[key] == 0) continue;
        const float w = weight[key];
        bins.push_back({OkLabOf({sum[key].r / w, sum[key].g / w, sum[key].b / w}), w});
    }
    return bins;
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

int NearestCode(const OkLab& lab) {
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int code = 0; code < kColorCodes; ++code) {
        const float d = OkDistance2(lab, labs[code]);
        if (d < bestDistance) {
            bestDistance = d;
            best = code;
        }
    }
    return best;
}

// Weighted k-means over the bins: the fixed centres take part in the
// assignment but stay where they are.
void KMeans(const std::vector<Bin>& bins, std::vector<OkLab>& centres, int fixed) {
    const int k = static_cast<int>(centres.size());
    // Seeds: the heaviest bin, then each time the bin farthest from every
    // centre so far, its distance weighted by the square root of its weight.
    std::vector<float> nearest(bins.size(), std::numeric_limits<float>::max());
    auto updateNearest = [&](const OkLab& c) {
        for (size_t i = 0; i < bins.size(); ++i) nearest[i] = std::min(nearest[i], OkDistance2(bins[i].lab, c));
    };
    for (int c = 0; c < fixed; ++c) updateNearest(centres[static_cast<size_t>(c)]);
    for (int c = fixed; c < k; ++c) {
        size_t pick = 0;
        float bestScore = -1;
        for (size_t i = 0; i < bins.size(); ++i) {
            const float score = c == 0 ? bins[i].weight : nearest[i] * std::sqrt(bins[i].weight);
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        centres[static_cast<size_t>(c)] = bins[pick].lab;
        updateNearest(bins[pick].lab);
    }
    constexpr int kRounds = 12;
    std::vector<int> owner(bins.size(), 0);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<OkLab> sum(static_cast<size_t>(k));
        std::vector<float> weight(static_cast<size_t>(k), 0.0f);
        for (size_t i = 0; i < bins.size(); ++i) {
            int best = 0;
            float bestDistance = std::numeric_limits<float>::max();
            for (int c = 0; c < k; ++c) {
                const float d = OkDistance2(bins[i].lab, centres[static_cast<size_t>(c)]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
            owner[i] = best;
            sum[static_cast<size_t>(best)].l += bins[i].lab.l * bins[i].weight;
            sum[static_cast<size_t>(best)].a += bins[i].lab.a * bins[i].weight;
            sum[static_cast<size_t>(best)].b += bins[i].lab.b * bins[i].weight;
            weight[static_cast<size_t>(best)] += bins[i].weight;
        }
        for (int c = fixed; c < k; ++c) {
            const float w = weight[static_cast<size_t>(c)];
            if (w > 0) centres[static_cast<size_t>(c)] = {sum[c].l / w, sum[c].a / w, sum[c].b / w};
        }
    }
}

// Distance from p to the nearest colour a mix of a and b can show; the
// pattern's own contrast counts a little (mixContrast), so near pairs are
// preferred.
inline float MixDistance(const OkLab& p, const OkLab& a, const OkLab& b, float mixContrast) {
    const float el = b.l - a.l, ea = b.a - a.a, eb = b.b - a.b;
    const float span = el * el + ea * ea + eb * eb;
    float t = span > 0 ? ((p.l - a.l) * el + (p.a - a.a) * ea + (p.b - a.b) * eb) / span : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float dl = p.l - a.l - t * el, da = p.a - a.a - t * ea, db = p.b - a.b - t * eb;
    return dl * dl + da * da + db * db + mixContrast * t * (1 - t) * span;
}

// What each slot alone and each pair of slots mixed reach of every bin, kept
// while one slot at a time moves: a move recomputes only its own entries.
class Reach {
   public:
    Reach(const std::vector<Bin>& bins, const std::vector<int>& codes, float mixContrast)
        : m_bins(bins), m_codes(codes), m_k(static_cast<int>(codes.size())), m_mixContrast(mixContrast) {
        // Sources: slot a alone at (a, a), slots a < b mixed at (a, b).
        for (int a = 0; a < m_k; ++a) {
            for (int b = a; b < m_k; ++b) m_sources.push_back({a, b});
        }
        m_distance.resize(m_bins.size() * m_sources.size());
        for (int slot = 0; slot < m_k; ++slot) Update(slot);
    }

    // Recomputes what involves the slot, after its code changed.
    void Update(int slot) {
        const std::array<OkLab, kColorCodes>& labs = CodeLabs();
        for (size_t s = 0; s < m_sources.size(); ++s) {
            const auto [a, b] = m_sources[s];
            if (a != slot && b != slot) continue;
            const OkLab& la = labs[m_codes[static_cast<size_t>(a)]];
            const OkLab& lb = labs[m_codes[static_cast<size_t>(b)]];
            for (size_t i = 0; i < m_bins.size(); ++i) {
                m_distance[i * m_sources.size() + s] =
                    a == b ? OkDistance2(m_bins[i].lab, la) : MixDistance(m_bins[i].lab, la, lb, m_mixContrast);
            }
        }
    }

    // Each bin's distance to the nearest of what the slots other than m reach.
    void Without(int m, std::vector<float>& out) const {
        for (size_t i = 0; i < m_bins.size(); ++i) {
            const float* d = m_distance.data() + i * m_sources.size();
            float best = std::numeric_limits<float>::max();
            for (size_t s = 0; s < m_sources.size(); ++s) {
                if (m_sources[s].first != m && m_sources[s].second != m) best = std::min(best, d[s]);
            }
            out[i] = best;
        }
    }

   private:
    const std::vector<Bin>& m_bins;
    const std::vector<int>& m_codes;
    int m_k;
    float m_mixContrast;
    std::vector<std::pair<int, int>> m_sources;
    std::vector<float> m_distance;  // bin by bin, each source in turn
};

// Coordinate search on the code grid: each free slot in turn moves to the
// neighbouring code (one level up or down in any channels) that lowers the
// weighted distance of the bins to what the palette reaches, until no move helps.
void RefineOnGrid(const std::vector<Bin>& bins, std::vector<int>& codes, int fixedFront, int fixedBack) {
    // With four slots or fewer nearly every colour is a mix: far pairs must stay affordable.
    const float mixContrast = codes.size() <= 4 ? 0.05f : 0.15f;
    const std::array<OkLab, kColorCodes>& labs = CodeLabs();
    const int k = static_cast<int>(codes.size());
    Reach reach(bins, codes, mixContrast);
    std::vector<float> without(bins.size());
    // The bins channel by channel, so that each step below runs over all of them at once.
    const size_t count = bins.size();
    std::vector<float> binL(count), binA(count), binB(count), reached(count);
    for (size_t i = 0; i < count; ++i) {
        binL[i] = bins[i].lab.l;
        binA[i] = bins[i].lab.a;
        binB[i] = bins[i].lab.b;
    }
    // The cost of slot m at code: each bin's distance to the nearest of what
    // the palette then reaches, weighted, summed in bin order.
    auto costOf = [&](int m, int code) {
        const OkLab lm = labs[code];
        for (size_t i = 0; i < count; ++i) {
            const float dl = binL[i] - lm.l, da = binA[i] - lm.a, db = binB[i] - lm.b;
            reached[i] = std::min(without[i], dl * dl + da * da + db * db);
        }
        for (int a = 0; a < k; ++a) {
            if (a == m) continue;
            // The mixes of slot m with slot a.
            const OkLab& la = labs[codes[static_cast<size_t>(a)]];
            const float el = la.l - lm.l, ea = la.a - lm.a, eb = la.b - lm.b;
            const float span = el * el + ea * ea + eb * eb;
            if (!(span > 0)) continue;  // the same colour: no mix beyond it
            for (size_t i = 0; i < count; ++i) {
                const float pl = binL[i] - lm.l, pa = binA[i] - lm.a, pb = binB[i] - lm.b;
                const float along = (pl * el + pa * ea + pb * eb) / span;
                const float above = along < 0.0f ? 0.0f : along;
                const float t = 1.0f < above ? 1.0f : above;
                const float dl = pl - t * el, da = pa - t * ea, db = pb - t * eb;
                const float d = dl * dl + da * da + db * db + mixContrast * t * (1 - t) * span;
                const float before = reached[i];
                reached[i] = d < before ? d : before;
            }
        }
        double cost = 0;
        for (size_t i = 0; i < count; ++i) cost += static_cast<double>(reached[i]) * bins[i].weight;
        return cost;
    };
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool moved = false;
        for (int m = fixedFront; m < k - fixedBack; ++m) {
            // What the other slots and their mixes reach, fixed while slot m moves.
            reach.Without(m, without);
            const int current = codes[static_cast<size_t>(m)];
            // The code in hand first: it keeps ties, and a neighbour must cost less to win.
            int bestCode = current;
            double bestCost = costOf(m, current);
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dg = -1; dg <= 1; ++dg) {
                    for (int db = -1; db <= 1; ++db) {
                        const int r = CodeRed(current) + dr, g = CodeGreen(current) + dg, b = CodeBlue(current) + db;
                        if (r < 0 || r > 7 || g < 0 || g > 7 || b < 0 || b > 7 || (dr == 0 && dg == 0 && db == 0))
                            continue;
                        const int code = MakeCode(r, g, b);
                        const double cost = costOf(m, code);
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
                moved = true;
            }
        }
        if (!moved) break;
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
        KMeans(GatherBins(job.picture, 5), centres, fixed);
        for (int s = 0; s < free; ++s)
            codes[static_cast<size_t>(fixedFront + s)] = NearestCode(centres[static_cast<size_t>(fixed + s)]);
        RefineOnGrid(GatherBins(job.picture, n <= 4 ? 4 : 3), codes, fixedFront, fixedBack);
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
