// The fast YJK group search: branch and bound over square boxes of (J, K)
// pairs. A box whose lower bound already exceeds the best total cannot hold
// the winner, so whole regions of the 4096 pairs are never evaluated; the
// boxes that remain are split down to 2 x 2 leaves, whose candidates are run
// exactly as the plain search runs them. The winner is the candidate of
// smallest total, the lowest-numbered among equals, which is exactly what the
// plain search's order, abandon rule and strict replace rule amount to, so
// the order in which boxes are visited changes the time, never the bytes.
// Rows are shared among worker threads; every group is independent.
#include <algorithm>
#include <climits>

#include "convert/yjk/YjkKernels.h"
#include "convert/yjk/YjkSearch.h"

namespace {

struct Kernels {
    void (*bound)(const YjkGroup&, const YjkBoxRanges*, const int*, int, long long, long long*);
    void (*evaluate)(const YjkGroup&, const YjkCandidates&, YjkBest&);
    int lanes;                // candidates evaluated at once
    const YjkTables* tables;  // the candidate colours, for kernels that look them up
};

Kernels ChooseKernels(const Engine& engine, int mask) {
#if defined(__x86_64__)
    if (engine.UseAvx512()) return {BoundYjkBoxesAvx512, EvaluateYjkCandidatesAvx512, 8, nullptr};
    if (engine.UseAvx2()) return {BoundYjkBoxesAvx2, EvaluateYjkCandidatesAvx2, 8, nullptr};
#else
    (void)engine;
#endif
    return {BoundYjkBoxesPlain, EvaluateYjkCandidatesPlain, 1, &YjkTablesFor(mask)};
}

struct Search {
    const YjkGroup& g;
    const Kernels& kernels;
    const YjkBoxRanges* boxes;
    YjkBest best;
    int done[2][2];         // the two leaves evaluated first (ja0, ka0)
    YjkCandidates pending;  // leaves' candidates not yet evaluated
};

struct Box {
    long long bound;
    int ja0, ka0;
};

// The boxes of the given corners (their indices in the table), bounded
// together. Bounds stop early once past the best: such a box is dropped
// whatever its exact bound.
template <int count>
void BoundBoxes(const Search& search, const int (&index)[count], const int (&ja0)[count], const int (&ka0)[count],
                Box (&out)[count]) {
    long long bound[count];
    search.kernels.bound(search.g, search.boxes, index, count, search.best.total, bound);
    for (int i = 0; i < count; ++i) out[i] = {bound[i], ja0[i], ka0[i]};
}

// Even an equal total would lose to the best's lower number: a box's lowest
// candidate number is at its first corner.
bool Beaten(long long bound, int ja0, int ka0, const YjkBest& best) {
    return bound > best.total || (bound == best.total && YjkCandidateNumber(ja0, ka0) > best.n);
}

// Keeps the boxes the best does not beat yet, in ascending bound, so the
// likeliest winners come first and lower the best; returns how many. Most
// boxes fall at their first bound and never reach the sort.
int KeepUnbeaten(Box* boxes, int count, const YjkBest& best) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Box b = boxes[i];
        if (Beaten(b.bound, b.ja0, b.ka0, best)) continue;
        int at = kept++;
        for (; at > 0 && boxes[at - 1].bound > b.bound; --at) boxes[at] = boxes[at - 1];
        boxes[at] = b;
    }
    return kept;
}

// Evaluates the pending candidates, padded to whole vectors.
void Flush(Search& search) {
    YjkCandidates& batch = search.pending;
    if (batch.count == 0) return;
    const int last = batch.count - 1;
    for (; batch.count % search.kernels.lanes != 0; ++batch.count) {
        batch.j[batch.count] = batch.j[last];
        batch.k[batch.count] = batch.k[last];
        batch.n[batch.count] = batch.n[last];
    }
    search.kernels.evaluate(search.g, batch, search.best);
    batch.count = 0;
}

void AddLeaf(Search& search, int ja0, int ka0) {
    YjkCandidates& batch = search.pending;
    for (int ja = ja0; ja < ja0 + kYjkLeafSide; ++ja) {
        for (int ka = ka0; ka < ka0 + kYjkLeafSide; ++ka) {
            batch.j[batch.count] = ja - 32;
            batch.k[batch.count] = ka - 32;
            batch.n[batch.count] = YjkCandidateNumber(ja, ka);
            ++batch.count;
        }
    }
}

void Explore(Search& search, const Box& box, int side) {
    if (side == kYjkLeafSide) {
        for (const int* done : search.done)
            if (box.ja0 == done[0] && box.ka0 == done[1]) return;
        AddLeaf(search, box.ja0, box.ka0);
        // Two leaves fill a vector, and the best they may bring comes soon enough.
        if (search.pending.count >= 8) Flush(search);
        return;
    }
    const int half = side / 2;
    const int ja0[4] = {box.ja0, box.ja0, box.ja0 + half, box.ja0 + half};
    const int ka0[4] = {box.ka0, box.ka0 + half, box.ka0, box.ka0 + half};
    // Boxes of one side lie row by row: the next K is the next box, the next J a row further.
    const int first = YjkBoxIndex(box.ja0, box.ka0, half), row = 64 / half;
    const int index[4] = {first, first + 1, first + row, first + row + 1};
    Box children[4];
    BoundBoxes(search, index, ja0, ka0, children);
    const int kept = KeepUnbeaten(children, 4, search.best);
    for (int i = 0; i < kept; ++i) {
        if (!Beaten(children[i].bound, children[i].ja0, children[i].ka0, search.best))
            Explore(search, children[i], half);
    }
}

// The pair whose line of colours runs through the group's mean colour
// (5-bit units: Y = (4 blue + 2 red + green) / 8, J = red - Y, K = green - Y),
// as box coordinates.
void MeanColourPair(const YjkGroup& g, int& ja, int& ka) {
    int sum[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) sum[c] += g.colour[k][c];
    // sum / 32 is the mean on the 5-bit scale.
    const int y = (4 * sum[2] + 2 * sum[0] + sum[1] + 128) / 256;
    ja = std::clamp((sum[0] + 16) / 32 - y + 32, 0, 63);
    ka = std::clamp((sum[1] + 16) / 32 - y + 32, 0, 63);
}

// The group's best candidate; starts from the leaves around the hint (the
// winner of the neighbouring group) and around the pair of the group's mean
// colour, one of which usually holds the winner or comes close, so that most
// boxes fall at their first bound.
int SearchGroup(const YjkGroup& g, const Kernels& kernels, const YjkBoxRanges* boxes, int hint, uint8_t* out) {
    constexpr int kCorner = ~(kYjkLeafSide - 1);
    int meanJa, meanKa;
    MeanColourPair(g, meanJa, meanKa);
    Search search = {g,
                     kernels,
                     boxes,
                     {INT_MAX, INT_MAX, {0, 0, 0, 0}},
                     {{(YjkCandidateJ(hint) + 32) & kCorner, (YjkCandidateK(hint) + 32) & kCorner},
                      {meanJa & kCorner, meanKa & kCorner}},
                     {}};
    AddLeaf(search, search.done[0][0], search.done[0][1]);
    if (search.done[1][0] != search.done[0][0] || search.done[1][1] != search.done[0][1])
        AddLeaf(search, search.done[1][0], search.done[1][1]);
    Flush(search);

    // The sixteen top boxes, four by four, are the first of the table.
    static constexpr int kTopIndex[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr int kTopJa[16] = {0, 0, 0, 0, 16, 16, 16, 16, 32, 32, 32, 32, 48, 48, 48, 48};
    static constexpr int kTopKa[16] = {0, 16, 32, 48, 0, 16, 32, 48, 0, 16, 32, 48, 0, 16, 32, 48};
    static_assert(kYjkTopSide == 16 && YjkBoxIndex(48, 32, 16) == 14);
    Box top[16];
    BoundBoxes(search, kTopIndex, kTopJa, kTopKa, top);
    const int kept = KeepUnbeaten(top, 16, search.best);
    for (int i = 0; i < kept; ++i) {
        if (!Beaten(top[i].bound, top[i].ja0, top[i].ka0, search.best)) Explore(search, top[i], kYjkTopSide);
    }
    Flush(search);
    PackYjkGroup(search.best.luma, YjkCandidateJ(search.best.n), YjkCandidateK(search.best.n), out);
    return search.best.n;
}

void SearchRow(const YjkJob& job, int y, const Kernels& kernels, const YjkBoxRanges* boxes, bool avx2,
               Conversion& result) {
    static constexpr int kOrder[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
    const int w = job.picture.Width();
    const ScaledYjkRow row(job.picture, y, avx2);
    YjkGroup g;
    g.tables = kernels.tables;
    g.mask = job.mask;
    g.carry = job.carry;
    for (int s = 0; s < 4; ++s) g.order[s] = kOrder[y & 1][s];
    int hint = 36;  // J = K = 0
    for (int x = 0; x < w; x += 4) {
        for (int k = 0; k < 4; ++k) {
            const uint8_t* scaled = row.At(x + k);
            g.colour[k][0] = scaled[2];
            g.colour[k][1] = scaled[1];
            g.colour[k][2] = scaled[0];
            g.share[k] = 255 - scaled[3];
            g.weight[k] = ScaledYjkRow::Weight(scaled);
        }
        PrepareYjkPairs(g);
        hint = SearchGroup(g, kernels, boxes, hint, result.PlaneRow(y) + x);
    }
}

}  // namespace

void SearchGroupsFast(const YjkJob& job, const Engine& engine, Conversion& result) {
    const Kernels kernels = ChooseKernels(engine, job.mask);
    const YjkBoxRanges* boxes = YjkBoxRangesFor(job.mask);
    const bool avx2 = engine.UseAvx2();
    ForEachYjkRow(job.picture.Height(), engine, [&](int y) { SearchRow(job, y, kernels, boxes, avx2, result); });
}
