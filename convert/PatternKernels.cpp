// The block search's kernels, plain and with AVX2. The vector versions run
// eight candidates in eight lanes, each lane doing exactly the plain code's
// operations in its order (no fused multiply-adds, sums pixel by pixel), so
// that their costs and bounds are the same floats.
#include "convert/PatternKernels.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pattern {

void CandidateTable::Add(int first, int second, const InkTable& inks) {
    const float la = inks.l[first], aa0 = inks.a[first], ba = inks.b[first];
    const float ddl = inks.l[second] - la, dda = inks.a[second] - aa0, ddb = inks.b[second] - ba;
    const float s2 = ddl * ddl + dda * dda + ddb * ddb;
    a.push_back(first);
    b.push_back(second);
    offset.push_back(la * ddl + aa0 * dda + ba * ddb);
    span2.push_back(s2);
    inverse.push_back(s2 > 0 ? 1.0f / s2 : 0.0f);
    al.push_back(la);
    aa.push_back(aa0);
    ab.push_back(ba);
    dl.push_back(ddl);
    da.push_back(dda);
    db.push_back(ddb);
    a2.push_back(la * la + aa0 * aa0 + ba * ba);
    count = static_cast<int>(a.size());
}

void CandidateTable::Pad() {
    for (auto* v : {&a, &b}) v->resize((v->size() + kLanes - 1) / kLanes * kLanes, (*v)[0]);
    for (auto* v : {&offset, &span2, &inverse, &al, &aa, &ab, &dl, &da, &db, &a2})
        v->resize((v->size() + kLanes - 1) / kLanes * kLanes, (*v)[0]);
}

namespace {

void FillColumnsPlain(const InkTable& inks, const OkLab* labs, int n, BlockColumns& columns) {
    for (int i = 0; i < kMaxBlock; ++i) {
        for (int k = 0; k < kColours; ++k) {
            if (i < n) {
                const OkLab& p = labs[i];
                const float dl = p.l - inks.l[k], da = p.a - inks.a[k], db = p.b - inks.b[k];
                columns.distance[i][k] = dl * dl + da * da + db * db;
                columns.dot[i][k] = p.l * inks.l[k] + p.a * inks.a[k] + p.b * inks.b[k];
            } else {
                columns.distance[i][k] = 0;
                columns.dot[i][k] = 0;
            }
        }
    }
}

// The bound of candidate j: n times the squared distance of the mean from
// the path a..b. The squared distance is convex, so this never exceeds the
// sum of the pixels' own.
inline float BoundOf(const CandidateTable& t, size_t j, const OkLab& mean, float mean2, float n) {
    const float toA = mean2 - 2 * (mean.l * t.al[j] + mean.a * t.aa[j] + mean.b * t.ab[j]) + t.a2[j];
    const float along = mean.l * t.dl[j] + mean.a * t.da[j] + mean.b * t.db[j] - t.offset[j];
    float s = along * t.inverse[j];
    s = s < 0 ? 0 : s;
    s = s > 1 ? 1 : s;
    const float off = toA - 2 * s * along + s * s * t.span2[j];
    return n * (off < 0 ? 0 : off);
}

inline float Mean2(const OkLab& mean) { return mean.l * mean.l + mean.a * mean.a + mean.b * mean.b; }

int PassingCandidatesPlain(const CandidateTable& table, const OkLab& mean, int n, float margin, float limit, int skip,
                           float* bounds, int32_t* list) {
    const float mean2 = Mean2(mean);
    int listed = 0;
    for (int j = 0; j < table.count; ++j) {
        bounds[j] = BoundOf(table, static_cast<size_t>(j), mean, mean2, static_cast<float>(n));
        if (j != skip && bounds[j] * margin <= limit) list[listed++] = j;
    }
    return listed;
}

void MixCostsPlain(const CandidateTable& table, const BlockColumns& columns, int n, const int32_t* list, int count,
                   float* costs) {
    for (int c = 0; c < count; ++c) {
        const size_t j = static_cast<size_t>(list[c]);
        const int a = table.a[j], b = table.b[j];
        float cost = 0;
        for (int i = 0; i < n; ++i) {
            cost += MixCost(columns.distance[i][a], columns.dot[i][a], columns.dot[i][b], table.offset[j],
                            table.inverse[j], table.span2[j]);
        }
        costs[c] = cost;
    }
}

void NearestCostsPlain(const CandidateTable& table, const BlockColumns& columns, float* costs) {
    for (int j = 0; j < table.count; ++j) {
        const int a = table.a[static_cast<size_t>(j)], b = table.b[static_cast<size_t>(j)];
        float cost = 0;
        for (int i = 0; i < kMaxBlock; ++i) cost += std::min(columns.distance[i][a], columns.distance[i][b]);
        costs[j] = cost;
    }
}

int LeastCostPlain(const float* costs, int count) {
    int least = count > 0 ? 0 : -1;
    for (int c = 1; c < count; ++c) {
        if (costs[c] < costs[least]) least = c;
    }
    return least;
}

}  // namespace

const PatternKernels& PlainPatternKernels() {
    static constexpr PatternKernels kernels{FillColumnsPlain, PassingCandidatesPlain, MixCostsPlain, NearestCostsPlain,
                                            LeastCostPlain};
    return kernels;
}

#if defined(__x86_64__)

#define PATTERN_AVX2 __attribute__((target("avx2,popcnt")))

namespace {

// For each set of passing lanes (bit k for lane k), the lanes in order, then zeros.
constexpr std::array<std::array<uint8_t, 8>, 256> kPacking = [] {
    std::array<std::array<uint8_t, 8>, 256> packing{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        int to = 0;
        for (uint8_t lane = 0; lane < 8; ++lane) {
            if (mask >> lane & 1) packing[mask][static_cast<size_t>(to++)] = lane;
        }
    }
    return packing;
}();

// The entry of each lane's colour number (0..15) in a row of 16 floats.
struct Row16 {
    __m256 low, high;
};

PATTERN_AVX2 inline __m256 Load(const std::vector<float>& v, int at) { return _mm256_loadu_ps(v.data() + at); }

PATTERN_AVX2 inline Row16 LoadRow(const float* row) { return {_mm256_load_ps(row), _mm256_load_ps(row + 8)}; }

// Colour numbers 8..15 have bit 3 set: moved to the sign bit it picks the high half.
PATTERN_AVX2 inline __m256 HighHalf(__m256i colour) { return _mm256_castsi256_ps(_mm256_slli_epi32(colour, 28)); }

PATTERN_AVX2 inline __m256 Pick(const Row16& row, __m256i colour, __m256 high) {
    return _mm256_blendv_ps(_mm256_permutevar8x32_ps(row.low, colour), _mm256_permutevar8x32_ps(row.high, colour),
                            high);
}

// t < 0 ? 0 : t, then t > 1 ? 1 : t, lane by lane as the plain code does it
// (max and min give their second operand unless the first is strictly beyond it).
PATTERN_AVX2 inline __m256 ClampShare(__m256 t, __m256 zero, __m256 one) {
    return _mm256_min_ps(one, _mm256_max_ps(zero, t));
}

PATTERN_AVX2 void FillColumnsAvx2(const InkTable& inks, const OkLab* labs, int n, BlockColumns& columns) {
    const __m256 zero = _mm256_setzero_ps();
    for (int i = 0; i < kMaxBlock; ++i) {
        for (int half = 0; half < kColours; half += 8) {
            if (i >= n) {
                _mm256_store_ps(columns.distance[i] + half, zero);
                _mm256_store_ps(columns.dot[i] + half, zero);
                continue;
            }
            const __m256 pl = _mm256_set1_ps(labs[i].l), pa = _mm256_set1_ps(labs[i].a), pb = _mm256_set1_ps(labs[i].b);
            const __m256 kl = _mm256_load_ps(inks.l + half), ka = _mm256_load_ps(inks.a + half),
                         kb = _mm256_load_ps(inks.b + half);
            const __m256 dl = _mm256_sub_ps(pl, kl), da = _mm256_sub_ps(pa, ka), db = _mm256_sub_ps(pb, kb);
            const __m256 distance =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dl, dl), _mm256_mul_ps(da, da)), _mm256_mul_ps(db, db));
            const __m256 dot =
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(pl, kl), _mm256_mul_ps(pa, ka)), _mm256_mul_ps(pb, kb));
            _mm256_store_ps(columns.distance[i] + half, distance);
            _mm256_store_ps(columns.dot[i] + half, dot);
        }
    }
}

PATTERN_AVX2 int PassingCandidatesAvx2(const CandidateTable& table, const OkLab& mean, int n, float margin, float limit,
                                       int skip, float* bounds, int32_t* list) {
    const __m256 ml = _mm256_set1_ps(mean.l), ma = _mm256_set1_ps(mean.a), mb = _mm256_set1_ps(mean.b);
    const __m256 mean2 = _mm256_set1_ps(Mean2(mean));
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 count = _mm256_set1_ps(static_cast<float>(n));
    const __m256 marginV = _mm256_set1_ps(margin), limitV = _mm256_set1_ps(limit);
    int listed = 0;
    for (int j = 0; j < table.count; j += kLanes) {
        const __m256 dotA =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ml, Load(table.al, j)), _mm256_mul_ps(ma, Load(table.aa, j))),
                          _mm256_mul_ps(mb, Load(table.ab, j)));
        const __m256 toA = _mm256_add_ps(_mm256_sub_ps(mean2, _mm256_mul_ps(two, dotA)), Load(table.a2, j));
        const __m256 along = _mm256_sub_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ml, Load(table.dl, j)), _mm256_mul_ps(ma, Load(table.da, j))),
                          _mm256_mul_ps(mb, Load(table.db, j))),
            Load(table.offset, j));
        const __m256 t = ClampShare(_mm256_mul_ps(along, Load(table.inverse, j)), zero, one);
        const __m256 off = _mm256_add_ps(_mm256_sub_ps(toA, _mm256_mul_ps(_mm256_mul_ps(two, t), along)),
                                         _mm256_mul_ps(_mm256_mul_ps(t, t), Load(table.span2, j)));
        const __m256 bound = _mm256_mul_ps(count, _mm256_max_ps(zero, off));
        _mm256_storeu_ps(bounds + j, bound);
        unsigned passing =
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(_mm256_mul_ps(bound, marginV), limitV, _CMP_LE_OQ)));
        // Lanes past the last candidate and the skipped one are not listed.
        const int real = std::min(kLanes, table.count - j);
        passing &= (1u << real) - 1;
        if (skip >= j && skip < j + kLanes) passing &= ~(1u << (skip - j));
        // The passing lanes' candidate numbers moved to the front, stored whole.
        const __m256i lanes =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking[passing].data())));
        const __m256i numbers = _mm256_add_epi32(_mm256_set1_epi32(j), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(list + listed), _mm256_permutevar8x32_epi32(numbers, lanes));
        listed += __builtin_popcount(passing);
    }
    return listed;
}

PATTERN_AVX2 void MixCostsAvx2(const CandidateTable& table, const BlockColumns& columns, int n, const int32_t* list,
                               int count, float* costs) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 grain = _mm256_set1_ps(kGrain);
    for (int c = 0; c < count; c += kLanes) {
        __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(list + c));
        // Lanes past the list judge its first candidate again; their costs are not read.
        const int real = std::min(kLanes, count - c);
        if (real < kLanes) {
            const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
            const __m256i past = _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(real - 1));
            index = _mm256_blendv_epi8(index, _mm256_set1_epi32(list[0]), past);
        }
        const __m256i a = _mm256_i32gather_epi32(table.a.data(), index, 4);
        const __m256i b = _mm256_i32gather_epi32(table.b.data(), index, 4);
        const __m256 offset = _mm256_i32gather_ps(table.offset.data(), index, 4);
        const __m256 inverse = _mm256_i32gather_ps(table.inverse.data(), index, 4);
        const __m256 span2 = _mm256_i32gather_ps(table.span2.data(), index, 4);
        const __m256 highA = HighHalf(a), highB = HighHalf(b);
        __m256 cost = zero;
        for (int i = 0; i < n; ++i) {
            const Row16 distance = LoadRow(columns.distance[i]), dot = LoadRow(columns.dot[i]);
            const __m256 toA = Pick(distance, a, highA);
            const __m256 along = _mm256_sub_ps(_mm256_sub_ps(Pick(dot, b, highB), Pick(dot, a, highA)), offset);
            const __m256 t = ClampShare(_mm256_mul_ps(along, inverse), zero, one);
            __m256 off = _mm256_add_ps(_mm256_sub_ps(toA, _mm256_mul_ps(_mm256_mul_ps(two, t), along)),
                                       _mm256_mul_ps(_mm256_mul_ps(t, t), span2));
            off = _mm256_max_ps(zero, off);
            const __m256 mix = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(grain, t), _mm256_sub_ps(one, t)), span2);
            cost = _mm256_add_ps(cost, _mm256_add_ps(off, mix));
        }
        _mm256_storeu_ps(costs + c, cost);
    }
}

PATTERN_AVX2 void NearestCostsAvx2(const CandidateTable& table, const BlockColumns& columns, float* costs) {
    for (int j = 0; j < table.count; j += kLanes) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.a.data() + j));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.b.data() + j));
        const __m256 highA = HighHalf(a), highB = HighHalf(b);
        __m256 cost = _mm256_setzero_ps();
        for (int i = 0; i < kMaxBlock; ++i) {
            const Row16 distance = LoadRow(columns.distance[i]);
            // The plain code's std::min(toA, toB): toB only when strictly nearer.
            cost = _mm256_add_ps(cost, _mm256_min_ps(Pick(distance, b, highB), Pick(distance, a, highA)));
        }
        _mm256_storeu_ps(costs + j, cost);
    }
}

// The least of the costs first, then the first lane holding it: the lanes
// past count repeat the list's first cost, so they never come first.
PATTERN_AVX2 int LeastCostAvx2(const float* costs, int count) {
    if (count <= 0) return -1;
    __m256 least = _mm256_loadu_ps(costs);
    for (int c = kLanes; c < count; c += kLanes) least = _mm256_min_ps(least, _mm256_loadu_ps(costs + c));
    least = _mm256_min_ps(least, _mm256_permute2f128_ps(least, least, 1));
    least = _mm256_min_ps(least, _mm256_shuffle_ps(least, least, 0x4E));
    least = _mm256_min_ps(least, _mm256_shuffle_ps(least, least, 0xB1));
    for (int c = 0;; c += kLanes) {
        const int equal = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(costs + c), least, _CMP_EQ_OQ));
        if (equal) return c + __builtin_ctz(static_cast<unsigned>(equal));
    }
}

}  // namespace

const PatternKernels& Avx2PatternKernels() {
    static constexpr PatternKernels kernels{FillColumnsAvx2, PassingCandidatesAvx2, MixCostsAvx2, NearestCostsAvx2,
                                            LeastCostAvx2};
    return kernels;
}

#endif

}  // namespace pattern
