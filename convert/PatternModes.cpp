// The block colour search of the MSX1 pattern modes.
//
// Colours are judged in OKLab, where equal distances look about equally
// different: with only 15 fixed colours and two a block, most blocks are
// compromises, and a distance in RGB would trade a visible hue error for an
// invisible brightness one. Error is carried in linear light, where the eye
// averages neighbouring pixels, as in the other modes' dithers.
//
// A block of two colours a and b shows any mix between them once dithered:
// a pair is judged by how far each pixel lies from the straight path a..b in
// OKLab (close to the mix in linear light between the neighbouring colours
// that win), plus the graininess of the mix (its share of each colour times
// their distance). Without a dither a pixel shows the nearer of the two,
// and the pair is judged by exactly that.
#include "convert/PatternModes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "convert/PatternKernels.h"
#include "convert/PatternPalette.h"
#include "convert/dither/Dithering.h"
#include "core/ScreenColors.h"

namespace {

using pattern::kColours;
using pattern::kLanes;
using pattern::kMaxBlock;

constexpr int kFirstColour = 1;  // colour 0 is transparent: it shows the border, not the picture
// Rounding may lift the bound of a mix cost a little above the cost itself.
constexpr float kBoundMargin = 0.999f;
constexpr int kMostCandidates = 120;  // 15 colours alone, then the 105 pairs

// The block walk's state: colour tables, candidates and the carried error.
class BlockSearch {
   public:
    BlockSearch(const SlotColours& colours, Dither dither, const ModeFacts& mode, int width, const Engine& engine)
        : m_dither(dither), m_errors(width) {
#if defined(__x86_64__)
        m_kernels = engine.UseAvx2() ? &pattern::Avx2PatternKernels() : &pattern::PlainPatternKernels();
#else
        m_kernels = &pattern::PlainPatternKernels();
        (void)engine;
#endif
        for (int k = kFirstColour; k < kColours; ++k) {
            m_linear[k] = LinearOf8Bit(colours[k][0], colours[k][1], colours[k][2]);
            const OkLab lab = OkLabOf(m_linear[k]);
            m_inks.l[k] = lab.l, m_inks.a[k] = lab.a, m_inks.b[k] = lab.b;
            m_lab[k] = lab;
        }
        m_ordered = IsOrdered(m_dither);
        m_diffused = IsErrorDiffusion(m_dither) || m_dither == Dither::Carry;
        m_taps = m_dither == Dither::Carry ? std::span<const DiffusionTap>(kCarryTap) : DiffusionTaps(m_dither);
        // One colour first, so that a block that one colour shows exactly keeps it alone.
        for (int a = kFirstColour; a < kColours; ++a) m_candidates.Add(a, a, m_inks);
        // A block of one pixel with an ordered dither still shows a mix, over its neighbours.
        if (mode.blockColours == 2 || m_ordered) {
            for (int a = kFirstColour; a < kColours; ++a) {
                for (int b = a + 1; b < kColours; ++b) m_candidates.Add(a, b, m_inks);
            }
        }
        m_candidates.Pad();
        m_mixes = m_dither != Dither::None && (mode.blockColours == 2 || m_ordered);
    }

    // Converts picture line y into plane row `row`, blockWidth pixels a block.
    void Line(const Picture& picture, int y, int blockWidth, uint8_t* row) {
        const int w = picture.Width();
        const int blocks = (w + blockWidth - 1) / blockWidth;
        // Serpentine: odd lines walk right to left, blocks and the pixels within them.
        const int step = m_diffused && (y & 1) ? -1 : 1;
        for (int i = 0; i < blocks; ++i) {
            const int block = step > 0 ? i : blocks - 1 - i;
            const int x0 = block * blockWidth;
            const int x1 = std::min(x0 + blockWidth, w);
            const int chosen = Block(picture, y, x0, x1, step, row);
            // Pixels of a last block past the picture's edge take one of its
            // colours, so that the block still shows only its two.
            for (int x = x1; x < x0 + blockWidth; ++x) row[x] = static_cast<uint8_t>(m_candidates.a[chosen]);
        }
        if (m_diffused) m_errors.NextRow();
    }

   private:
    static constexpr DiffusionTap kCarryTap[] = {{1, 0, 1.0f}};

    LinearRgb Source(const Picture& picture, int y, int x) const {
        const uint8_t* p = picture.At(y, x);
        return LinearOf8Bit(p[0], p[1], p[2]);
    }

    // The cost of candidate j over the block's n pixels.
    float MixCostOf(size_t j, int n) const {
        const int a = m_candidates.a[j], b = m_candidates.b[j];
        float cost = 0;
        for (int i = 0; i < n; ++i) {
            cost += pattern::MixCost(m_columns.distance[i][a], m_columns.dot[i][a], m_columns.dot[i][b],
                                     m_candidates.offset[j], m_candidates.inverse[j], m_candidates.span2[j]);
        }
        return cost;
    }

    // The candidate that shows the block best: the least cost, the earlier
    // candidate among equals.
    int Choose(int n) {
        if (!m_mixes) {
            m_kernels->nearestCosts(m_candidates, m_columns, m_costs);
            return m_kernels->leastCost(m_costs, m_candidates.count);
        }
        // The squared distance to a..b is convex, so n times that of the
        // pixels' mean bounds a candidate's mix cost from below: a candidate
        // whose bound is already worse than the best so far needs no judging.
        OkLab mean;
        for (int i = 0; i < n; ++i) {
            mean.l += m_labs[i].l / n;
            mean.a += m_labs[i].a / n;
            mean.b += m_labs[i].b / n;
        }
        // The previous block's choice first: neighbours mostly agree, and its
        // cost makes most bounds too high. The candidates whose bound passes
        // that cost are judged together.
        const int first = m_previous;
        const float firstCost = MixCostOf(static_cast<size_t>(first), n);
        const int listed =
            m_kernels->passingCandidates(m_candidates, mean, n, kBoundMargin, firstCost, first, m_bounds, m_list);
        m_kernels->mixCosts(m_candidates, m_columns, n, m_list, listed, m_costs);
        const int least = m_kernels->leastCost(m_costs, listed);
        if (least < 0 || firstCost < m_costs[least] || (firstCost == m_costs[least] && first < m_list[least]))
            return first;
        // The least of them is what a walk in candidate order keeps (judging
        // only the candidates whose bound passes the best cost found before
        // them) whenever its own bound does not exceed its cost, as it never
        // does but for rounding.
        if (m_bounds[m_list[least]] * kBoundMargin <= m_costs[least]) return m_list[least];
        return Walk(first, firstCost, listed);
    }

    // The walk in candidate order over the judged candidates.
    int Walk(int first, float firstCost, int listed) const {
        float bestCost = firstCost;
        int best = first;
        for (int c = 0; c < listed; ++c) {
            const int j = m_list[c];
            if (m_bounds[j] * kBoundMargin > bestCost) continue;
            if (m_costs[c] < bestCost || (m_costs[c] == bestCost && j < best)) {
                bestCost = m_costs[c];
                best = j;
            }
        }
        return best;
    }

    // Chooses the block's colours and its pixels; returns the candidate chosen.
    int Block(const Picture& picture, int y, int x0, int x1, int step, uint8_t* row) {
        const int n = x1 - x0;
        // Each pixel's target, with the error carried to it so far.
        for (int i = 0; i < n; ++i) {
            const LinearRgb source = Source(picture, y, x0 + i);
            m_labs[i] = OkLabOf(m_diffused ? Carried(source, m_errors.At(x0 + i)) : source);
        }
        m_kernels->fillColumns(m_inks, m_labs.data(), n, m_columns);
        const int chosen = Choose(n);
        m_previous = chosen;
        const int a = m_candidates.a[static_cast<size_t>(chosen)], b = m_candidates.b[static_cast<size_t>(chosen)];

        const int firstPixel = step > 0 ? 0 : n - 1;
        for (int k = 0, i = firstPixel; k < n; ++k, i += step) {
            const int x = x0 + i;
            int colour;
            if (m_ordered) {
                // Where the pixel lies along a..b, 0 at a and 1 at b.
                const float share =
                    std::clamp((m_columns.dot[i][b] - m_columns.dot[i][a] - m_candidates.offset[chosen]) *
                                   m_candidates.inverse[chosen],
                               0.0f, 1.0f);
                colour = share > OrderedThreshold(m_dither, y, x) ? b : a;
            } else if (m_diffused) {
                // The pixels before this one in the block have carried their error to it by now.
                const LinearRgb target = Carried(Source(picture, y, x), m_errors.At(x));
                const OkLab at = OkLabOf(target);
                colour = OkDistance2(at, m_lab[b]) < OkDistance2(at, m_lab[a]) ? b : a;
                m_errors.Spread(m_taps, x, step, Difference(target, m_linear[colour]));
            } else {
                colour = m_columns.distance[i][b] < m_columns.distance[i][a] ? b : a;
            }
            row[x] = static_cast<uint8_t>(colour);
        }
        return chosen;
    }

    const pattern::PatternKernels* m_kernels = nullptr;
    Dither m_dither;
    bool m_ordered = false;
    bool m_diffused = false;
    bool m_mixes = false;
    std::span<const DiffusionTap> m_taps;
    std::array<LinearRgb, kColours> m_linear{};
    std::array<OkLab, kColours> m_lab{};
    pattern::InkTable m_inks;
    pattern::CandidateTable m_candidates;
    std::array<OkLab, kMaxBlock> m_labs{};
    pattern::BlockColumns m_columns{};
    // Scratch of the judging, a whole number of lanes past the candidates.
    alignas(32) float m_bounds[kMostCandidates + kLanes] = {};
    alignas(32) float m_costs[kMostCandidates + kLanes] = {};
    alignas(32) int32_t m_list[kMostCandidates + kLanes] = {};
    int m_previous = 0;  // the last block's choice
    ErrorRows m_errors;
};

}  // namespace

Conversion ConvertPatternMode(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    const ModeFacts& mode = Facts(options.mode);
    Conversion c = StartConversion(options.mode, false, picture, engine.preview);
    c.msx1Palette = options.msx1Palette;
    c.uniqueTiles = options.tiles == TileSharing::Unique;
    if (options.msx1Palette == Msx1Palette::Picture)
        c.palette = ChoosePatternPalette(mode, options.DitherInUse() != Dither::None, picture, engine.UseAvx2());
    const SlotColours table =
        options.msx1Palette == Msx1Palette::Picture ? ColoursOfLevels(c.palette) : Msx1Colours(options.msx1Palette);
    BlockSearch search(table, options.DitherInUse(), mode, picture.Width(), engine);
    for (int y = 0; y < c.height; ++y) search.Line(picture, y, mode.blockWidth, c.PlaneRow(y));
    return c;
}
