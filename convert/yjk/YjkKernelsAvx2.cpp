// Box bounds and leaf evaluation with AVX2: the bounds run sixteen
// luminances at once in 16-bit lanes, the leaf runs eight candidates at once
// through the same bracketing luminance search, lane by lane exact.
#include <immintrin.h>

#include "convert/yjk/YjkKernels.h"

#define YJK_AVX2 __attribute__((target("avx2")))

namespace {

// Sixteen range bytes widened to 16-bit lanes.
YJK_AVX2 inline __m256i Load16(const uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(at)));
}

}  // namespace

namespace {

// Weighted error of a colour against the box's ranges at 16 luminances.
YJK_AVX2 inline __m256i RangeError(const YjkBoxRanges& box, int i, __m256i red, __m256i green, __m256i blue) {
    // Distance of the colour from each range; the other side saturates to 0.
    const __m256i dr =
        _mm256_max_epu16(_mm256_subs_epu16(Load16(box.lo[0] + i), red), _mm256_subs_epu16(red, Load16(box.hi[0] + i)));
    const __m256i dg = _mm256_max_epu16(_mm256_subs_epu16(Load16(box.lo[1] + i), green),
                                        _mm256_subs_epu16(green, Load16(box.hi[1] + i)));
    const __m256i db = _mm256_max_epu16(_mm256_subs_epu16(Load16(box.lo[2] + i), blue),
                                        _mm256_subs_epu16(blue, Load16(box.hi[2] + i)));
    // Squares of distances up to 248 fit 16 bits; the weighted sum
    // saturates at 65535, which keeps it a lower bound.
    const __m256i sr = _mm256_mullo_epi16(dr, dr);
    const __m256i sg = _mm256_mullo_epi16(dg, dg);
    const __m256i sb = _mm256_mullo_epi16(db, db);
    const __m256i sg2 = _mm256_adds_epu16(sg, sg);
    __m256i e = _mm256_adds_epu16(_mm256_adds_epu16(sr, sr), sr);
    e = _mm256_adds_epu16(e, _mm256_adds_epu16(sg2, sg2));
    return _mm256_adds_epu16(e, _mm256_adds_epu16(sb, sb));
}

YJK_AVX2 inline int MinOf16(__m256i v) {
    const __m128i m = _mm_min_epu16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return _mm_cvtsi128_si32(_mm_minpos_epu16(m)) & 0xFFFF;
}

}  // namespace

namespace {

// A pixel's colour broadcast to sixteen 16-bit lanes, channel by channel.
struct Broadcast {
    __m256i red, green, blue;
};

// Least weighted error of a colour over the box.
YJK_AVX2 inline int BoundPixel(const YjkBoxRanges& box, const Broadcast& c) {
    __m256i best = RangeError(box, 0, c.red, c.green, c.blue);
    if (box.entries == 32) best = _mm256_min_epu16(best, RangeError(box, 16, c.red, c.green, c.blue));
    return MinOf16(best);
}

YJK_AVX2 inline long long BoundBox(const YjkGroup& g, const YjkBoxRanges& box, const Broadcast colour[4],
                                   long long limit) {
    long long sum = 0;
    for (int pair = 0; pair < 2; ++pair) {
        // The pair's least total is at least the first pixel's own part.
        const int a = g.order[2 * pair], b = g.order[2 * pair + 1];
        const int boundA = BoundPixel(box, colour[a]);
        const long long first = sum + static_cast<long long>(boundA) * g.weight[a];
        if (first > limit) return first;
        sum += YjkPairBound(g, pair, boundA, BoundPixel(box, colour[b]));
        if (sum > limit) return sum;
    }
    return sum;
}

}  // namespace

YJK_AVX2 void BoundYjkBoxesAvx2(const YjkGroup& g, const YjkBoxRanges* boxes, const int* index, int count,
                                long long limit, long long* bounds) {
    Broadcast colour[4];
    for (int px = 0; px < 4; ++px) {
        colour[px].red = _mm256_set1_epi16(static_cast<short>(g.colour[px][0]));
        colour[px].green = _mm256_set1_epi16(static_cast<short>(g.colour[px][1]));
        colour[px].blue = _mm256_set1_epi16(static_cast<short>(g.colour[px][2]));
    }
    for (int i = 0; i < count; ++i) bounds[i] = BoundBox(g, boxes[index[i]], colour, limit);
}

YJK_AVX2 long long BoundYjkBoxAvx2(const YjkGroup& g, const YjkBoxRanges& box, long long limit) {
    const int index = 0;
    long long bound;
    BoundYjkBoxesAvx2(g, &box, &index, 1, limit, &bound);
    return bound;
}

namespace {

// ---- Leaf evaluation, 8 candidates per vector -----------------------------

struct Pairs {
    __m256i j, k, blueBase;  // J, K and 2 - 2J - K of each lane
};

YJK_AVX2 inline __m256i Level32(__m256i v) {
    return _mm256_slli_epi32(_mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(31)), 3);
}

// Entry colour of luminance y (already masked) for each lane's pair.
YJK_AVX2 inline void EntryColour(__m256i y, const Pairs& p, __m256i colour[3]) {
    colour[0] = Level32(_mm256_add_epi32(y, p.j));
    colour[1] = Level32(_mm256_add_epi32(y, p.k));
    const __m256i y5 = _mm256_add_epi32(_mm256_slli_epi32(y, 2), y);
    colour[2] = Level32(_mm256_srai_epi32(_mm256_add_epi32(y5, p.blueBase), 2));
}

// Weighted error of entry t against each lane's target.
YJK_AVX2 inline __m256i ErrorAt(__m256i t, __m256i mask, const Pairs& p, const __m256i target[3]) {
    __m256i colour[3];
    EntryColour(_mm256_and_si256(t, mask), p, colour);
    const __m256i dr = _mm256_sub_epi32(target[0], colour[0]);
    const __m256i dg = _mm256_sub_epi32(target[1], colour[1]);
    const __m256i db = _mm256_sub_epi32(target[2], colour[2]);
    const __m256i sr = _mm256_mullo_epi32(dr, dr);
    const __m256i sg = _mm256_mullo_epi32(dg, dg);
    const __m256i sb = _mm256_mullo_epi32(db, db);
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_add_epi32(sr, _mm256_slli_epi32(sr, 1)), _mm256_slli_epi32(sg, 2)),
                            _mm256_slli_epi32(sb, 1));
}

// Where mask is set, b; else a.
YJK_AVX2 inline __m256i Pick(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(a, b, mask); }

// The bracketing luminance search in every lane; gives the entry and its error.
YJK_AVX2 inline void SearchLuminance8(__m256i mask, const Pairs& p, const __m256i target[3], __m256i& entry,
                                      __m256i& error) {
    __m256i lo = _mm256_setzero_si256(), mid = _mm256_set1_epi32(16), hi = _mm256_set1_epi32(31);
    __m256i eLo = ErrorAt(lo, mask, p, target);
    __m256i eMid = ErrorAt(mid, mask, p, target);
    __m256i eHi = ErrorAt(hi, mask, p, target);
    for (int step = 0; step < 4; ++step) {
        const __m256i loBelowMid = _mm256_cmpgt_epi32(eMid, eLo);
        const __m256i toLow = _mm256_and_si256(loBelowMid, _mm256_cmpgt_epi32(eHi, eLo));
        const __m256i narrow = _mm256_andnot_si256(loBelowMid, _mm256_cmpgt_epi32(eHi, eMid));
        const __m256i toHigh = _mm256_xor_si256(_mm256_or_si256(toLow, narrow), _mm256_set1_epi32(-1));
        const __m256i loMid = _mm256_srli_epi32(_mm256_add_epi32(lo, mid), 1);
        const __m256i midHi = _mm256_srli_epi32(_mm256_add_epi32(mid, hi), 1);

        // The one new entry of the low and high rules, the new low of the narrowing rule.
        const __m256i probe = Pick(toHigh, loMid, midHi);
        const __m256i eProbe = ErrorAt(probe, mask, p, target);
        __m256i eNarrowHi = eHi;
        if (!_mm256_testz_si256(narrow, narrow)) eNarrowHi = ErrorAt(midHi, mask, p, target);

        const __m256i newLo = Pick(toHigh, Pick(narrow, lo, loMid), mid);
        const __m256i newHi = Pick(toLow, Pick(narrow, hi, midHi), mid);
        const __m256i newMid = Pick(narrow, probe, mid);
        const __m256i newELo = Pick(toHigh, Pick(narrow, eLo, eProbe), eMid);
        const __m256i newEHi = Pick(toLow, Pick(narrow, eHi, eNarrowHi), eMid);
        const __m256i newEMid = Pick(narrow, eProbe, eMid);
        lo = newLo;
        hi = newHi;
        mid = newMid;
        eLo = newELo;
        eHi = newEHi;
        eMid = newEMid;
    }
    const __m256i loBelowMid = _mm256_cmpgt_epi32(eMid, eLo);
    const __m256i loWins = _mm256_cmpgt_epi32(eHi, eLo);
    const __m256i midWins = _mm256_cmpgt_epi32(eHi, eMid);
    entry = Pick(loBelowMid, Pick(midWins, hi, mid), Pick(loWins, hi, lo));
    error = Pick(loBelowMid, Pick(midWins, eHi, eMid), Pick(loWins, eHi, eLo));
}

// x / 256 rounded toward zero.
YJK_AVX2 inline __m256i DivideBy256(__m256i x) {
    return _mm256_srai_epi32(_mm256_add_epi32(x, _mm256_and_si256(_mm256_srai_epi32(x, 31), _mm256_set1_epi32(255))),
                             8);
}

// Runs eight candidates.
YJK_AVX2 void EvaluateEight(const YjkGroup& g, const int* j, const int* k, const int* n, YjkBest& best) {
    Pairs p;
    p.j = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(j));
    p.k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k));
    p.blueBase = _mm256_sub_epi32(_mm256_set1_epi32(2), _mm256_add_epi32(_mm256_slli_epi32(p.j, 1), p.k));
    const __m256i mask = _mm256_set1_epi32(g.mask);
    __m256i total = _mm256_setzero_si256();
    __m256i luma[4];
    __m256i carried[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int s = 0; s < 4; ++s) {
        const int px = g.order[s];
        __m256i target[3];
        for (int c = 0; c < 3; ++c) target[c] = _mm256_set1_epi32(g.colour[px][c]);
        if ((s & 1) && g.carry) {
            const __m256i share = _mm256_set1_epi32(g.share[px]);
            for (int c = 0; c < 3; ++c) {
                const __m256i shifted = _mm256_add_epi32(target[c], DivideBy256(_mm256_mullo_epi32(carried[c], share)));
                target[c] = _mm256_min_epi32(_mm256_max_epi32(shifted, _mm256_setzero_si256()), _mm256_set1_epi32(248));
            }
        }
        __m256i entry, error;
        SearchLuminance8(mask, p, target, entry, error);
        luma[px] = _mm256_and_si256(entry, mask);
        total = _mm256_add_epi32(total, _mm256_mullo_epi32(error, _mm256_set1_epi32(g.weight[px])));
        // Totals only grow: once every lane is past the best, none can win.
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(total, _mm256_set1_epi32(best.total))) == -1) return;
        if (!(s & 1) && g.carry) {
            __m256i colour[3];
            EntryColour(luma[px], p, colour);
            for (int c = 0; c < 3; ++c) carried[c] = _mm256_sub_epi32(_mm256_set1_epi32(g.colour[px][c]), colour[c]);
        }
    }
    alignas(32) int totals[8];
    alignas(32) int lumas[4][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(totals), total);
    for (int px = 0; px < 4; ++px) _mm256_store_si256(reinterpret_cast<__m256i*>(lumas[px]), luma[px]);
    for (int lane = 0; lane < 8; ++lane) {
        if (totals[lane] < best.total || (totals[lane] == best.total && n[lane] < best.n)) {
            best.total = totals[lane];
            best.n = n[lane];
            for (int px = 0; px < 4; ++px) best.luma[px] = lumas[px][lane];
        }
    }
}

}  // namespace

YJK_AVX2 void EvaluateYjkCandidatesAvx2(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best) {
    for (int i = 0; i < batch.count; i += 8) EvaluateEight(g, batch.j + i, batch.k + i, batch.n + i, best);
}
