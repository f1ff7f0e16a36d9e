// The batch loop: one closing message per run, stop requests, the first error
// ends the run, the options and the test-bitmap choice read per file, and
// files converted side by side giving what one at a time gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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
    OutputSettings Outputs() override { return outputs; }
    void ShowPreview(const Conversion& conversion) override {
        ++previews;
        lastPreviewPixel = conversion.preview.empty() ? -1 : conversion.preview[2];
        shownPixels.push_back(lastPreviewPixel);
    }
    bool WantsPreview() override { return wantsPreview; }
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
    OutputSettings outputs;
    bool wantsPreview = true;
    bool noTestBitmap = true;
    bool stop = false;
    std::function<void(int)> onPump;
    int previews = 0, pumps = 0;
    int lastPreviewPixel = -1;
    std::vector<int> shownPixels;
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

namespace {

// prefix, the number, suffix (built in steps: GCC 12 warns falsely on "p" + to_string(i)).
std::string Numbered(const std::string& prefix, int number, const std::string& suffix = std::string()) {
    std::string name = prefix;
    name += std::to_string(number);
    name += suffix;
    return name;
}

// The files a folder holds, by name, with their bytes.
std::map<std::string, std::vector<uint8_t>> Contents(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = testbmp::ReadFile(entry.path());
    }
    return files;
}

// Runs of one list with several files converted side by side, their outputs
// in a folder of their own.
class SideBySide : public ::testing::Test {
   protected:
    struct Outcome {
        std::string message;
        std::vector<std::pair<int, std::string>> reports;
        std::vector<int> shownPixels;
        std::map<std::string, std::vector<uint8_t>> files;
    };
    Outcome Run(int jobs, RecordingHost& host, const std::string& folder) {
        std::filesystem::create_directory(m_dir / folder);
        host.outputs.folder = (m_dir / folder).string();
        BatchRun run(m_engine);
        run.jobs = jobs;
        Outcome outcome;
        outcome.message = run.Run(m_files, host);
        outcome.reports = host.reports;
        outcome.shownPixels = host.shownPixels;
        outcome.files = Contents(m_dir / folder);
        return outcome;
    }
    std::string Add(const std::string& name, const std::vector<uint8_t>& bmp) {
        std::filesystem::create_directories((m_dir / name).parent_path());
        testbmp::WriteFile(m_dir / name, bmp);
        m_files.push_back((m_dir / name).string());
        return m_files.back();
    }
    testbmp::ScratchDir m_dir;
    std::vector<std::string> m_files;
    Engine m_engine;
};

}  // namespace

// Mixed pictures, some fast and some slow to convert, so later files finish
// before earlier ones: the same bytes, lines and previews in list order, with
// or without the preview drawn.
TEST_F(SideBySide, SameFilesLinesAndPreviewsAsOneAtATime) {
    for (int i = 0; i < 9; ++i) {
        const int w = 16 + 48 * (i % 3), h = 8 + 24 * (i % 4);
        Add(Numbered("in/p", i, ".bmp"), i % 3 == 1 ? testbmp::FlatBmp(w, h, {20 * i, 100, 255 - 20 * i})
                                                    : testbmp::PhotoLikeBmp(w, h, static_cast<unsigned>(i)));
    }
    RecordingHost one, several, unshown;
    for (RecordingHost* host : {&one, &several, &unshown}) {
        host->options.mode = ScreenMode::Screen5;
        host->options.midColor = true;
        host->noTestBitmap = host == &unshown;
    }
    unshown.wantsPreview = false;
    const Outcome expected = Run(1, one, "one");
    ASSERT_EQ(expected.message, msg::kFinished);
    ASSERT_EQ(expected.files.size(), 18u);
    const Outcome side = Run(4, several, "several");
    EXPECT_EQ(side.message, expected.message);
    EXPECT_EQ(side.reports, expected.reports);
    EXPECT_EQ(side.shownPixels, expected.shownPixels);
    EXPECT_TRUE(side.files == expected.files);

    // Neither shown nor written as a test bitmap: no preview is drawn, and the
    // screen files are the same.
    const Outcome bare = Run(4, unshown, "unshown");
    EXPECT_EQ(bare.shownPixels, std::vector<int>(9, -1));
    std::map<std::string, std::vector<uint8_t>> screenFiles = expected.files;
    std::erase_if(screenFiles, [](const auto& file) { return file.first.starts_with("TEST_"); });
    EXPECT_TRUE(bare.files == screenFiles);
}

// A failure at the third of six files, or a stop asked for after the second:
// the files before it are written, none after it, even those already
// converted, exactly as one at a time.
TEST_F(SideBySide, FailureOrStopEndsTheRunWhereOneAtATimeWould) {
    enum class End { Unreadable, WriteRefused, WrittenTwice, Stop };
    const struct {
        End end;
        const char* what;
    } cases[] = {{End::Unreadable, "picture refused"},
                 {End::WriteRefused, "output refused"},
                 {End::WrittenTwice, "output written twice"},
                 {End::Stop, "stop request"}};
    for (const auto& c : cases) {
        for (int jobs : {1, 4}) {
            SCOPED_TRACE(Numbered(std::string(c.what) + ", jobs ", jobs));
            m_files.clear();
            const std::string folder = Numbered(Numbered("out", static_cast<int>(c.end), "_"), jobs);
            for (int i = 0; i < 6; ++i) {
                const std::string name = Numbered("p", i, ".bmp");
                if (i == 2 && c.end == End::Unreadable) {
                    Add(folder + "_in/" + name, testbmp::FlatBmp(6, 8, {1, 2, 3}));
                } else if (i == 2 && c.end == End::WrittenTwice) {
                    Add(folder + "_other/p1.bmp", testbmp::PhotoLikeBmp(32, 16, 7));
                } else {
                    Add(folder + "_in/" + name, testbmp::PhotoLikeBmp(32 + 16 * i, 16, static_cast<unsigned>(i)));
                }
            }
            if (c.end == End::WriteRefused) std::filesystem::create_directories(m_dir / folder / "p2.S08");
            RecordingHost host;
            host.options.input.classic = true;  // the 6-wide bitmap refused, not padded
            host.onPump = [&host, &c](int pump) {
                if (pump == 2 && c.end == End::Stop) host.stop = true;
            };
            const Outcome outcome = Run(jobs, host, folder);
            std::vector<std::string> written;
            for (const auto& file : outcome.files) written.push_back(file.first);
            EXPECT_EQ(written, (std::vector<std::string>{"p0.S08", "p1.S08"}));
            const size_t reported = c.end == End::Stop ? 2 : 3;
            ASSERT_EQ(outcome.reports.size(), reported);
            EXPECT_EQ(outcome.reports.back().first, static_cast<int>(reported) - 1);
            EXPECT_EQ(outcome.reports.back().second.empty(), c.end == End::Stop) << outcome.reports.back().second;
            EXPECT_EQ(outcome.message, c.end == End::Stop ? msg::kStopped : outcome.reports.back().second);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
                EXPECT_FALSE(entry.path().filename().string().starts_with(".pixmill-")) << entry.path();
            }
        }
    }
}
