// Method E's candidate judging, plain and with AVX2. The lanes are bins: each
// does the plain code's operations in its order (no fused multiply-adds,
// clamps and mins as selects that keep the same operand), so both versions
// give every bin the same float.
#include "convert/palette/PerceptualKernels.h"

#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace perceptual {

void ReachBlockPlain(const CandidateJob& job, size_t first, float* reached) {
    const BinLanes& bins = job.bins;
    float pl[kBlock], pa[kBlock], pb[kBlock], chroma[kBlock], best[kBlock];
    for (size_t j = 0; j < kBlock; ++j) {
        const size_t i = first + j;
        pl[j] = bins.l[i] - job.l;
        pa[j] = bins.a[i] - job.a;
        pb[j] = bins.b[i] - job.b;
        chroma[j] = pa[j] * pa[j] + pb[j] * pb[j];
        const float alone = pl[j] * pl[j] + bins.plusTint[i] * chroma[j];
        best[j] = alone < bins.without[i] ? alone : bins.without[i];
    }
    const float* tint = bins.tint.data() + first;
    for (size_t k = 0; k < job.partnerCount; ++k) {
        const MixPartner& p = job.partners[k];
        for (size_t j = 0; j < kBlock; ++j) {
            const float along = (pl[j] * p.el + pa[j] * p.ea + pb[j] * p.eb) / p.span;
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
    __m256 pl[kVectors], pa[kVectors], pb[kVectors], chroma[kVectors], tint[kVectors], best[kVectors];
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
    }
    for (size_t k = 0; k < job.partnerCount; ++k) {
        const MixPartner& p = job.partners[k];
        const __m256 el = _mm256_set1_ps(p.el), ea = _mm256_set1_ps(p.ea), eb = _mm256_set1_ps(p.eb);
        const __m256 span = _mm256_set1_ps(p.span);
        for (size_t v = 0; v < kVectors; ++v) {
            const __m256 dot = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(pl[v], el), _mm256_mul_ps(pa[v], ea)),
                                             _mm256_mul_ps(pb[v], eb));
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
