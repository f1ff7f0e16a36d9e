// Test fixture for one converter: options at their start values but for the
// classic input stage (these tests hold the converters and their refusals to
// 24-bit bitmaps taken as they are), a scratch folder, and a picture written
// there and converted with the options.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "support/TestBitmaps.h"

class ConversionTest : public ::testing::Test {
   protected:
    ConversionTest() { m_options.input.classic = true; }

    // Writes the picture and converts it with m_options; the refusal message, or "".
    std::string ConvertPicture(const std::vector<uint8_t>& bmp) {
        testbmp::WriteFile(m_dir / "pic.bmp", bmp);
        FileConversion converted = ConvertFile((m_dir / "pic.bmp").string(), m_options, m_engine);
        m_result = std::move(converted.conversion);
        return converted.message;
    }
    // The last conversion's plane, palette and preview pixel (red, green, blue).
    int Plane(int row, int column) const { return m_result->PlaneAt(row, column); }
    const PaletteLevels& Palette() const { return m_result->palette; }
    testbmp::Rgb PreviewAt(int row, int column) const {
        const uint8_t* at = m_result->preview.data() + (static_cast<size_t>(row) * m_result->previewWidth + column) * 3;
        return {at[2], at[1], at[0]};
    }
    std::vector<int> PaletteCodes(int n) const {
        std::vector<int> codes;
        for (int slot = 0; slot < n; ++slot)
            codes.push_back(Palette()[slot][0] * 64 + Palette()[slot][1] * 8 + Palette()[slot][2]);
        return codes;
    }

    ConvertOptions m_options;
    Engine m_engine;
    std::optional<Conversion> m_result;
    testbmp::ScratchDir m_dir;
};
