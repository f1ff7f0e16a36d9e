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
#include <atomic>
#include <climits>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/YjkKernels.h"
#include "convert/YjkSearch.h"
#include "convert/YjkTables.h"
#include "image/Contrast.h"

int g_nYjkThreads = 0;
int g_bYjkNoAvx2 = 0;

namespace {

struct Kernels {
    void (*bound)(const YjkBoxRanges&, int, const int*, const int*, int*);
    void (*evaluate)(const YjkGroup&, const YjkCandidates&, YjkBest&);
};

// A pixel pair with intermediate colours: the receiving pixel's target lies
// within share/256 times the first pixel's error (in the weighted colour
// distance) of its own colour, so its error is at least
// (sqrt(boundB) - phi * sqrt(errorA))^2. The smallest pair total over every
// errorA >= boundA, less a margin for rounding.
long long PairBound(int boundA, int weightA, int boundB, int weightB, int shareB) {
    const double phi = shareB / 256.0;
    const double v = std::sqrt(static_cast<double>(boundB));
    double u = weightB * phi * v / (weightA + weightB * phi * phi);
    u = std::max(u, std::sqrt(static_cast<double>(boundA)));
    const double rest = std::max(0.0, v - phi * u);
    const double total = (weightA * u * u + weightB * rest * rest) * (1.0 - 1e-9) - 1.0;
    return total > 0 ? static_cast<long long>(total) : 0;
}

struct Search {
    const YjkGroup& g;
    const Kernels& kernels;
    YjkBest best;
    int doneJa, doneKa;     // the leaf evaluated first
    YjkCandidates pending;  // leaves' candidates not yet evaluated
};

struct Box {
    long long bound;
    int ja0, ka0;
};

// No candidate of the box can give the group a smaller total. Stops early,
// with a value past the best, once the first pixel pair settles it.
Box BoundBox(const Search& search, int ja0, int ka0, int side) {
    const YjkGroup& g = search.g;
    const YjkBoxRanges& ranges = g_yjkBoxRanges[YjkBoxIndex(ja0, ka0, side)];
    Box box = {0, ja0, ka0};
    for (int s = 0; s < 4; s += 2) {
        const int a = g.order[s], b = g.order[s + 1];
        int bound[2];
        search.kernels.bound(ranges, g.mask, g.colour[a], g.colour[b], bound);
        if (g.carry) {
            box.bound += PairBound(bound[0], g.weight[a], bound[1], g.weight[b], g.share[b]);
        } else {
            box.bound +=
                static_cast<long long>(bound[0]) * g.weight[a] + static_cast<long long>(bound[1]) * g.weight[b];
        }
        if (box.bound > search.best.total) break;
    }
    return box;
}

// Even an equal total would lose to the best's lower number: a box's lowest
// candidate number is at its first corner.
bool Beaten(long long bound, int ja0, int ka0, const YjkBest& best) {
    return bound > best.total || (bound == best.total && YjkCandidateNumber(ja0, ka0) > best.n);
}

// Boxes in ascending bound, so the likeliest winners come first and lower the best.
void SortBoxes(Box* boxes, int count) {
    for (int i = 1; i < count; ++i) {
        const Box b = boxes[i];
        int at = i;
        for (; at > 0 && boxes[at - 1].bound > b.bound; --at) boxes[at] = boxes[at - 1];
        boxes[at] = b;
    }
}

// Evaluates the pending candidates, padded to whole vectors of 8.
void Flush(Search& search) {
    YjkCandidates& batch = search.pending;
    if (batch.count == 0) return;
    const int last = batch.count - 1;
    for (; batch.count % 8 != 0; ++batch.count) {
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
        if (box.ja0 == search.doneJa && box.ka0 == search.doneKa) return;
        AddLeaf(search, box.ja0, box.ka0);
        if (search.pending.count >= 8) Flush(search);
        return;
    }
    const int half = side / 2;
    Box children[4];
    for (int i = 0; i < 4; ++i)
        children[i] = BoundBox(search, box.ja0 + (i >> 1) * half, box.ka0 + (i & 1) * half, half);
    SortBoxes(children, 4);
    for (const Box& child : children) {
        if (!Beaten(child.bound, child.ja0, child.ka0, search.best)) Explore(search, child, half);
    }
}

// The group's best candidate; starts from the leaf around the hint (the
// winner of the neighbouring group), which usually is the winner or close.
int SearchGroup(const YjkGroup& g, const Kernels& kernels, int hint, uint8_t* out) {
    const int hintJa = g_yjkCandidateJ[hint] + 32, hintKa = g_yjkCandidateK[hint] + 32;
    Search search = {
        g, kernels, {INT_MAX, INT_MAX, {0, 0, 0, 0}}, hintJa & ~(kYjkLeafSide - 1), hintKa & ~(kYjkLeafSide - 1), {}};
    AddLeaf(search, search.doneJa, search.doneKa);
    Flush(search);

    Box top[16];
    for (int i = 0; i < 16; ++i) top[i] = BoundBox(search, i / 4 * kYjkTopSide, i % 4 * kYjkTopSide, kYjkTopSide);
    SortBoxes(top, 16);
    for (const Box& box : top) {
        if (!Beaten(box.bound, box.ja0, box.ka0, search.best)) Explore(search, box, kYjkTopSide);
    }
    Flush(search);
    PackYjkGroup(search.best.luma, g_yjkCandidateJ[search.best.n], g_yjkCandidateK[search.best.n], out);
    return search.best.n;
}

void SearchRows(int w, int h, std::atomic<int>& nextRow, const Kernels& kernels) {
    static const int kOrder[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
    YjkGroup g;
    g.mask = g_nYjkLumaMask;
    g.carry = g_bMidColor == 1;
    for (int y = nextRow++; y < h; y = nextRow++) {
        for (int s = 0; s < 4; ++s) g.order[s] = kOrder[y & 1][s];
        int hint = 36;  // J = K = 0
        for (int x = 0; x < w; x += 4) {
            for (int k = 0; k < 4; ++k) {
                const int* scaled = g_scaledImage[y][x + k];
                g.colour[k][0] = scaled[2];
                g.colour[k][1] = scaled[1];
                g.colour[k][2] = scaled[0];
                g.share[k] = 255 - scaled[3];
                g.weight[k] = g_carryWeight[y][x + k];
            }
            hint = SearchGroup(g, kernels, hint, g_indexPlane + 256 * y + x);
        }
    }
}

}  // namespace

void SearchGroupsFast(int w, int h) {
    Kernels kernels = {BoundYjkPixelsPlain, EvaluateYjkCandidatesPlain};
    if (g_bYjkNoAvx2 != 1 && YjkHasAvx2()) kernels = {BoundYjkPixelsAvx2, EvaluateYjkCandidatesAvx2};
    BuildYjkBoxRanges(g_nYjkLumaMask);

    int threads = g_nYjkThreads > 0 ? g_nYjkThreads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(h, 1));
    std::atomic<int> nextRow{0};
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(SearchRows, w, h, std::ref(nextRow), std::cref(kernels));
        } catch (const std::system_error&) {
            break;  // the threads there are share the rows
        }
    }
    SearchRows(w, h, nextRow, kernels);
    for (std::thread& worker : workers) worker.join();
}
