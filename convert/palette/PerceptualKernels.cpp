// Method E's candidate judging, plain and with AVX2. The lanes are bins: each
// does the plain code's operations in its order (no fused multiply-adds,
// clamps and mins as selects that keep the same operand), so both versions
// give every bin the same float.
#include "convert/palette/PerceptualKernels.h"

#include "convert/dither/Perceptual.h"

#include <cstdint>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace perceptual {

void BoundBlocks(BinLanes& bins, size_t count) {
    const size_t blocks = (count + kBlock - 1) / kBlock;
    bins.boxLow.assign(4 * blocks, 0.0f);
    bins.boxHigh.assign(4 * blocks, 0.0f);
    const std::vector<float>* channels[3] = {&bins.l, &bins.a, &bins.b};
    for (size_t block = 0; block < blocks; ++block) {
        const size_t first = block * kBlock, end = first + kBlock < count ? first + kBlock : count;
        for (size_t c = 0; c < 3; ++c) {
            float low = (*channels[c])[first], high = low;
            for (size_t i = first + 1; i < end; ++i) {
                const float v = (*channels[c])[i];
                low = v < low ? v : low;
                high = v > high ? v : high;
            }
            bins.boxLow[4 * block + c] = low;
            bins.boxHigh[4 * block + c] = high;
        }
    }
}

namespace {

// True when every colour of the mix lies farther from each bin of the block
// than worst, the largest of their present bests: the mix then lowers none.
inline bool MixClear(const BinLanes& bins, const MixPartner& p, size_t first, float worst) {
    const float* low = bins.boxLow.data() + 4 * (first / kBlock);
    const float* high = bins.boxHigh.data() + 4 * (first / kBlock);
    float gap2 = 0;
    for (size_t c = 0; c < 3; ++c) {
        const float above = low[c] - p.high[c], below = p.low[c] - high[c];
        const float gap = above > below ? above : below;
        if (gap > 0) gap2 += gap * gap;
    }
    return gap2 * (1 - 1e-5f) > worst;
}

}  // namespace

// A mix's distance to a bin is never below the bin's distance to the line
// through the mix's two colours: where even that, less a margin, exceeds
// the present best of every bin of the block, the mix lowers none of them.
// (One test a block: a test for each few bins costs more in branches
// guessed wrong than it saves.) The bound's square is
// |q|^2 - (q.e)^2 / span for q the bin less the candidate; its margins
// (kLineSlack of |q|^2 and of span, and of 1 / span) are far above what
// rounding moves either side, even where the two terms nearly cancel.
void ReachBlockPlain(const CandidateJob& job, size_t first, float* reached) {
    const BinLanes& bins = job.bins;
    float pl[kBlock], pa[kBlock], pb[kBlock], chroma[kBlock], best[kBlock], near[kBlock];
    for (size_t j = 0; j < kBlock; ++j) {
        const size_t i = first + j;
        pl[j] = bins.l[i] - job.l;
        pa[j] = bins.a[i] - job.a;
        pb[j] = bins.b[i] - job.b;
        chroma[j] = pa[j] * pa[j] + pb[j] * pb[j];
        const float alone = pl[j] * pl[j] + bins.plusTint[i] * chroma[j];
        best[j] = alone < bins.without[i] ? alone : bins.without[i];
        near[j] = (pl[j] * pl[j] + chroma[j]) * (1 - kLineSlack);
    }
    const float* tint = bins.tint.data() + first;
    float worst = best[0];
    for (size_t j = 1; j < kBlock; ++j) worst = best[j] > worst ? best[j] : worst;
    for (size_t k = 0; k < job.partnerCount; ++k) {
        const MixPartner& p = job.partners[k];
        if (MixClear(bins, p, first, worst)) continue;
        float dots[kBlock];
        bool clear = true;
        for (size_t j = 0; j < kBlock; ++j) {
            dots[j] = pl[j] * p.el + pa[j] * p.ea + pb[j] * p.eb;
            clear &= near[j] - p.spanSlack - dots[j] * dots[j] * p.lineScale > best[j];
        }
        if (clear) continue;
        for (size_t j = 0; j < kBlock; ++j) {
            const float dot = dots[j];
            const float along = dot / p.span;
            const float above = 0.0f > along ? 0.0f : along;
            const float t = 1.0f < above ? 1.0f : above;
            const float dl = pl[j] - t * p.el, da = pa[j] - t * p.ea, db = pb[j] - t * p.eb;
            const float ta = pa[j] - p.ea, tb = pb[j] - p.eb;
            const float d = dl * dl + da * da + db * db + job.mixContrast * t * (1 - t) * p.span +
                            tint[j] * ((1 - t) * chroma[j] + t * (ta * ta + tb * tb));
            best[j] = d < best[j] ? d : best[j];
        }
    }
    for (size_t j = 0; j < kBlock; ++j) reached[first + j] = best[j];
}

// The tint a shown colour brings a bin weighs kTintCost times its
// neutrality; the sums below keep the order of the one-bin formulas.
void ReachAlonePlain(const ReachBins& bins, Colour c, float* out) {
    for (size_t i = 0; i < bins.padded; ++i) {
        const float dl = bins.l[i] - c.l, da = bins.a[i] - c.a, db = bins.b[i] - c.b;
        const float ta = c.a - bins.a[i], tb = c.b - bins.b[i];
        out[i] = dl * dl + da * da + db * db + kTintCost * bins.neutrality[i] * (ta * ta + tb * tb);
    }
}

void ReachMixPlain(const ReachBins& bins, Colour c, Colour d, float mixContrast, float* out) {
    const float el = d.l - c.l, ea = d.a - c.a, eb = d.b - c.b;
    const float span = el * el + ea * ea + eb * eb;
    for (size_t i = 0; i < bins.padded; ++i) {
        const float pl = bins.l[i], pa = bins.a[i], pb = bins.b[i];
        float t = span > 0 ? ((pl - c.l) * el + (pa - c.a) * ea + (pb - c.b) * eb) / span : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const float dl = pl - c.l - t * el, da = pa - c.a - t * ea, db = pb - c.b - t * eb;
        const float tint = kTintCost * bins.neutrality[i];
        const float ca = c.a - pa, cb = c.b - pb, fa = d.a - pa, fb = d.b - pb;
        out[i] = dl * dl + da * da + db * db + mixContrast * t * (1 - t) * span +
                 (1 - t) * (tint * (ca * ca + cb * cb)) + t * (tint * (fa * fa + fb * fb));
    }
}

void NearestOfRowsPlain(const float* const* rows, size_t count, size_t n, float* out) {
    for (size_t i = 0; i < n; ++i) out[i] = std::numeric_limits<float>::max();
    for (size_t r = 0; r < count; ++r) {
        const float* row = rows[r];
        for (size_t i = 0; i < n; ++i) out[i] = row[i] < out[i] ? row[i] : out[i];
    }
}

size_t NearerAndFarthestPlain(Channels bins, size_t padded, const float* centre, float* nearest, const float* root) {
    size_t pick = 0;
    float bestScore = -1;
    for (size_t i = 0; i < padded; ++i) {
        const float dl = bins.l[i] - centre[0], da = bins.a[i] - centre[1], db = bins.b[i] - centre[2];
        const float d = dl * dl + da * da + db * db;
        nearest[i] = d < nearest[i] ? d : nearest[i];
        const float score = nearest[i] * root[i];
        if (score > bestScore) {
            bestScore = score;
            pick = i;
        }
    }
    return pick;
}

void NearestCentresPlain(Channels bins, size_t padded, Channels centres, int k, int* owner) {
    for (size_t i = 0; i < padded; ++i) {
        int best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (int c = 0; c < k; ++c) {
            const float dl = bins.l[i] - centres.l[c], da = bins.a[i] - centres.a[c], db = bins.b[i] - centres.b[c];
            const float d = dl * dl + da * da + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        owner[i] = best;
    }
}

#if defined(__x86_64__)

#define PERCEPTUAL_AVX2 __attribute__((target("avx2")))

// min_ps(x, y) is x < y ? x : y and max_ps(x, y) is x > y ? x : y, lane by
// lane: the plain code's selects with the same operand order.
PERCEPTUAL_AVX2 void ReachBlockAvx2(const CandidateJob& job, size_t first, float* reached) {
    constexpr size_t kVectors = kBlock / 8;
    const BinLanes& bins = job.bins;
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 contrast = _mm256_set1_ps(job.mixContrast);
    const __m256 keep = _mm256_set1_ps(1 - kLineSlack);
    __m256 pl[kVectors], pa[kVectors], pb[kVectors], chroma[kVectors], tint[kVectors], best[kVectors];
    __m256 near[kVectors];
    for (size_t v = 0; v < kVectors; ++v) {
        const size_t i = first + 8 * v;
        tint[v] = _mm256_loadu_ps(bins.tint.data() + i);
        pl[v] = _mm256_sub_ps(_mm256_loadu_ps(bins.l.data() + i), _mm256_set1_ps(job.l));
        pa[v] = _mm256_sub_ps(_mm256_loadu_ps(bins.a.data() + i), _mm256_set1_ps(job.a));
        pb[v] = _mm256_sub_ps(_mm256_loadu_ps(bins.b.data() + i), _mm256_set1_ps(job.b));
        chroma[v] = _mm256_add_ps(_mm256_mul_ps(pa[v], pa[v]), _mm256_mul_ps(pb[v], pb[v]));
        const __m256 alone = _mm256_add_ps(_mm256_mul_ps(pl[v], pl[v]),
                                           _mm256_mul_ps(_mm256_loadu_ps(bins.plusTint.data() + i), chroma[v]));
        best[v] = _mm256_min_ps(alone, _mm256_loadu_ps(bins.without.data() + i));
        near[v] = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(pl[v], pl[v]), chroma[v]), keep);
    }
    static_assert(kVectors == 4);
    const __m256 most = _mm256_max_ps(_mm256_max_ps(best[0], best[1]), _mm256_max_ps(best[2], best[3]));
    __m128 worst = _mm_max_ps(_mm256_castps256_ps128(most), _mm256_extractf128_ps(most, 1));
    worst = _mm_max_ps(worst, _mm_movehl_ps(worst, worst));
    worst = _mm_max_ss(worst, _mm_shuffle_ps(worst, worst, 1));
    const __m128 boxLow = _mm_loadu_ps(bins.boxLow.data() + 4 * (first / kBlock));
    const __m128 boxHigh = _mm_loadu_ps(bins.boxHigh.data() + 4 * (first / kBlock));
    const __m128 shrink = _mm_set_ss(1 - 1e-5f);
    for (size_t k = 0; k < job.partnerCount; ++k) {
        const MixPartner& p = job.partners[k];
        // The mix lowers no bin of the block when its box lies clear of the block's by more than the worst best.
        const __m128 gap =
            _mm_max_ps(_mm_max_ps(_mm_sub_ps(boxLow, _mm_load_ps(p.high)), _mm_sub_ps(_mm_load_ps(p.low), boxHigh)),
                       _mm_setzero_ps());
        if (_mm_comigt_ss(_mm_mul_ss(_mm_dp_ps(gap, gap, 0x71), shrink), worst)) continue;
        const __m256 el = _mm256_set1_ps(p.el), ea = _mm256_set1_ps(p.ea), eb = _mm256_set1_ps(p.eb);
        const __m256 span = _mm256_set1_ps(p.span);
        const __m256 lineScale = _mm256_set1_ps(p.lineScale), spanSlack = _mm256_set1_ps(p.spanSlack);
        __m256 dots[kVectors];
        __m256 clear = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        for (size_t v = 0; v < kVectors; ++v) {
            dots[v] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(pl[v], el), _mm256_mul_ps(pa[v], ea)),
                                    _mm256_mul_ps(pb[v], eb));
            const __m256 line = _mm256_sub_ps(_mm256_sub_ps(near[v], spanSlack),
                                              _mm256_mul_ps(_mm256_mul_ps(dots[v], dots[v]), lineScale));
            clear = _mm256_and_ps(clear, _mm256_cmp_ps(line, best[v], _CMP_GT_OQ));
        }
        // The block's bins all past the mix's line: the mix lowers none of them.
        if (_mm256_movemask_ps(clear) == 0xFF) continue;
        for (size_t v = 0; v < kVectors; ++v) {
            const __m256 dot = dots[v];
            const __m256 along = _mm256_div_ps(dot, span);
            const __m256 t = _mm256_min_ps(one, _mm256_max_ps(zero, along));
            const __m256 u = _mm256_sub_ps(one, t);
            const __m256 dl = _mm256_sub_ps(pl[v], _mm256_mul_ps(t, el));
            const __m256 da = _mm256_sub_ps(pa[v], _mm256_mul_ps(t, ea));
            const __m256 db = _mm256_sub_ps(pb[v], _mm256_mul_ps(t, eb));
            const __m256 ta = _mm256_sub_ps(pa[v], ea), tb = _mm256_sub_ps(pb[v], eb);
            const __m256 apart =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
            const __m256 grain = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(contrast, t), u), span);
            const __m256 tinted =
                _mm256_add_ps(_mm256_mul_ps(u, chroma[v]),
                              _mm256_mul_ps(t, _mm256_add_ps(_mm256_mul_ps(ta, ta), _mm256_mul_ps(tb, tb))));
            const __m256 d = _mm256_add_ps(_mm256_add_ps(apart, grain), _mm256_mul_ps(tint[v], tinted));
            best[v] = _mm256_min_ps(d, best[v]);
        }
    }
    for (size_t v = 0; v < kVectors; ++v) _mm256_storeu_ps(reached + first + 8 * v, best[v]);
}

PERCEPTUAL_AVX2 void ReachAloneAvx2(const ReachBins& bins, Colour c, float* out) {
    const __m256 cl = _mm256_set1_ps(c.l), ca = _mm256_set1_ps(c.a), cb = _mm256_set1_ps(c.b);
    const __m256 four = _mm256_set1_ps(kTintCost);
    for (size_t i = 0; i < bins.padded; i += 8) {
        const __m256 pl = _mm256_loadu_ps(bins.l + i), pa = _mm256_loadu_ps(bins.a + i),
                     pb = _mm256_loadu_ps(bins.b + i);
        const __m256 dl = _mm256_sub_ps(pl, cl), da = _mm256_sub_ps(pa, ca), db = _mm256_sub_ps(pb, cb);
        const __m256 ta = _mm256_sub_ps(ca, pa), tb = _mm256_sub_ps(cb, pb);
        const __m256 apart =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
        const __m256 tint = _mm256_mul_ps(_mm256_mul_ps(four, _mm256_loadu_ps(bins.neutrality + i)),
                                          _mm256_add_ps(_mm256_mul_ps(ta, ta), _mm256_mul_ps(tb, tb)));
        _mm256_storeu_ps(out + i, _mm256_add_ps(apart, tint));
    }
}

PERCEPTUAL_AVX2 void ReachMixAvx2(const ReachBins& bins, Colour c, Colour d, float mixContrast, float* out) {
    const float fel = d.l - c.l, fea = d.a - c.a, feb = d.b - c.b;
    const float fspan = fel * fel + fea * fea + feb * feb;
    const bool spread = fspan > 0;
    const __m256 cl = _mm256_set1_ps(c.l), ca = _mm256_set1_ps(c.a), cb = _mm256_set1_ps(c.b);
    const __m256 da2 = _mm256_set1_ps(d.a), db2 = _mm256_set1_ps(d.b);
    const __m256 el = _mm256_set1_ps(fel), ea = _mm256_set1_ps(fea), eb = _mm256_set1_ps(feb);
    const __m256 span = _mm256_set1_ps(fspan), contrast = _mm256_set1_ps(mixContrast);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), four = _mm256_set1_ps(kTintCost);
    for (size_t i = 0; i < bins.padded; i += 8) {
        const __m256 pl = _mm256_loadu_ps(bins.l + i), pa = _mm256_loadu_ps(bins.a + i),
                     pb = _mm256_loadu_ps(bins.b + i);
        const __m256 ql = _mm256_sub_ps(pl, cl), qa = _mm256_sub_ps(pa, ca), qb = _mm256_sub_ps(pb, cb);
        __m256 t = zero;
        if (spread) {
            const __m256 dot =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ql, el), _mm256_mul_ps(qa, ea)), _mm256_mul_ps(qb, eb));
            t = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_div_ps(dot, span)));
        }
        const __m256 u = _mm256_sub_ps(one, t);
        const __m256 dl = _mm256_sub_ps(ql, _mm256_mul_ps(t, el));
        const __m256 da = _mm256_sub_ps(qa, _mm256_mul_ps(t, ea));
        const __m256 db = _mm256_sub_ps(qb, _mm256_mul_ps(t, eb));
        const __m256 tint = _mm256_mul_ps(four, _mm256_loadu_ps(bins.neutrality + i));
        const __m256 xa = _mm256_sub_ps(ca, pa), xb = _mm256_sub_ps(cb, pb);
        const __m256 ya = _mm256_sub_ps(da2, pa), yb = _mm256_sub_ps(db2, pb);
        const __m256 apart =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
        const __m256 grain = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(contrast, t), u), span);
        const __m256 fromC =
            _mm256_mul_ps(u, _mm256_mul_ps(tint, _mm256_add_ps(_mm256_mul_ps(xa, xa), _mm256_mul_ps(xb, xb))));
        const __m256 fromD =
            _mm256_mul_ps(t, _mm256_mul_ps(tint, _mm256_add_ps(_mm256_mul_ps(ya, ya), _mm256_mul_ps(yb, yb))));
        _mm256_storeu_ps(out + i, _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(apart, grain), fromC), fromD));
    }
}

PERCEPTUAL_AVX2 void NearestOfRowsAvx2(const float* const* rows, size_t count, size_t n, float* out) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 nearest = _mm256_set1_ps(std::numeric_limits<float>::max());
        for (size_t r = 0; r < count; ++r) nearest = _mm256_min_ps(_mm256_loadu_ps(rows[r] + i), nearest);
        _mm256_storeu_ps(out + i, nearest);
    }
    for (; i < n; ++i) {
        float nearest = std::numeric_limits<float>::max();
        for (size_t r = 0; r < count; ++r) nearest = rows[r][i] < nearest ? rows[r][i] : nearest;
        out[i] = nearest;
    }
}

// Each lane keeps the first bin of its largest score; the first of the
// lanes' largest is then the first bin of the largest score.
PERCEPTUAL_AVX2 size_t NearerAndFarthestAvx2(Channels bins, size_t padded, const float* centre, float* nearest,
                                             const float* root) {
    const __m256 cl = _mm256_set1_ps(centre[0]), ca = _mm256_set1_ps(centre[1]), cb = _mm256_set1_ps(centre[2]);
    __m256 bestScore = _mm256_set1_ps(-1.0f);
    __m256i best = _mm256_setzero_si256(), at = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i step = _mm256_set1_epi32(8);
    for (size_t i = 0; i < padded; i += 8) {
        const __m256 dl = _mm256_sub_ps(_mm256_loadu_ps(bins.l + i), cl);
        const __m256 da = _mm256_sub_ps(_mm256_loadu_ps(bins.a + i), ca);
        const __m256 db = _mm256_sub_ps(_mm256_loadu_ps(bins.b + i), cb);
        const __m256 d =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
        const __m256 near = _mm256_min_ps(d, _mm256_loadu_ps(nearest + i));
        _mm256_storeu_ps(nearest + i, near);
        const __m256 score = _mm256_mul_ps(near, _mm256_loadu_ps(root + i));
        const __m256 higher = _mm256_cmp_ps(score, bestScore, _CMP_GT_OQ);
        bestScore = _mm256_blendv_ps(bestScore, score, higher);
        best = _mm256_blendv_epi8(best, at, _mm256_castps_si256(higher));
        at = _mm256_add_epi32(at, step);
    }
    alignas(32) float scores[8];
    alignas(32) int32_t bins8[8];
    _mm256_store_ps(scores, bestScore);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bins8), best);
    size_t pick = 0;
    float top = -1;
    for (size_t lane = 0; lane < 8; ++lane) {
        const size_t bin = static_cast<size_t>(bins8[lane]);
        if (scores[lane] > top || (scores[lane] == top && bin < pick)) {
            top = scores[lane];
            pick = bin;
        }
    }
    return pick;
}

PERCEPTUAL_AVX2 void NearestCentresAvx2(Channels bins, size_t padded, Channels centres, int k, int* owner) {
    for (size_t first = 0; first < padded; first += kLanes) {
        const __m256 pl = _mm256_loadu_ps(bins.l + first), pa = _mm256_loadu_ps(bins.a + first),
                     pb = _mm256_loadu_ps(bins.b + first);
        __m256 bestDistance = _mm256_set1_ps(std::numeric_limits<float>::max());
        __m256i best = _mm256_setzero_si256();
        for (int c = 0; c < k; ++c) {
            const __m256 dl = _mm256_sub_ps(pl, _mm256_set1_ps(centres.l[c]));
            const __m256 da = _mm256_sub_ps(pa, _mm256_set1_ps(centres.a[c]));
            const __m256 db = _mm256_sub_ps(pb, _mm256_set1_ps(centres.b[c]));
            const __m256 d =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
            const __m256 nearer = _mm256_cmp_ps(d, bestDistance, _CMP_LT_OQ);
            bestDistance = _mm256_blendv_ps(bestDistance, d, nearer);
            best = _mm256_blendv_epi8(best, _mm256_set1_epi32(c), _mm256_castps_si256(nearer));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(owner + first), best);
    }
}

#endif

}  // namespace perceptual
