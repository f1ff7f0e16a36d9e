// The pairs' walk with AVX2: eight pairs in the lanes, each step of the walk
// the same float operations in the same order as the plain walk's, so every
// lane gives the plain walk's cost and luminances to the bit.
#include <immintrin.h>

#include <array>
#include <cmath>
#include <limits>

#include "convert/yjk/YjkDitherKernels.h"

#define YJK_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kRootSteps = 4096;

// Cube roots of 0..1 at linear steps, the table the one-colour OKLab
// conversion interpolates in between 1/256 and 1; the lanes read the same
// entries and blend them the same way.
const std::array<float, kRootSteps + 2>& RootTable() {
    static const std::array<float, kRootSteps + 2> table = [] {
        std::array<float, kRootSteps + 2> t{};
        for (int i = 0; i <= kRootSteps + 1; ++i)
            t[i] = static_cast<float>(std::cbrt(static_cast<double>(i) / kRootSteps));
        return t;
    }();
    return table;
}

struct Rgb8 {
    __m256 r, g, b;
};
struct Lab8 {
    __m256 l, a, b;
};

YJK_AVX2 inline __m256 Mul(__m256 p, __m256 q) { return _mm256_mul_ps(p, q); }
YJK_AVX2 inline __m256 Add(__m256 p, __m256 q) { return _mm256_add_ps(p, q); }
YJK_AVX2 inline __m256 Sub(__m256 p, __m256 q) { return _mm256_sub_ps(p, q); }
YJK_AVX2 inline __m256 Set(float v) { return _mm256_set1_ps(v); }

// The interpolated root of lanes within 1/256..1.
YJK_AVX2 inline __m256 TableRoot(__m256 v, const float* table) {
    const __m256 at = Mul(v, Set(static_cast<float>(kRootSteps)));
    const __m256i i = _mm256_cvttps_epi32(at);
    const __m256 f = Sub(at, _mm256_cvtepi32_ps(i));
    const __m256 t0 = _mm256_i32gather_ps(table, i, 4);
    const __m256 t1 = _mm256_i32gather_ps(table + 1, i, 4);
    return Add(t0, Mul(Sub(t1, t0), f));
}

// Lanes of v within 1/256..1, where the table gives the root.
YJK_AVX2 inline __m256 InTable(__m256 v) {
    return _mm256_and_ps(_mm256_cmp_ps(v, Set(1.0f / 256), _CMP_GE_OQ), _mm256_cmp_ps(v, Set(1.0f), _CMP_LT_OQ));
}

// OKLab of eight linear colours; a lane whose cone responses leave the table
// (darkest colours, or a response of 1) is done by the one-colour conversion.
YJK_AVX2 Lab8 OkLab8(const Rgb8& c, const float* table) {
    const __m256 zero = _mm256_setzero_ps();
    // MAXPS keeps its second operand unless the first is greater: a negative channel counts as 0.
    const __m256 r = _mm256_max_ps(zero, c.r), g = _mm256_max_ps(zero, c.g), b = _mm256_max_ps(zero, c.b);
    const __m256 vl = Add(Add(Mul(Set(0.4122214708f), r), Mul(Set(0.5363325363f), g)), Mul(Set(0.0514459929f), b));
    const __m256 vm = Add(Add(Mul(Set(0.2119034982f), r), Mul(Set(0.6806995451f), g)), Mul(Set(0.1073969566f), b));
    const __m256 vs = Add(Add(Mul(Set(0.0883024619f), r), Mul(Set(0.2817188376f), g)), Mul(Set(0.6299787005f), b));
    const __m256 inL = InTable(vl), inM = InTable(vm), inS = InTable(vs);
    const __m256 in = _mm256_and_ps(_mm256_and_ps(inL, inM), inS);
    // Lanes outside look up a harmless entry; their results are replaced below.
    const __m256 half = Set(0.5f);
    const __m256 l = TableRoot(_mm256_blendv_ps(half, vl, inL), table);
    const __m256 m = TableRoot(_mm256_blendv_ps(half, vm, inM), table);
    const __m256 s = TableRoot(_mm256_blendv_ps(half, vs, inS), table);
    Lab8 out = {Sub(Add(Mul(Set(0.2104542553f), l), Mul(Set(0.7936177850f), m)), Mul(Set(0.0040720468f), s)),
                Add(Sub(Mul(Set(1.9779984951f), l), Mul(Set(2.4285922050f), m)), Mul(Set(0.4505937099f), s)),
                Sub(Add(Mul(Set(0.0259040371f), l), Mul(Set(0.7827717662f), m)), Mul(Set(0.8086757660f), s))};
    const int outside = ~_mm256_movemask_ps(in) & 0xFF;
    if (outside != 0) {
        alignas(32) float cr[8], cg[8], cb[8], ol[8], oa[8], ob[8];
        _mm256_store_ps(cr, c.r);
        _mm256_store_ps(cg, c.g);
        _mm256_store_ps(cb, c.b);
        _mm256_store_ps(ol, out.l);
        _mm256_store_ps(oa, out.a);
        _mm256_store_ps(ob, out.b);
        for (int i = 0; i < 8; ++i) {
            if ((outside >> i & 1) == 0) continue;
            const OkLab one = OkLabOf({cr[i], cg[i], cb[i]});
            ol[i] = one.l;
            oa[i] = one.a;
            ob[i] = one.b;
        }
        out = {_mm256_load_ps(ol), _mm256_load_ps(oa), _mm256_load_ps(ob)};
    }
    return out;
}

// Eight rows of eight turned into eight columns.
YJK_AVX2 inline void Transpose8(__m256 (&r)[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 s0 = _mm256_shuffle_ps(t0, t2, 0x44), s1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 s2 = _mm256_shuffle_ps(t1, t3, 0x44), s3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 s4 = _mm256_shuffle_ps(t4, t6, 0x44), s5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 s6 = _mm256_shuffle_ps(t5, t7, 0x44), s7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
    r[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
    r[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
    r[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
    r[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
    r[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
    r[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
    r[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

// The channels a walk reads at a level: OKLab, then linear light.
constexpr int kChannels = 6;

// The pairs' colours at the levels tried: channel, level, pair.
using Turned = float[kChannels][32][8];
YJK_AVX2 inline __m256 Load(const Turned& colour, int c, int at) { return _mm256_load_ps(colour[c][at]); }

}  // namespace

YJK_AVX2 void WalkYjkPairsAvx2(const YjkDitherGroup& g, const YjkPairLanes& lanes, YjkPairResults& out) {
    const float* table = RootTable().data();
    // The pairs' colours at every level any pixel tries, turned so that a
    // level's eight pairs lie together: loads and shuffles, no gathers.
    const int span = g.spanLast - g.spanFirst + 1;
    alignas(32) Turned colour;
    for (int first = 0; first < span; first += 8) {
        for (int c = 0; c < kChannels; ++c) {
            __m256 rows[8];
            for (int i = 0; i < 8; ++i)
                rows[i] = _mm256_loadu_ps(g.slices + lanes.slice[i] + c * 32 + g.spanFirst + first);
            Transpose8(rows);
            for (int u = 0; u < 8; ++u) _mm256_store_ps(colour[c][first + u], rows[u]);
        }
    }
    alignas(32) int tie[8];
    for (int i = 0; i < 8; ++i) tie[i] = lanes.tieWins[i] ? -1 : 0;
    const __m256 tieWins = _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(tie)));
    const __m256 bestCost = Set(lanes.bestCost);
    const __m256 zero = _mm256_setzero_ps(), one = Set(1.0f);
    Rgb8 carried[4];
    for (int s = 0; s < 4; ++s) carried[s] = {Set(g.start[s].r), Set(g.start[s].g), Set(g.start[s].b)};
    __m256 cost = zero;
    for (int s = 0; s < 4; ++s) {
        const __m256 alive = _mm256_or_ps(_mm256_cmp_ps(cost, bestCost, _CMP_LT_OQ),
                                          _mm256_and_ps(_mm256_cmp_ps(cost, bestCost, _CMP_EQ_OQ), tieWins));
        if (_mm256_movemask_ps(alive) == 0) break;
        // Kept within what a screen can show; MINPS and MAXPS keep the second operand on equals.
        const Rgb8 target = {_mm256_min_ps(one, _mm256_max_ps(zero, Add(carried[s].r, zero))),
                             _mm256_min_ps(one, _mm256_max_ps(zero, Add(carried[s].g, zero))),
                             _mm256_min_ps(one, _mm256_max_ps(zero, Add(carried[s].b, zero)))};
        const Lab8 want = s == 0 ? Lab8{Set(g.want0.l), Set(g.want0.a), Set(g.want0.b)} : OkLab8(target, table);
        // The luminance level nearest the target in OKLab, the first among equals.
        __m256 bestDistance = Set(std::numeric_limits<float>::max());
        __m256i luma = _mm256_set1_epi32(g.lumaCentre[s]);
        __m256 got[kChannels] = {zero, zero, zero, zero, zero, zero};
        for (int u = g.lumaFirst[s]; u <= g.lumaLast[s]; ++u) {
            const int at = u - g.spanFirst;
            const __m256 dl = Sub(want.l, Load(colour, 0, at)), da = Sub(want.a, Load(colour, 1, at)),
                         db = Sub(want.b, Load(colour, 2, at));
            const __m256 d = Add(Add(Mul(dl, dl), Mul(da, da)), Mul(db, db));
            const __m256 nearer = _mm256_cmp_ps(d, bestDistance, _CMP_LT_OQ);
            bestDistance = _mm256_blendv_ps(bestDistance, d, nearer);
            luma = _mm256_castps_si256(
                _mm256_blendv_ps(_mm256_castsi256_ps(luma), _mm256_castsi256_ps(_mm256_set1_epi32(u)), nearer));
            for (int c = 0; c < kChannels; ++c) got[c] = _mm256_blendv_ps(got[c], Load(colour, c, at), nearer);
        }
        const __m256 none = _mm256_cmp_ps(bestDistance, Set(std::numeric_limits<float>::max()), _CMP_NLT_UQ);
        if (_mm256_movemask_ps(none) != 0) {
            // No distance below the largest float: the centre stands, as in the plain walk.
            for (int c = 0; c < kChannels; ++c)
                got[c] = _mm256_blendv_ps(got[c], Load(colour, c, g.lumaCentre[s] - g.spanFirst), none);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.luma[s]), luma);
        const __m256 dl = Sub(want.l, got[0]), da = Sub(want.a, got[1]), db = Sub(want.b, got[2]);
        cost = Add(cost, Add(Mul(dl, dl), Mul(Set(kYjkChromaWeight), Add(Mul(da, da), Mul(db, db)))));
        const Rgb8 error = {Sub(target.r, got[3]), Sub(target.g, got[4]), Sub(target.b, got[5])};
        const __m256 l = Add(Add(Mul(Set(0.2126f), error.r), Mul(Set(0.7152f), error.g)), Mul(Set(0.0722f), error.b));
        const __m256 lumaShare = Mul(l, Set(kYjkLumaShare)), chromaShare = Set(kYjkChromaShare);
        const Rgb8 passed = {Add(lumaShare, Mul(Sub(error.r, l), chromaShare)),
                             Add(lumaShare, Mul(Sub(error.g, l), chromaShare)),
                             Add(lumaShare, Mul(Sub(error.b, l), chromaShare))};
        for (int t = 0; t < g.tapCount; ++t) {
            if (s + g.tapDx[t] >= 4) continue;
            Rgb8& to = carried[s + g.tapDx[t]];
            const __m256 w = Set(g.tapWeight[t]);
            to = {Add(to.r, Mul(passed.r, w)), Add(to.g, Mul(passed.g, w)), Add(to.b, Mul(passed.b, w))};
        }
    }
    _mm256_storeu_ps(out.cost, cost);
}
