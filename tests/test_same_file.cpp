// One file under two spellings, as users name them: an output is never
// written over an input of the same run, nor written for two inputs, whether
// the names differ by "./", letter case of the source, a hard link or a link.
// A view reads palette files too, and writes its PNG unasked only where no
// file is or where its own PNG is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "files/RunFiles.h"
#include "support/CliRun.h"
#include "support/TestBitmaps.h"
#include "support/WriteFailure.h"

namespace fs = std::filesystem;
using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

// A SCREEN 5 or 8 file whose pixels all hold one byte.
std::vector<uint8_t> ScreenFile(size_t vramBytes, uint8_t fill) {
    std::vector<uint8_t> file(7 + vramBytes, fill);
    file[0] = 0xFE;
    file[1] = file[2] = file[5] = file[6] = 0;
    testbmp::PutLe16(file, 3, static_cast<unsigned>(vramBytes - 1));
    return file;
}

std::vector<uint8_t> Bitmap(int red) { return testbmp::FlatBmp(16, 8, {red, 40, 200}); }

// What a lone run makes of one file: pixmill-cli's output file name in a fresh folder.
std::vector<uint8_t> MadeAlone(const std::string& args, const std::string& source, const std::vector<uint8_t>& bytes,
                               const std::string& output) {
    ScratchDir alone;
    WriteFile(alone / source, bytes);
    RunCli(args + " " + Quote((alone / source).string()), alone);
    return ReadFile(alone / output);
}

struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> make;
    std::vector<std::string> args;  // names are taken inside the folder unless they start with '-'
    int status;
    std::vector<std::string> says;                      // each %d stands for the folder
    std::map<std::string, std::vector<uint8_t>> holds;  // files and their bytes after the run
};

std::string InFolder(const std::string& text, const fs::path& dir) {
    std::string result = text;
    for (size_t at; (at = result.find("%d")) != std::string::npos;) result.replace(at, 2, dir.string());
    return result;
}

}  // namespace

TEST(SameFile, UnderTwoSpellings) {
    const std::vector<uint8_t> white5 = ScreenFile(0x76A0, 0xFF);
    const std::vector<uint8_t> black7 = ScreenFile(0xFAA0, 0x00);
    const std::vector<uint8_t> grey8 = ScreenFile(256 * 8, 0x92);
    const std::vector<uint8_t> png5 = MadeAlone("view", "X.S05", white5, "X.png");
    const std::vector<uint8_t> s8a = MadeAlone("-s 8", "a.bmp", Bitmap(250), "a.S08");
    // 32 palette bytes: slots of every level of red, blue and green.
    std::vector<uint8_t> palette(32);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 2 == 0 ? 0x70 - i / 2 : i % 8);
    const std::vector<uint8_t> s8b = MadeAlone("-s 8", "a.bmp", Bitmap(10), "a.S08");

    const std::vector<Case> cases = {
        {"two screen files of one name, one given with ./",
         [&](const fs::path& d) {
             WriteFile(d / "X.S05", white5);
             WriteFile(d / "X.S70", black7);
         },
         {"view", "X.S05", "./X.S70"},
         1,
         {"%d/./X.png already shows %d/X.S05"},
         {{"X.png", png5}, {"X.S70", black7}}},
        {"a screen file named like a PNG",
         [&](const fs::path& d) { WriteFile(d / "title.png", white5); },
         {"view", "-s", "5", "title.png"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/title.png", "%d/title.png")},
         {{"title.png", white5}}},
        {"-o naming the input",
         [&](const fs::path& d) { WriteFile(d / "GAME.S05", white5); },
         {"view", "-o", "./GAME.S05", "GAME.S05"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/./GAME.S05", "%d/GAME.S05")},
         {{"GAME.S05", white5}}},
        {"-o naming a hard link of the input",
         [&](const fs::path& d) {
             WriteFile(d / "GAME.S05", white5);
             fs::create_hard_link(d / "GAME.S05", d / "hard.png");
         },
         {"view", "-o", "hard.png", "GAME.S05"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/hard.png", "%d/GAME.S05")},
         {{"GAME.S05", white5}}},
        {"-o naming a link to the input",
         [&](const fs::path& d) {
             WriteFile(d / "GAME.S05", white5);
             fs::create_symlink("GAME.S05", d / "link.png");
         },
         {"view", "-o", "link.png", "GAME.S05"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/link.png", "%d/GAME.S05")},
         {{"GAME.S05", white5}}},
        {"-o naming the second page, which is read with the first",
         [&](const fs::path& d) {
             WriteFile(d / "P.S70", black7);
             WriteFile(d / "P.S71", black7);
         },
         {"view", "-o", "P.S71", "P.S70"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/P.S71", "%d/P.S71")},
         {{"P.S71", black7}}},
        {"the picture a screen file was converted from, beside it",
         [&](const fs::path& d) {
             WriteFile(d / "title.S05", white5);
             WriteFile(d / "title.png", Bitmap(250));
         },
         {"view", "title.S05"},
         1,
         {"%d/title.png is there already and was not made by the viewer"},
         {{"title.png", Bitmap(250)}}},
        {"the viewer's own PNG of an earlier run is made again",
         [&](const fs::path& d) {
             WriteFile(d / "X.S05", white5);
             WriteFile(d / "X.png", png5);
         },
         {"view", "X.S05"},
         0,
         {"-> %d/X.png"},
         {{"X.png", png5}}},
        {"-o replaces a picture when asked",
         [&](const fs::path& d) {
             WriteFile(d / "title.S05", white5);
             WriteFile(d / "title.png", Bitmap(250));
         },
         {"view", "-o", "title.png", "title.S05"},
         0,
         {"-> %d/title.png"},
         {{"title.png", png5}}},
        {"-o naming the palette file given",
         [&](const fs::path& d) {
             WriteFile(d / "a.S05", white5);
             WriteFile(d / "p.pal", palette);
         },
         {"view", "--palette", "p.pal", "-o", "p.pal", "a.S05"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/p.pal", "%d/p.pal")},
         {{"p.pal", palette}}},
        {"-o naming the palette file read beside the screen file",
         [&](const fs::path& d) {
             WriteFile(d / "p.SR5", white5);
             WriteFile(d / "p.PL5", palette);
         },
         {"view", "-o", "p.PL5", "p.SR5"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/p.PL5", "%d/p.PL5")},
         {{"p.PL5", palette}}},
        {"a page named twice is shown once",
         [&](const fs::path& d) {
             WriteFile(d / "X.S05", white5);
             fs::create_symlink("X.S05", d / "Y.S05");
         },
         {"view", "X.S05", "./X.S05", "Y.S05"},
         0,
         {"%d/./X.S05: shown in %d/X.png", "%d/Y.S05: shown in %d/X.png"},
         {{"X.png", png5}}},
        {"the test bitmap of one picture is the next picture",
         [&](const fs::path& d) {
             WriteFile(d / "x.bmp", Bitmap(250));
             WriteFile(d / "TEST_x.bmp", Bitmap(10));
         },
         {"-s", "8", "--test-bmp", "x.bmp", "TEST_x.bmp"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/TEST_x.bmp", "%d/TEST_x.bmp")},
         {{"TEST_x.bmp", Bitmap(10)}}},
        {"two pictures whose names differ in letter case",
         [&](const fs::path& d) {
             WriteFile(d / "a.bmp", Bitmap(250));
             WriteFile(d / "a.BMP", Bitmap(10));
         },
         {"-s", "8", "a.bmp", "a.BMP"},
         1,
         {msg::Fill(msg::kOutputWrittenTwice, "%d/a.S08", "%d/a.bmp")},
         {{"a.S08", s8a}}},
        {"a screen file that is a hard link of a later picture",
         [&](const fs::path& d) {
             WriteFile(d / "a.bmp", Bitmap(250));
             WriteFile(d / "b.bmp", Bitmap(10));
             fs::create_hard_link(d / "b.bmp", d / "a.S08");
         },
         {"-s", "8", "a.bmp", "b.bmp"},
         1,
         {msg::Fill(msg::kOutputIsInput, "%d/a.S08", "%d/b.bmp")},
         {{"b.bmp", Bitmap(10)}}},
        {"a folder listed among the pictures, named like an output",
         [&](const fs::path& d) {
             WriteFile(d / "a.bmp", Bitmap(10));
             // A folder stands for the pictures in it: one, so that it is taken.
             fs::create_directory(d / "a.S08");
             WriteFile(d / "a.S08" / "x.bmp", Bitmap(10));
         },
         {"-s", "8", "a.bmp", "a.S08"},
         1,
         {"%d/a.bmp: " + CannotCreate("%d/a.S08", msg::kWhyIsFolder)},
         {}},
        {"one picture named twice is converted twice",
         [&](const fs::path& d) { WriteFile(d / "a.bmp", Bitmap(10)); },
         {"-s", "8", "a.bmp", "./a.bmp"},
         0,
         {"%d/./a.bmp: ok", msg::kFinished},
         {{"a.S08", s8b}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        c.make(dir.path());
        std::string args;
        for (const std::string& arg : c.args) {
            const bool name =
                arg[0] != '-' && arg != "view" && arg.find_first_not_of("0123456789") != std::string::npos;
            args += ' ';  // in steps: GCC 12 warns falsely on " " + a string
            args += Quote(name ? (dir / arg).string() : arg);
        }
        const CliRun run = RunCli(args, dir);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& text : c.says) {
            EXPECT_NE(run.output.find(InFolder(text, dir.path())), std::string::npos) << run.output;
        }
        for (const auto& [name, bytes] : c.holds) EXPECT_EQ(ReadFile(dir / name), bytes) << name;
    }
}

// The window's batch shares the run, so the identities themselves are
// checked too: spellings of one file meet before and after it exists.
TEST(SameFile, KeysOfOneFileMeet) {
    ScratchDir dir;
    const std::string here = (dir / "x.png").string();
    const std::string there = (dir / "sub" / ".." / "x.png").string();
    fs::create_directory(dir / "sub");
    EXPECT_EQ(KeyOfFile(here), KeyOfFile(there));  // not there yet
    WriteFile(dir / "x.png", {1});
    EXPECT_EQ(KeyOfFile(here), KeyOfFile(there));
    fs::create_symlink(dir / "x.png", dir / "l.png");
    fs::create_hard_link(dir / "x.png", dir / "h.png");
    EXPECT_EQ(KeyOfFile(here), KeyOfFile((dir / "l.png").string()));
    EXPECT_EQ(KeyOfFile(here), KeyOfFile((dir / "h.png").string()));
    EXPECT_NE(KeyOfFile(here), KeyOfFile((dir / "y.png").string()));
}
