// The one conversion of a picture's bytes, without the disk: the files it
// hands back are the files pixmill-cli writes for the same arguments, byte
// for byte and name for name, and its line is the line the command prints,
// for a converted picture and for a refused one alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/ConvertPicture.h"
#include "cli/CommandLine.h"
#include "support/CliRun.h"
#include "support/PictureFiles.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;     // the source's file name
    const char* options;  // the command line's options
    bool converts;
};

// Every file of a folder but the source, by path, with its bytes.
std::map<std::string, std::vector<uint8_t>> Outputs(const testbmp::ScratchDir& dir, const fs::path& source) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        if (entry.path() != source) files[entry.path().string()] = testbmp::ReadFile(entry.path());
    }
    return files;
}

std::vector<uint8_t> Source(const std::string& name) {
    const std::string extension = fs::path(name).extension().string();
    if (extension == ".bmp") return testbmp::PhotoLikeBmp(256, 212, 3);
    if (name == "exact.png") return testpic::WritePng(testpic::Smooth(256, 212), testpic::PngKind{});
    if (name == "wide.png") return testpic::WritePng(testpic::Smooth(300, 120), testpic::PngKind{});
    return std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
}

const Case kCases[] = {
    {"photo.bmp", "-s 5 --test-bmp", true},
    {"photo.bmp", "-s 7 --classic-input -m E --dither floyd --names msx", true},
    {"exact.png", "-s 12 --test-bmp --format raw", true},
    {"wide.png", "-s 6 --fit cover --format c", true},  // its line tells what was done to fit it
    {"wide.png", "-s 8 --fit none", false},
    {"photo.png", "-s 8 --classic-input", false},
    {"notes.png", "-s 10", false},
};

TEST(ConvertPicture, GivesTheFilesAndTheLineOfTheCommandLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.options);
        testbmp::ScratchDir dir;
        const fs::path source = dir / c.name;
        const std::vector<uint8_t> bytes = Source(c.name);
        testbmp::WriteFile(source, bytes);
        const CliRun run = RunCli(std::string(c.options) + " " + Quote(source.string()), dir);
        EXPECT_EQ(run.status, c.converts ? 0 : 1) << run.output;

        std::vector<std::string> args;
        for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
            end = std::string(c.options).find(' ', at);
            args.push_back(std::string(c.options).substr(at, end - at));
        }
        args.push_back(source.string());
        const CommandLine line = ParseCommandLine(args);
        ASSERT_EQ(line.action, CommandLine::Action::Convert) << line.error;
        const OutputRequest request{line.outputs, true, line.testBitmap};
        const ConvertedPicture converted = ConvertPicture(bytes, source.string(), line.options, request, Engine());

        EXPECT_EQ(converted.conversion.has_value(), c.converts);
        EXPECT_EQ(converted.message.empty(), c.converts);
        EXPECT_NE(run.output.find(converted.line + "\n"), std::string::npos) << converted.line << "\n" << run.output;
        std::map<std::string, std::vector<uint8_t>> made;
        for (const NamedFile& file : converted.files) made[file.name] = file.bytes;
        EXPECT_EQ(made.size(), converted.files.size());
        EXPECT_TRUE(made == Outputs(dir, source));
        EXPECT_EQ(converted.files.size() - converted.screenFiles, line.testBitmap && c.converts ? 1u : 0u);
    }
}

}  // namespace
