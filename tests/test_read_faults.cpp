// Faults while reading a source: a file that comes up short after it was
// opened, or that is gone or replaced by the time it is converted, gets its
// message, and the next conversion works.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "support/QuietHost.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

class ReadFaults : public ::testing::Test {
   protected:
    std::string Convert(const fs::path& path) {
        return ConvertFile(path.string(), m_options, m_engine, &m_faults).message;
    }
    FileFaults m_faults;
    ConvertOptions m_options;
    Engine m_engine;
};

}  // namespace

TEST_F(ReadFaults, ShortReadInEveryModeThenTheSameFileConverts) {
    ScratchDir dir;
    const fs::path path = dir / "pic.bmp";
    WriteFile(path, testbmp::PhotoLikeBmp(32, 16));
    for (ScreenMode mode : kScreenModes) {
        SCOPED_TRACE("SCREEN " + std::to_string(Facts(mode).number));
        m_options.mode = mode;
        const std::string probe = Convert(path);
        if (!probe.empty()) {
            ADD_FAILURE() << "the picture itself is refused: " << probe;
            continue;
        }
        m_faults.shortRead = 0;
        EXPECT_EQ(Convert(path), msg::kReadError);
        EXPECT_EQ(Convert(path), "");
    }
}

// The second of three files comes up short: the first keeps its output, the
// run ends with the read message and holds nothing; the next run converts all.
TEST_F(ReadFaults, BatchEndsAtTheShortFileAndTheNextRunWorks) {
    ScratchDir dir;
    const std::vector<std::string> names = {"a", "b", "c"};
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        WriteFile(dir / (names[i] + ".bmp"), testbmp::PhotoLikeBmp(16, 8, static_cast<unsigned>(i)));
        files.push_back((dir / (names[i] + ".bmp")).string());
    }
    QuietHost host;
    host.options.mode = ScreenMode::Screen8;
    BatchRun run(m_engine);
    run.faults = &m_faults;
    m_faults.shortRead = 1;
    EXPECT_EQ(run.Run(files, host), msg::kReadError);
    EXPECT_FALSE(run.Busy());
    EXPECT_TRUE(fs::exists(dir / "a.S08"));
    EXPECT_FALSE(fs::exists(dir / "b.S08"));
    EXPECT_FALSE(fs::exists(dir / "c.S08"));

    EXPECT_EQ(run.Run(files, host), msg::kFinished);
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(dir / (name + ".S08"))) << name;
}

// Between being listed and being converted the file disappears or a folder
// takes its name: the open message, then the restored file converts.
TEST_F(ReadFaults, FileGoneOrReplacedAfterListing) {
    ScratchDir dir;
    const fs::path path = dir / "pic.bmp";
    const std::vector<uint8_t> picture = testbmp::PhotoLikeBmp(16, 8);
    m_options.mode = ScreenMode::Screen8;

    fs::remove(path);
    EXPECT_EQ(Convert(path), msg::kFileNotFound);
    fs::create_directory(path);
    EXPECT_EQ(Convert(path), msg::kCannotOpen);
    fs::remove(path);
    WriteFile(path, picture);
    EXPECT_EQ(Convert(path), "");
}
