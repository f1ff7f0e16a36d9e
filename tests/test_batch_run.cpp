// The batch loop: one closing message per run, stop requests, the first error
// ends the run, the options and the test-bitmap choice read per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "support/TestBitmaps.h"
#include "support/WriteFailure.h"

namespace {

class RecordingHost : public BatchHost {
   public:
    RecordingHost() { options.mode = ScreenMode::Screen8; }
    ConvertOptions Options() override { return options; }
    bool WantsTestBitmap() override { return !noTestBitmap; }
    void ShowPreview(const Conversion& conversion) override {
        ++previews;
        lastPreviewPixel = conversion.preview[2];
    }
    void PumpWaitingMessages() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    bool TakeStopRequest() override { return std::exchange(stop, false); }
    void ShowRunMessage(const std::string& text) override { messages.push_back(text); }
    void ReportFile(size_t index, const std::string& text) override {
        reports.emplace_back(static_cast<int>(index), text);
    }

    ConvertOptions options;
    bool noTestBitmap = true;
    bool stop = false;
    std::function<void(int)> onPump;
    int previews = 0, pumps = 0;
    int lastPreviewPixel = -1;
    std::vector<std::string> messages;
    std::vector<std::pair<int, std::string>> reports;
};

class BatchRunTest : public ::testing::Test {
   protected:
    // Lists files named "fN.bmp"; a null colour makes a file that fails its checks.
    void List(const std::vector<int>& reds) {
        m_files.clear();
        for (size_t i = 0; i < reds.size(); ++i) {
            std::string name = "f";  // built in steps: GCC 12 warns falsely on "f" + to_string(i)
            name += std::to_string(i);
            const auto path = m_dir / (name + ".bmp");
            testbmp::WriteFile(
                path, reds[i] < 0 ? testbmp::FlatBmp(6, 8, {0, 0, 0}) : testbmp::FlatBmp(16, 8, {reds[i], 0, 0}));
            m_files.push_back(path.string());
        }
    }
    std::string Run(RecordingHost& host) { return m_run.Run(m_files, host); }
    bool Exists(const std::string& name) { return std::filesystem::exists(m_dir / name); }
    testbmp::ScratchDir m_dir;
    std::vector<std::string> m_files;
    Engine m_engine;
    BatchRun m_run{m_engine};
};

}  // namespace

TEST_F(BatchRunTest, EmptyListSaysSoAndWritesNothing) {
    RecordingHost host;
    EXPECT_EQ(Run(host), msg::kNoFiles);
    EXPECT_EQ(host.messages, std::vector<std::string>({msg::kNoFiles}));
    EXPECT_FALSE(m_run.Busy());
}

TEST_F(BatchRunTest, ConvertsEveryFileAndEndsWithOneMessage) {
    List({255, 0, 145});
    RecordingHost host;
    EXPECT_EQ(Run(host), msg::kFinished);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Exists("f0.S08") && Exists("f1.S08") && Exists("f2.S08"));
    EXPECT_FALSE(Exists("TEST_f0.bmp"));
    EXPECT_EQ(host.previews, 3);
    EXPECT_EQ(host.lastPreviewPixel, 145);  // the preview shows the last file converted
}

TEST_F(BatchRunTest, FirstErrorEndsTheRunAndLaterFilesAreNotTouched) {
    List({255, -1, 255});
    RecordingHost host;
    host.options.input.classic = true;
    EXPECT_EQ(Run(host), msg::kWidthNotMultipleOf4);
    EXPECT_EQ(host.messages, std::vector<std::string>({msg::kWidthNotMultipleOf4}));
    EXPECT_TRUE(Exists("f0.S08"));
    EXPECT_FALSE(Exists("f1.S08"));
    EXPECT_FALSE(Exists("f2.S08"));
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[1], std::make_pair(1, std::string(msg::kWidthNotMultipleOf4)));
    EXPECT_FALSE(m_run.Busy());
}

TEST_F(BatchRunTest, StopRequestEndsTheRunBeforeTheNextFile) {
    List({255, 255, 255});
    RecordingHost host;
    host.onPump = [&host](int pump) {
        if (pump == 1) host.stop = true;
    };
    EXPECT_EQ(Run(host), msg::kStopped);
    EXPECT_FALSE(host.stop);
    EXPECT_TRUE(Exists("f0.S08"));
    EXPECT_FALSE(Exists("f1.S08"));
}

TEST_F(BatchRunTest, StopDuringTheLastFileIsNotActedOn) {
    List({255, 255});
    RecordingHost host;
    host.onPump = [&host](int pump) {
        if (pump == 2) host.stop = true;
    };
    EXPECT_EQ(Run(host), msg::kFinished);
    EXPECT_TRUE(host.stop);
}

TEST_F(BatchRunTest, OptionsAreReadForEveryFile) {
    List({255, 255});
    RecordingHost host;
    host.onPump = [&host](int pump) {
        if (pump == 1) host.options.mode = ScreenMode::Screen12;
    };
    EXPECT_EQ(Run(host), msg::kFinished);
    EXPECT_TRUE(Exists("f0.S08"));
    EXPECT_TRUE(Exists("f1.S12"));
    EXPECT_FALSE(Exists("f1.S08"));
}

TEST_F(BatchRunTest, TestBitmapChoiceIsReadForEveryFile) {
    List({255, 255, 255});
    RecordingHost host;
    host.onPump = [&host](int pump) {
        if (pump == 1) host.noTestBitmap = false;
    };
    EXPECT_EQ(Run(host), msg::kFinished);
    EXPECT_FALSE(Exists("TEST_f0.bmp"));
    EXPECT_TRUE(Exists("TEST_f1.bmp"));
    EXPECT_TRUE(Exists("TEST_f2.bmp"));
}

TEST_F(BatchRunTest, SecondRunWhileBusyIsRefusedSilently) {
    List({255, 255});
    RecordingHost host;
    int nested = 0;
    host.onPump = [&](int) {
        RecordingHost inner;
        EXPECT_TRUE(m_run.Busy());
        EXPECT_EQ(Run(inner), "");
        nested += static_cast<int>(inner.messages.size());
    };
    EXPECT_EQ(Run(host), msg::kFinished);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(BatchRunTest, WriteFailureEndsTheRunWithItsMessage) {
    List({255, 255});
    std::filesystem::create_directory(m_dir / "f1.S08");  // the output name is taken by a folder
    RecordingHost host;
    EXPECT_EQ(Run(host), CannotCreate((m_dir / "f1.S08").string(), msg::kWhyIsFolder));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "f0.S08"));
}
