// What every mode's dithering shares: the error-diffusion kernels with their
// rows of error still to come, and the ordered threshold patterns.
#pragma once

#include <span>
#include <vector>

#include "convert/dither/Perceptual.h"
#include "core/ConvertOptions.h"

// None and Carry: the classic assignment of pixel pairs.
constexpr bool IsPairwise(Dither d) { return d == Dither::None || d == Dither::Carry; }
constexpr bool IsErrorDiffusion(Dither d) { return d == Dither::Floyd || d == Dither::Sierra; }
constexpr bool IsOrdered(Dither d) { return d == Dither::Bayer4 || d == Dither::Bayer8; }

// One share of a pixel's error: dx pixels ahead in the walking direction,
// dy rows below, weight of the whole.
struct DiffusionTap {
    int dx, dy;
    float weight;
};

// Floyd-Steinberg's taps.
inline constexpr DiffusionTap kFloydTaps[] = {
    {1, 0, 7 / 16.0f}, {-1, 1, 3 / 16.0f}, {0, 1, 5 / 16.0f}, {1, 1, 1 / 16.0f}};

// The taps of an error-diffusion dither (Floyd-Steinberg, or three-row Sierra).
std::span<const DiffusionTap> DiffusionTaps(Dither dither);

// Threshold of pixel (y, x) in 0..1 for an ordered dither: (rank + 0.5) / cells.
float OrderedThreshold(Dither dither, int y, int x);

// The error waiting for the pixels of the current row and the two below, in
// linear light. Rows are walked in alternating directions: even rows left to
// right, odd rows right to left.
class ErrorRows {
   public:
    explicit ErrorRows(int width);
    // Moving keeps the rows' storage, and with it where the row pointers aim; a copy would not.
    ErrorRows(const ErrorRows&) = delete;
    ErrorRows& operator=(const ErrorRows&) = delete;
    ErrorRows(ErrorRows&&) = default;
    ErrorRows& operator=(ErrorRows&&) = default;
    // The error carried to pixel x of the current row.
    LinearRgb& At(int x) { return m_at[0][x]; }
    // Spreads a pixel's error over the taps, mirrored on right-to-left rows.
    void Spread(std::span<const DiffusionTap> taps, int x, int direction, const LinearRgb& error) {
        // The two kernels' tap counts unrolled; each share is added alone, so
        // the order of the taps changes no sum.
        if (taps.size() == 4) {
            SpreadOver<4>(taps.data(), x, direction, error);
        } else {
            for (const DiffusionTap& tap : taps) Add(tap, x, direction, error);
        }
    }
    // Spread over Floyd-Steinberg's taps, their places and weights known
    // when built: the same shares as Spread with those taps.
    void SpreadFloyd(int x, int direction, const LinearRgb& error) { SpreadOver<4>(kFloydTaps, x, direction, error); }
    // The same, but the share for the next pixel of the row is handed back as
    // that pixel's whole carried error rather than stored: the next pixel
    // reads it from a register, not through memory. Its cell gets nothing
    // else in this row, so the sum is the one At would give.
    LinearRgb SpreadFloydAhead(int x, int direction, const LinearRgb& error) {
        for (int k = 1; k < 4; ++k) Add(kFloydTaps[k], x, direction, error);
        LinearRgb ahead = m_at[0][x + direction];
        ahead.r += error.r * kFloydTaps[0].weight;
        ahead.g += error.g * kFloydTaps[0].weight;
        ahead.b += error.b * kFloydTaps[0].weight;
        return ahead;
    }
    // Moves on to the next row.
    void NextRow();

   private:
    static constexpr int kMargin = 2;
    int m_current = 0;
    std::vector<LinearRgb> m_rows[3];
    // Column 0 of the current row and the two below, past the margin.
    LinearRgb* m_at[3] = {};
    void Aim();
    void Add(const DiffusionTap& tap, int x, int direction, const LinearRgb& error) {
        LinearRgb& to = m_at[tap.dy][x + direction * tap.dx];
        to.r += error.r * tap.weight;
        to.g += error.g * tap.weight;
        to.b += error.b * tap.weight;
    }
    template <int kTaps>
    void SpreadOver(const DiffusionTap* taps, int x, int direction, const LinearRgb& error) {
        for (int k = 0; k < kTaps; ++k) Add(taps[k], x, direction, error);
    }
};

// Walk order of row y: the first column, the step, and the end.
struct RowWalk {
    int first, step, end;
};
inline RowWalk WalkOfRow(int y, int width) { return (y & 1) ? RowWalk{width - 1, -1, -1} : RowWalk{0, 1, width}; }

// A target of linear light plus the carried error, kept within what a screen
// can show so that error never piles up without bound.
inline LinearRgb Carried(const LinearRgb& source, const LinearRgb& error) {
    // v < 0 ? 0 : v > 1 ? 1 : v, without branches where the vector unit has
    // it: min(1, v) takes 1 only where 1 < v, max(0, ...) takes 0 only where
    // 0 > it, so NaN and -0 come out as the branches give them. A branch here
    // is mispredicted wherever the error pushes pixels past black or white.
#if defined(__SSE2__)
    auto clamp01 = [](float v) {
        return _mm_cvtss_f32(_mm_max_ss(_mm_setzero_ps(), _mm_min_ss(_mm_set_ss(1.0f), _mm_set_ss(v))));
    };
#else
    auto clamp01 = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
#endif
    return {clamp01(source.r + error.r), clamp01(source.g + error.g), clamp01(source.b + error.b)};
}

inline LinearRgb Difference(const LinearRgb& p, const LinearRgb& q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
inline LinearRgb Scaled(const LinearRgb& c, float share) { return {c.r * share, c.g * share, c.b * share}; }
