// Test fixture for one converter: options at their start values, a scratch
// folder, and the picture listed as file 0 and converted in the selected mode.
#pragma once

#include <gtest/gtest.h>

#include "batch/Dispatch.h"
#include "batch/FileIO.h"
#include "batch/Options.h"
#include "support/TestBitmaps.h"

class ConversionTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetOptions(); }
    void TearDown() override {
        WorkAlloc(0);
        ResetOptions();
    }
    // Writes the picture, lists it as file 0 and converts it with the converter of g_nScreen.
    CString ConvertPicture(const std::vector<uint8_t>& bmp) {
        testbmp::WriteFile(m_dir / "pic.bmp", bmp);
        g_fileNames[0] = (m_dir / "pic.bmp").string();
        return ConvertFile(0);
    }
    testbmp::ScratchDir m_dir;
};
