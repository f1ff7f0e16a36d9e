// The inner job of method E's grid refinement: what the palette reaches of
// each bin with a candidate code in the slot that moves, eight bins at a
// time. Plain code and, on x86-64, an AVX2 version; both do the same
// operations in the same order for each bin, so both give the same floats.
#pragma once

#include <cstddef>
#include <vector>

namespace perceptual {

inline constexpr size_t kLanes = 8;   // bins in a vector of the nearest-centre search; its lists are padded to this
inline constexpr size_t kBlock = 32;  // bins judged in one go; the refinement's lists are padded to this

// The bins channel by channel, padded with zeros to a whole number of blocks.
struct BinLanes {
    std::vector<float> l, a, b;
    std::vector<float> tint;      // the weight of the tint a slot brings the bin (zero for a tinted bin)
    std::vector<float> plusTint;  // 1 + tint
    std::vector<float> without;   // the nearest of what the slots other than the moving one reach
    // Each block's bounding box, four floats a corner (l, a, b, 0): a mix
    // whose colours all lie clear of it by more than every bin's present best
    // lowers none of them.
    std::vector<float> boxLow, boxHigh;
};

// Fills the blocks' boxes from the bins 0 .. count.
void BoundBlocks(BinLanes& bins, size_t count);

// Another slot as the candidate mixes with it: its colour less the
// candidate's and the square of that span (never zero).
struct MixPartner {
    float el, ea, eb, span;
    // For a bound on each bin's distance to the line through the two
    // colours: 1 / span a little enlarged, and a little of span.
    float lineScale, spanSlack;
    // The box of the colours the mix shows (l, a, b, 0), widened by a slack
    // far above what rounding takes off a computed distance.
    alignas(16) float low[4];
    alignas(16) float high[4];
};

// The room a bin's bound on its distance to a mix's line leaves: some ten
// thousand times what rounding takes off the bound and the distance.
inline constexpr float kLineSlack = 1e-5f;

// The partner of a candidate at (l, a, b) with the other slot at (ol, oa, ob).
inline MixPartner PartnerOf(float l, float a, float b, float ol, float oa, float ob) {
    // The kernels' rounding puts a distance a few millionths off at most.
    constexpr float kSlack = 1e-4f;
    MixPartner p{};
    p.el = ol - l;
    p.ea = oa - a;
    p.eb = ob - b;
    p.span = p.el * p.el + p.ea * p.ea + p.eb * p.eb;
    p.lineScale = (1 + kLineSlack) / p.span;
    p.spanSlack = kLineSlack * p.span;
    const float ends[3][2] = {{l, ol}, {a, oa}, {b, ob}};
    for (size_t c = 0; c < 3; ++c) {
        const float u = ends[c][0], v = ends[c][1];
        p.low[c] = (u < v ? u : v) - kSlack;
        p.high[c] = (u < v ? v : u) + kSlack;
    }
    return p;
}

struct CandidateJob {
    const BinLanes& bins;
    float l, a, b;  // the candidate's colour
    const MixPartner* partners;
    size_t partnerCount;
    float mixContrast;  // what a pattern's own contrast costs
};

// reached[first .. first + kBlock): each bin's least distance to the
// candidate alone, to its mixes with the partners, and to what the other
// slots reach without it.
void ReachBlockPlain(const CandidateJob& job, size_t first, float* reached);
#if defined(__x86_64__)
void ReachBlockAvx2(const CandidateJob& job, size_t first, float* reached);
#endif

// What one slot alone (ReachAlone) or two slots mixed (ReachMix) reach of
// each bin, into out[0 .. padded), padded a whole number of lanes. The
// bins: colours channel by channel and each one's neutrality. A mix's
// distance is to the nearest colour it can show; the pattern's own contrast
// counts a little (mixContrast), so near pairs are preferred, and so does
// the tint each of the two brings to a grey bin.
struct ReachBins {
    const float* l;
    const float* a;
    const float* b;
    const float* neutrality;
    size_t padded;
};
struct Colour {
    float l, a, b;
};
void ReachAlonePlain(const ReachBins& bins, Colour c, float* out);
void ReachMixPlain(const ReachBins& bins, Colour c, Colour d, float mixContrast, float* out);
#if defined(__x86_64__)
void ReachAloneAvx2(const ReachBins& bins, Colour c, float* out);
void ReachMixAvx2(const ReachBins& bins, Colour c, Colour d, float mixContrast, float* out);
#endif

// out[i] for i < n: the least of rows[0][i] .. rows[count - 1][i], or the
// largest float when there are no rows. No value is NaN, so the order of
// the rows does not matter.
void NearestOfRowsPlain(const float* const* rows, size_t count, size_t n, float* out);
#if defined(__x86_64__)
void NearestOfRowsAvx2(const float* const* rows, size_t count, size_t n, float* out);
#endif

// Colours channel by channel: the bins of the k-means, the centres.
struct Channels {
    const float* l;
    const float* a;
    const float* b;
};

// The k-means seeds' step: nearest[i] becomes the less of itself and bin i's
// distance to centre, for the bins 0 .. padded (a whole number of lanes);
// returns the first bin of the largest nearest[i] * root[i] (root is zero
// for the padding).
size_t NearerAndFarthestPlain(Channels bins, size_t padded, const float* centre, float* nearest, const float* root);
#if defined(__x86_64__)
size_t NearerAndFarthestAvx2(Channels bins, size_t padded, const float* centre, float* nearest, const float* root);
#endif

// owner[i] for the bins 0 .. padded (a whole number of lanes): the nearest of
// the k centres, the first of equally near ones.
void NearestCentresPlain(Channels bins, size_t padded, Channels centres, int k, int* owner);
#if defined(__x86_64__)
void NearestCentresAvx2(Channels bins, size_t padded, Channels centres, int k, int* owner);
#endif

}  // namespace perceptual
