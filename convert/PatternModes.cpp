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

#include "convert/PatternPalette.h"
#include "convert/dither/Dithering.h"
#include "core/ScreenColors.h"

namespace {

constexpr int kFirstColour = 1;  // colour 0 is transparent: it shows the border, not the picture
constexpr int kColours = 16;
constexpr int kMaxBlock = 8;
// How much a dithered mix's graininess counts against it, per unit of the
// squared distance between its colours at an even mix.
constexpr float kGrain = kBlockMixGrain;
// Rounding may lift the bound of a mix cost a little above the cost itself.
constexpr float kBoundMargin = 0.999f;

// One way to show a block: two colours (equal for a block of one colour),
// with the facts the judging of every pixel needs.
struct Candidate {
    int a, b;
    float span2;    // squared OKLab distance from a to b
    float inverse;  // 1 / span2, or 0 for one colour
    float offset;   // a . (b - a) in OKLab
};

struct Ink {
    LinearRgb linear;
    OkLab lab;
};

// The block walk's state: colour tables, candidates and the carried error.
class BlockSearch {
   public:
    BlockSearch(const ConvertOptions& options, const ModeFacts& mode, const SlotColours& table, int width)
        : m_dither(options.DitherInUse()), m_errors(width) {
        for (int k = kFirstColour; k < kColours; ++k) {
            m_ink[k].linear = LinearOf8Bit(table[k][0], table[k][1], table[k][2]);
            m_ink[k].lab = OkLabOf(m_ink[k].linear);
        }
        m_ordered = IsOrdered(m_dither);
        m_diffused = IsErrorDiffusion(m_dither) || m_dither == Dither::Carry;
        m_taps = m_dither == Dither::Carry ? std::span<const DiffusionTap>(kCarryTap) : DiffusionTaps(m_dither);
        // One colour first, so that a block that one colour shows exactly keeps it alone.
        for (int a = kFirstColour; a < kColours; ++a) m_candidates.push_back(Make(a, a));
        // A block of one pixel with an ordered dither still shows a mix, over its neighbours.
        if (mode.blockColours == 2 || m_ordered) {
            for (int a = kFirstColour; a < kColours; ++a) {
                for (int b = a + 1; b < kColours; ++b) m_candidates.push_back(Make(a, b));
            }
        }
        m_mixes = m_dither != Dither::None && (mode.blockColours == 2 || m_ordered);
        m_bounds.resize(m_candidates.size());
        for (const Candidate& c : m_candidates) {
            const OkLab& la = m_ink[c.a].lab;
            const OkLab& lb = m_ink[c.b].lab;
            m_geometry.push_back({la.l, la.a, la.b, lb.l - la.l, lb.a - la.a, lb.b - la.b,
                                  la.l * la.l + la.a * la.a + la.b * la.b, c.offset, c.inverse, c.span2});
        }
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
            const Candidate& chosen = Block(picture, y, x0, x1, step, row);
            // Pixels of a last block past the picture's edge take one of its
            // colours, so that the block still shows only its two.
            for (int x = x1; x < x0 + blockWidth; ++x) row[x] = static_cast<uint8_t>(chosen.a);
        }
        if (m_diffused) m_errors.NextRow();
    }

   private:
    static constexpr DiffusionTap kCarryTap[] = {{1, 0, 1.0f}};

    Candidate Make(int a, int b) const {
        const OkLab& la = m_ink[a].lab;
        const OkLab& lb = m_ink[b].lab;
        const float span2 = OkDistance2(la, lb);
        const float offset = la.l * (lb.l - la.l) + la.a * (lb.a - la.a) + la.b * (lb.b - la.b);
        return {a, b, span2, span2 > 0 ? 1.0f / span2 : 0.0f, offset};
    }

    LinearRgb Source(const Picture& picture, int y, int x) const {
        const uint8_t* p = picture.At(y, x);
        return LinearOf8Bit(p[0], p[1], p[2]);
    }

    // Chooses the block's colours and its pixels; returns the colours.
    const Candidate& Block(const Picture& picture, int y, int x0, int x1, int step, uint8_t* row) {
        const int n = x1 - x0;
        // Each pixel's target (with the error carried to it so far), and its
        // distance and dot product to every colour, a colour's eight pixels
        // side by side so that a candidate's judging runs over whole rows;
        // pixels past the picture's edge weigh nothing.
        std::array<float, kMaxBlock> weight{};
        std::array<std::array<float, kMaxBlock>, kColours> distance{};
        std::array<std::array<float, kMaxBlock>, kColours> dot{};
        for (int i = 0; i < n; ++i) {
            const LinearRgb source = Source(picture, y, x0 + i);
            const OkLab lab = OkLabOf(m_diffused ? Carried(source, m_errors.At(x0 + i)) : source);
            m_labs[i] = lab;
            weight[i] = 1;
            for (int k = kFirstColour; k < kColours; ++k) {
                const OkLab& c = m_ink[k].lab;
                distance[k][i] = OkDistance2(lab, c);
                dot[k][i] = lab.l * c.l + lab.a * c.a + lab.b * c.b;
            }
        }

        // The squared distance to a..b is convex, so n times that of the
        // pixels' mean bounds a candidate's mix cost from below: a candidate
        // whose bound is already worse than the best so far needs no judging.
        // Ties go to the earlier candidate, as a search of them all would.
        OkLab mean;
        if (m_mixes) {
            for (int i = 0; i < n; ++i) {
                mean.l += m_labs[i].l / n;
                mean.a += m_labs[i].a / n;
                mean.b += m_labs[i].b / n;
            }
        }
        size_t bestIndex = 0;
        float bestCost = -1;
        const auto judge = [&](size_t index) {
            const Candidate& c = m_candidates[index];
            float cost = 0;
            if (m_mixes) {
                // Element by element, then summed in a fixed order: the loop
                // runs a vector at a time and gives the same sum everywhere.
                const std::array<float, kMaxBlock>& toA = distance[c.a];
                const std::array<float, kMaxBlock>& dotA = dot[c.a];
                const std::array<float, kMaxBlock>& dotB = dot[c.b];
                std::array<float, kMaxBlock> costs;
                for (int i = 0; i < kMaxBlock; ++i) {
                    const float along = dotB[i] - dotA[i] - c.offset;
                    float t = along * c.inverse;
                    t = t < 0 ? 0 : t;
                    t = t > 1 ? 1 : t;
                    float off = toA[i] - 2 * t * along + t * t * c.span2;
                    off = off < 0 ? 0 : off;
                    costs[i] = weight[i] * (off + kGrain * t * (1 - t) * c.span2);
                }
                for (int i = 0; i < kMaxBlock; ++i) cost += costs[i];
            } else {
                const std::array<float, kMaxBlock>& toA = distance[c.a];
                const std::array<float, kMaxBlock>& toB = distance[c.b];
                for (int i = 0; i < kMaxBlock; ++i) cost += std::min(toA[i], toB[i]);
            }
            if (bestCost < 0 || cost < bestCost || (cost == bestCost && index < bestIndex)) {
                bestCost = cost;
                bestIndex = index;
            }
        };
        if (m_mixes) {
            Bounds(mean, n);
            // The previous block's choice first: neighbours mostly agree, and
            // its cost makes most bounds too high.
            const size_t first = m_previous;
            judge(first);
            for (size_t index = 0; index < m_candidates.size(); ++index) {
                if (index != first && m_bounds[index] * kBoundMargin <= bestCost) judge(index);
            }
        } else {
            for (size_t index = 0; index < m_candidates.size(); ++index) judge(index);
        }
        m_previous = bestIndex;
        const Candidate* best = &m_candidates[bestIndex];

        const int first = step > 0 ? 0 : n - 1;
        for (int k = 0, i = first; k < n; ++k, i += step) {
            const int x = x0 + i;
            int colour;
            if (m_ordered) {
                const float share = Share(*best, dot[best->b][i] - dot[best->a][i]);
                colour = share > OrderedThreshold(m_dither, y, x) ? best->b : best->a;
            } else if (m_diffused) {
                // The pixels before this one in the block have carried their error to it by now.
                const LinearRgb target = Carried(Source(picture, y, x), m_errors.At(x));
                const OkLab at = OkLabOf(target);
                colour = OkDistance2(at, m_ink[best->b].lab) < OkDistance2(at, m_ink[best->a].lab) ? best->b : best->a;
                m_errors.Spread(m_taps, x, step, Difference(target, m_ink[colour].linear));
            } else {
                colour = distance[best->b][i] < distance[best->a][i] ? best->b : best->a;
            }
            row[x] = static_cast<uint8_t>(colour);
        }
        return *best;
    }

    // Every candidate's bound for a block whose n pixels average `mean`, in
    // one pass over the candidates' geometry.
    void Bounds(const OkLab& mean, int n) {
        const float mean2 = mean.l * mean.l + mean.a * mean.a + mean.b * mean.b;
        const size_t count = m_geometry.size();
        for (size_t i = 0; i < count; ++i) {
            const Geometry& g = m_geometry[i];
            const float toA = mean2 - 2 * (mean.l * g.al + mean.a * g.aa + mean.b * g.ab) + g.a2;
            const float along = mean.l * g.dl + mean.a * g.da + mean.b * g.db - g.offset;
            float t = along * g.inverse;
            t = t < 0 ? 0 : t;
            t = t > 1 ? 1 : t;
            const float off = toA - 2 * t * along + t * t * g.span2;
            m_bounds[i] = static_cast<float>(n) * (off < 0 ? 0 : off);
        }
    }

    // Where a pixel lies along a..b, 0 at a and 1 at b, from p . (b - a).
    static float Share(const Candidate& c, float dotAlong) {
        return std::clamp((dotAlong - c.offset) * c.inverse, 0.0f, 1.0f);
    }

    Dither m_dither;
    bool m_ordered = false;
    bool m_diffused = false;
    bool m_mixes = false;
    std::span<const DiffusionTap> m_taps;
    std::array<Ink, kColours> m_ink{};
    std::vector<Candidate> m_candidates;
    std::array<OkLab, kMaxBlock> m_labs{};
    std::vector<float> m_bounds;
    // A candidate's colours in OKLab as its bound needs them: a, b - a, |a|^2.
    struct Geometry {
        float al, aa, ab, dl, da, db, a2, offset, inverse, span2;
    };
    std::vector<Geometry> m_geometry;
    size_t m_previous = 0;  // the last block's choice
    ErrorRows m_errors;
};

}  // namespace

Conversion ConvertPatternMode(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    const ModeFacts& mode = Facts(options.mode);
    Conversion c = StartConversion(options.mode, false, picture, engine.preview);
    c.msx1Palette = options.msx1Palette;
    c.uniqueTiles = options.tiles == TileSharing::Unique;
    if (options.msx1Palette == Msx1Palette::Picture)
        c.palette = ChoosePatternPalette(mode, options.DitherInUse() != Dither::None, picture);
    const SlotColours table =
        options.msx1Palette == Msx1Palette::Picture ? ColoursOfLevels(c.palette) : Msx1Colours(options.msx1Palette);
    BlockSearch search(options, mode, table, picture.Width());
    for (int y = 0; y < c.height; ++y) search.Line(picture, y, mode.blockWidth, c.PlaneRow(y));
    return c;
}
