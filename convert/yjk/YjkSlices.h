// The YJK colours one dithered conversion works from.
#pragma once

#include <cstddef>
#include <vector>

#include "convert/dither/Perceptual.h"
#include "convert/yjk/YjkDitherKernels.h"
#include "core/ScreenColors.h"

// The colours of the (J, K) pairs a conversion meets, a slice of every
// luminance level the mode shows per pair (level u is luminance u * step),
// in linear light and OKLab with the linear luminance: built as first
// needed, since a picture meets few of the 4096 pairs and each costs 32
// OKLab conversions. One conversion's own; not shared between threads.
class YjkSlices {
   public:
    // Room for every pair is set aside at once, so the data never moves;
    // only the memory of the slices built is ever touched.
    explicit YjkSlices(int step) : m_step(step), m_offset(64 * 64, -1) {
        m_floats.reserve(static_cast<size_t>(64 * 64) * kYjkSliceFloats);
    }
    // Offset of (j, k)'s slice in Data(), built on first use.
    int Offset(int j, int k) {
        int& offset = m_offset[static_cast<size_t>((j + 32) * 64 + (k + 32))];
        if (offset < 0) {
            offset = static_cast<int>(m_floats.size());
            Build(j, k);
        }
        return offset;
    }
    const float* Data() const { return m_floats.data(); }

   private:
    void Build(int j, int k) {
        const size_t at = m_floats.size();
        m_floats.resize(at + kYjkSliceFloats);
        float* slice = m_floats.data() + at;
        for (int u = 0; u < 32 / m_step; ++u) {
            int r, g, b;
            YjkColour8Bit(u * m_step, j, k, r, g, b);
            const LinearRgb linear = LinearOf8Bit(r, g, b);
            const OkLab lab = OkLabOf(linear);
            slice[kYjkSliceL + u] = lab.l;
            slice[kYjkSliceA + u] = lab.a;
            slice[kYjkSliceB + u] = lab.b;
            slice[kYjkSliceRed + u] = linear.r;
            slice[kYjkSliceGreen + u] = linear.g;
            slice[kYjkSliceBlue + u] = linear.b;
            slice[kYjkSliceLuminance + u] = 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
        }
    }

    int m_step;
    std::vector<int> m_offset;  // per (J + 32) * 64 + K + 32, -1 until built
    std::vector<float> m_floats;
};
