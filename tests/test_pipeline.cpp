// The command line in build pipelines: where outputs go, the MSX names, the
// data formats for game code, the language of the texts, --quiet, and the
// viewer reading pixels and palette kept apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/OutputPlan.h"
#include "core/Messages.h"
#include "screenfile/DataFormats.h"
#include "support/CliRun.h"
#include "support/TestBitmaps.h"
#include "support/WriteFailure.h"

namespace fs = std::filesystem;
using testbmp::ReadFile;
using testbmp::ScratchDir;
using testbmp::WriteFile;

namespace {

using Bytes = std::vector<uint8_t>;

// Nothing is checked here: from + count must not exceed the size of bytes, or the iterators run
// past its end. Tests that cut a fixed length assert the size first or rely on a full screen file.
Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The bytes of every array (C) or every labelled block (asm) of a text, in order.
std::vector<Bytes> Arrays(const std::string& text) {
    // One entry for each block opened, even if no byte follows, so comparing the whole result also
    // checks how many arrays the text has and in what order.
    std::vector<Bytes> arrays;
    // Group 1 takes the C form and group 2 the asm form: 0x1F and 01Fh both yield 1F. Only
    // upper-case hex digits match.
    const std::regex byte(R"((?:0x([0-9A-F]{2}))|(?:0([0-9A-F]{2})h))");
    std::istringstream lines(text);
    std::string line;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        // A C array opens with "] = {" and an asm block with a label ending in a colon. The
        // opening line itself is skipped, so a size written in it is never read as data.
        if (line.find("] = {") != std::string::npos || (!line.empty() && line.back() == ':')) {
            arrays.emplace_back();
            inBlock = true;
            continue;
        }
        // Both byte forms begin with a 0, so a line without one has no data. A line such as "};"
        // is therefore passed over without closing the block.
        if (!inBlock || line.find("0") == std::string::npos || line.rfind("/*", 0) == 0) continue;
        // Data lines are indented by four spaces. An unindented line with a 0 in it, such as a
        // #define, closes the block, so its digits are not added to the last array.
        if (line.rfind("    ", 0) != 0) {
            inBlock = false;
            continue;
        }
        for (std::sregex_iterator at(line.begin(), line.end(), byte), end; at != end; ++at) {
            // Just one of the two groups takes part in a match, so the other must not be read as
            // the number.
            const std::string hex = (*at)[1].matched ? (*at)[1].str() : (*at)[2].str();
            arrays.back().push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
        }
    }
    return arrays;
}

std::string TextOf(const fs::path& path) {
    const Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// What one mode is expected to write. A page's pixel bytes are lineBytes times its entry in lines,
// and paletteAt counts from the end of the seven-byte BSAVE header, not from the start of the
// file.
struct ModeCase {
    // Must begin with "-s " and the mode's digit, because the test takes args[3] to build the name
    // of the MSX palette file.
    const char* args;
    int width, height;
    std::vector<const char*> pages;  // BSAVE names of the default run
    size_t lineBytes;
    // Runs parallel to pages, and the entries add up to height. With two pages an odd height gives
    // the extra line to the first: 21 becomes 11 and 10.
    std::vector<size_t> lines;       // picture lines on each page
    size_t paletteAt, paletteBytes;  // the palette table in the BSAVE data (0 bytes: none)
};

// The rows cover one page and interlaced pairs, the short 8-byte palette of screen 6, modes
// without a palette table, and a full 256-line page, where the BSAVE image falls one byte short.
const ModeCase kModes[] = {
    {"-s 5", 64, 20, {"p.S05"}, 128, {20}, 0x7680, 32},
    {"-s 6 -c 3", 80, 21, {"p.S60", "p.S61"}, 128, {11, 10}, 0x7680, 8},
    {"-s 7 --no-interlace", 64, 12, {"p.S70"}, 256, {12}, 0xFA80, 32},
    {"-s 7", 40, 9, {"p.S70", "p.S71"}, 256, {5, 4}, 0xFA80, 32},
    {"-s 8", 16, 8, {"p.S08"}, 256, {8}, 0, 0},
    {"-s 12", 16, 256, {"p.S12"}, 256, {256}, 0, 0},
};

}  // namespace

// raw and c hold exactly the BSAVE files' pixel lines and palette table; asm
// the same bytes as db lines; --names msx gives the same bytes under MSX names.
TEST(DataFormats, HoldTheBytesOfTheScreenFiles) {
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.args);
        // A fresh folder for each mode keeps an earlier row's p.pal from being found in a mode
        // that must not write one.
        ScratchDir dir;
        WriteFile(dir / "p.bmp", testbmp::PhotoLikeBmp(mode.width, mode.height));
        const std::string source = Quote((dir / "p.bmp").string());
        const std::string args = std::string(mode.args) + " ";
        // This default run gives the reference files beside the source; all the other outputs are
        // compared with them.
        ASSERT_EQ(RunCli(args + source, dir).status, 0);
        ASSERT_EQ(RunCli(args + "--names msx -d " + Quote((dir / "msx").string()) + " " + source, dir).status, 0);
        for (const char* format : {"raw", "c", "asm"}) {
            ASSERT_EQ(RunCli(args + "--format " + format + " " + source, dir).status, 0) << format;
        }
        // The raw run under MSX names is needed for the separate palette file, which is checked at
        // the end of the loop.
        ASSERT_EQ(
            RunCli(args + "--format raw --names msx -d " + Quote((dir / "msx").string()) + " " + source, dir).status,
            0);

        Bytes pixels, palette;
        std::vector<Bytes> arrays;
        for (size_t page = 0; page < mode.pages.size(); ++page) {
            const Bytes bsave = ReadFile(dir / mode.pages[page]);
            // A 256-line page holds one byte more than its BSAVE image can.
            const size_t bytes = std::min(mode.lineBytes * mode.lines[page], bsave.size() - 7);
            // The seven header bytes are skipped. For screen 12, 256 lines of 256 bytes make
            // 65536, but the file has only 65535 after its header, so the smaller count is used.
            arrays.push_back(Slice(bsave, 7, bytes));
            // Each page overwrites the palette of the one before, so for a pair it is the second
            // page's table that is compared.
            if (mode.paletteBytes != 0) palette = Slice(bsave, 7 + mode.paletteAt, mode.paletteBytes);
        }
        // The pages are joined before the palette is appended to arrays; in the other order the
        // palette would count as pixels.
        for (const Bytes& page : arrays) pixels.insert(pixels.end(), page.begin(), page.end());
        if (!palette.empty()) {
            // The data formats write 32 palette bytes in every mode that has a table, so the 8
            // bytes of screen 6 are filled up with zeros.
            palette.resize(32, 0);
            arrays.push_back(palette);
        }

        const Bytes raw = ReadFile(dir / "p.raw");
        const bool wholePage = mode.lines[0] == 256;
        // Raw data has no BSAVE end address to limit it, so it keeps the last byte of a full page:
        // 65536 against 65535.
        EXPECT_EQ(raw.size(), pixels.size() + (wholePage ? 1 : 0));
        EXPECT_EQ(Slice(raw, 0, pixels.size()), pixels);
        EXPECT_EQ(fs::exists(dir / "p.pal"), !palette.empty());
        if (!palette.empty()) {
            EXPECT_EQ(ReadFile(dir / "p.pal"), palette);
        }

        for (const char* text : {"p.h", "p.asm"}) {
            std::vector<Bytes> got = Arrays(TextOf(dir / text));
            // The text formats also hold the full page's last byte, for which the BSAVE file
            // offers nothing to compare.
            if (wholePage) got[0].pop_back();
            // Compares the pages in order and then the palette, so an interlaced screen 7 picture
            // must give exactly three arrays.
            EXPECT_EQ(got, arrays) << text;
        }
        // The size in the header is that of one page, not of the whole picture: for 20 lines of
        // screen 5 it is 20 * 128 = 2560.
        const size_t firstPage = arrays[0].size() + (wholePage ? 1 : 0);
        EXPECT_NE(TextOf(dir / "p.h").find("#define P_PIXELS_SIZE " + std::to_string(firstPage)), std::string::npos);

        // The MSX names: the same bytes.
        const char* msxNames[][2] = {{"p.S05", "p.SC5"}, {"p.S60", "p.SC6"}, {"p.S61", "p.S16"}, {"p.S70", "p.SC7"},
                                     {"p.S71", "p.S17"}, {"p.S08", "p.SC8"}, {"p.S12", "p.SCC"}};
        for (const char* page : mode.pages) {
            for (const auto& [classic, msx] : msxNames) {
                // One side is made a std::string so that the characters are compared; two const
                // char pointers would compare addresses.
                if (std::string(page) == classic) {
                    EXPECT_EQ(ReadFile(dir / "msx" / msx), ReadFile(dir / page)) << msx;
                }
            }
        }
        if (!palette.empty()) {
            // args[3] is the mode digit, so "-s 5" leads to p.PL5.
            const std::string name = std::string("p.PL") + mode.args[3];
            EXPECT_EQ(ReadFile(dir / "msx" / name), palette);
        }
    }
}

TEST(DataFormats, LinesLimitEachPage) {
    ScratchDir dir;
    // Interlaced, 424 lines make 212 on each page, so a limit of 192 really cuts both of them.
    WriteFile(dir / "t.bmp", testbmp::PhotoLikeBmp(64, 424));
    const std::string source = Quote((dir / "t.bmp").string());
    ASSERT_EQ(RunCli("-s 7 " + source, dir).status, 0);
    ASSERT_EQ(RunCli("-s 7 --format raw --lines 192 " + source, dir).status, 0);
    const Bytes raw = ReadFile(dir / "t.raw");
    // Asserted, not just expected, because the slices below read up to this size. The two pages
    // follow each other in one file, the second starting at 192 * 256.
    ASSERT_EQ(raw.size(), 2u * 192 * 256);
    EXPECT_EQ(Slice(raw, 0, 192 * 256), Slice(ReadFile(dir / "t.S70"), 7, 192 * 256));
    EXPECT_EQ(Slice(raw, 192 * 256, 192 * 256), Slice(ReadFile(dir / "t.S71"), 7, 192 * 256));

    WriteFile(dir / "t5.bmp", testbmp::PhotoLikeBmp(64, 100));
    // The output name starts with a digit and has a space, neither of which a C identifier allows
    // there. Eight lines of 128 bytes give the 1024 looked for below.
    ASSERT_EQ(RunCli("-s 5 --format c --lines 8 -o " + Quote((dir / "8 title.h").string()) + " " +
                         Quote((dir / "t5.bmp").string()),
                     dir)
                  .status,
              0);
    const std::string header = TextOf(dir / "8 title.h");
    // The symbol comes from the -o name, not from the source t5.bmp, and the size macro is its
    // upper-case form.
    EXPECT_NE(header.find("static const unsigned char _8_title_pixels[_8_TITLE_PIXELS_SIZE]"), std::string::npos);
    EXPECT_NE(header.find("#define _8_TITLE_PIXELS_SIZE 1024"), std::string::npos);
    EXPECT_NE(header.find("#define _8_TITLE_PALETTE_SIZE 32"), std::string::npos);
}

// Each byte that is not an ASCII letter or digit turns into an underscore, so the one kanji, three
// bytes in UTF-8, gives three. A leading digit gets an underscore in front, and an empty name
// falls back to "picture".
TEST(DataFormats, SymbolNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"title", "title"}, {"Title-2.final", "Title_2_final"}, {"1up", "_1up"}, {"", "picture"}, {"写", "___"}};
    for (const auto& [name, symbol] : cases) EXPECT_EQ(SymbolName(name), symbol) << name;
}

// -o names the first output and the rest follow it; -d puts everything, the
// test bitmap too, in a folder it makes; the default stays beside the source.
TEST(Placement, OutputNamesAndFolders) {
    // The second page's name follows the first as given: a.sc7 leads to a.s17 in lower case and
    // b.S70 to b.S71. The ending .bin tells nothing, so there --names decides.
    struct Case {
        const char* args;
        // The complete list of new files; one too many fails the case just as a missing one does.
        std::vector<const char*> made;  // relative to the scratch folder
    } cases[] = {
        {"-s 7 --test-bmp", {"src/t.S70", "src/t.S71", "src/TEST_t.bmp"}},
        {"-s 7 -o out/a.sc7", {"out/a.sc7", "out/a.s17"}},
        {"-s 7 -o out/b.S70", {"out/b.S70", "out/b.S71"}},
        {"-s 7 --names msx -o out/c.bin", {"out/c.bin", "out/c.S17"}},
        {"-s 7 --names msx --test-bmp -d out/new/deep",
         {"out/new/deep/t.SC7", "out/new/deep/t.S17", "out/new/deep/TEST_t.bmp"}},
        {"-s 5 --format raw -o out/pic.bin", {"out/pic.bin", "out/pic.pal"}},
        {"-s 5 --test-bmp -o out/d.sc5", {"out/d.sc5", "out/TEST_d.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ScratchDir dir;
        fs::create_directories(dir / "src");
        // out exists beforehand for the -o cases, but out/new/deep does not, so the -d case has to
        // create it.
        fs::create_directories(dir / "out");
        WriteFile(dir / "src" / "t.bmp", testbmp::PhotoLikeBmp(32, 16));
        // The paths in the cases are relative, so the shell changes to the scratch folder first.
        const std::string command = "cd " + Quote(dir.path().string()) + " && " + PIXMILL_CLI_PATH + " " + c.args +
                                    " src/t.bmp > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::vector<std::string> made;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const std::string name = fs::relative(entry.path(), dir.path()).string();
            if (entry.is_regular_file() && name != "src/t.bmp") made.push_back(name);
        }
        // A directory walk has no fixed order, so both lists are sorted before they are compared.
        std::sort(made.begin(), made.end());
        std::vector<std::string> want(c.made.begin(), c.made.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(made, want);
    }
}

// Two sources that would write one output in one run: the second is refused.
TEST(Placement, TwoSourcesOfOneOutputName) {
    ScratchDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    WriteFile(dir / "a" / "x.bmp", testbmp::PhotoLikeBmp(16, 8));
    WriteFile(dir / "b" / "x.bmp", testbmp::FlatBmp(16, 8, {9, 9, 9}));
    const CliRun run = RunCli("-s 8 -d " + Quote((dir / "out").string()) + " " + Quote((dir / "a/x.bmp").string()) +
                                  " " + Quote((dir / "b/x.bmp").string()),
                              dir);
    // One refused source is enough to make the whole run end with 1. The message must name both
    // the output and the source that wrote it first.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.output.find(msg::Fill(msg::kOutputWrittenTwice, (dir / "out/x.S08").string(), (dir / "a/x.bmp").string())),
        std::string::npos)
        << run.output;
    // Status 2 stands for a command line that is refused, against 1 for a file that fails. These
    // runs name sources this test never creates: one -o for two sources, -o together with -d,
    // --lines without a data format, and unknown values.
    EXPECT_EQ(RunCli("-s 8 -o y.S08 a.bmp b.bmp", dir).status, 2);
    EXPECT_EQ(RunCli("-s 8 -o y.S08 -d out a.bmp", dir).status, 2);
    EXPECT_EQ(RunCli("-s 8 --lines 192 a.bmp", dir).status, 2);
    EXPECT_EQ(RunCli("-s 8 --format png a.bmp", dir).status, 2);
    EXPECT_EQ(RunCli("-s 8 --names dos a.bmp", dir).status, 2);
}

// A failed write names the output and why; --quiet prints failures only.
TEST(Scripts, FailureLinesAndQuiet) {
    ScratchDir dir;
    WriteFile(dir / "a.bmp", testbmp::PhotoLikeBmp(16, 8));
    // 304 characters exceed the 255 bytes that common file systems allow for one name, so creating
    // the file fails even for a user with every permission.
    const std::string tooLong = (dir / (std::string(300, 'n') + ".S08")).string();
    const CliRun failed = RunCli("-s 8 -o " + Quote(tooLong) + " " + Quote((dir / "a.bmp").string()), dir);
    EXPECT_EQ(failed.status, 1);
    // The line starts with the source, then gives the output and the reason, so a build log shows
    // which input was at fault.
    EXPECT_NE(failed.output.find((dir / "a.bmp").string() + ": " + CannotCreate(tooLong, msg::kWhyNameTooLong)),
              std::string::npos)
        << failed.output;

    const CliRun quiet = RunCli("-q -s 8 " + Quote((dir / "a.bmp").string()), dir);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.output, "");
    const CliRun quietFailure = RunCli("--quiet -s 8 " + Quote((dir / "gone.bmp").string()), dir);
    EXPECT_EQ(quietFailure.status, 1);
    EXPECT_NE(quietFailure.output.find((dir / "gone.bmp").string() + ": " + msg::kFileNotFound), std::string::npos);
}

// English unless the locale is Japanese, as gettext chooses.
TEST(Language, FollowsTheLocale) {
    ScratchDir dir;
    // The classic input stage's refusal of a name that is not a bitmap's.
    const std::string args = "--classic-input " + Quote((dir / "x.png").string());
    // The rows pin down the precedence: LC_MESSAGES overrides LANG, and LANGUAGE overrides the
    // language that the locale would choose.
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"LANG=C", "please specify a BMP file"},
        {"LANG=en_US.UTF-8", "please specify a BMP file"},
        {"LANG=ja_JP.UTF-8", "ＢＭＰファイルを指定して下さい"},
        {"LC_ALL=ja_JP.UTF-8 LANGUAGE=ja", "ＢＭＰファイルを指定して下さい"},
        {"LANG=ja_JP.UTF-8 LC_MESSAGES=C", "please specify a BMP file"},
        {"LANG=ja_JP.UTF-8 LANGUAGE=en", "please specify a BMP file"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(args, dir, c.locale);
        EXPECT_EQ(run.status, 1) << c.locale;
        // The whole output is compared, so an additional line in either language fails the case.
        EXPECT_EQ(run.output, (dir / "x.png").string() + ": " + c.text + "\n") << c.locale;
    }
    EXPECT_NE(RunCli("--help", dir, "LANG=ja_JP.UTF-8").output.find("使い方: pixmill-cli"), std::string::npos);
}

// The README's Makefile: out/%.sc5 from gfx/%.bmp.
TEST(Scripts, ReadmeMakefile) {
    std::ifstream readme(std::string(PIXMILL_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find("# Makefile: out/%.sc5 from gfx/%.bmp");
    ASSERT_NE(start, std::string::npos);
    // The Makefile ends at the first blank line, so the README must keep it in one unbroken block.
    // If no blank line follows, substr takes the rest of the text.
    const size_t end = all.find("\n\n", start);
    std::string makefile;
    std::istringstream lines(all.substr(start, end - start));
    std::string line;
    // The README indents its code by four spaces.
    while (std::getline(lines, line)) makefile += (line.rfind("    ", 0) == 0 ? line.substr(4) : line) + "\n";

    ScratchDir dir;
    fs::create_directories(dir / "gfx");
    WriteFile(dir / "gfx" / "title.bmp", testbmp::PhotoLikeBmp(64, 32));
    WriteFile(dir / "gfx" / "logo.bmp", testbmp::PhotoLikeBmp(32, 16, 7));
    WriteFile(dir / "Makefile", Bytes(makefile.begin(), makefile.end()));
    // A variable set on make's command line overrides an assignment in the Makefile, so the built
    // program is run whatever the README sets.
    const std::string command = "make -s -C " + Quote(dir.path().string()) + " PIXMILL=" + PIXMILL_CLI_PATH + " > " +
                                Quote((dir / "make.log").string()) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << TextOf(dir / "make.log");
    for (const char* name : {"title", "logo"}) {
        ASSERT_TRUE(fs::exists(dir / "out" / (std::string(name) + ".sc5"))) << makefile;
        // The direct run writes its .S05 beside the source in gfx, giving the reference for the
        // file that make put in out.
        RunCli("-s 5 " + Quote((dir / "gfx" / (std::string(name) + ".bmp")).string()), dir);
        EXPECT_EQ(ReadFile(dir / "out" / (std::string(name) + ".sc5")),
                  ReadFile(dir / "gfx" / (std::string(name) + ".S05")));
    }
}

// Pixels and palette kept apart (.SR5 + .PL5, --palette) show as the whole screen file does.
TEST(ViewerSplitFiles, ShowAsTheWholeScreenFile) {
    ScratchDir dir;
    WriteFile(dir / "g.bmp", testbmp::PhotoLikeBmp(64, 40));
    ASSERT_EQ(RunCli("-s 5 " + Quote((dir / "g.bmp").string()), dir).status, 0);
    ASSERT_EQ(RunCli("-s 5 --format raw --names msx " + Quote((dir / "g.bmp").string()), dir).status, 0);
    const Bytes whole = ReadFile(dir / "g.S05");
    // The pixels as a BSAVE image of the pixel area alone, the palette apart.
    Bytes pixels = Slice(whole, 0, 7 + 0x6A00);
    // Bytes 3 and 4 of the header hold the end address, low byte first. The area of 0x6A00 bytes
    // starts at 0, so its last address is 0x69FF.
    pixels[3] = 0xFF;
    pixels[4] = 0x69;
    WriteFile(dir / "G.SR5", pixels);
    // The capital G keeps this pair and its G.png apart from g.S05 and g.png, which needs a file
    // system that tells upper from lower case.
    fs::copy_file(dir / "g.PL5", dir / "G.PL5");
    // A BSAVE header for addresses 0x7680 to 0x769F, low bytes first: exactly the 32 bytes of the
    // palette table.
    Bytes bsavePalette = {0xFE, 0x80, 0x76, 0x9F, 0x76, 0, 0};
    const Bytes raw = ReadFile(dir / "g.PL5");
    bsavePalette.insert(bsavePalette.end(), raw.begin(), raw.end());
    WriteFile(dir / "bsave.pal", bsavePalette);
    // No plain.PL5 lies beside this copy, so its colours can come only from --palette or the
    // default.
    fs::copy_file(dir / "G.SR5", dir / "plain.SR5");

    const auto view = [&](const std::string& args) { return RunCli("view " + args, dir); };
    // Writes g.png, the reference for the pictures below.
    ASSERT_EQ(view(Quote((dir / "g.S05").string())).status, 0);
    const CliRun beside = view(Quote((dir / "G.SR5").string()));
    ASSERT_EQ(beside.status, 0) << beside.output;
    EXPECT_NE(beside.output.find("G.PL5"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "G.png"), ReadFile(dir / "g.png"));
    // The same palette in three forms: the bare 32 bytes, a BSAVE file of the table alone, and a
    // whole screen file that contains it.
    for (const char* palette : {"g.PL5", "bsave.pal", "g.S05"}) {
        const CliRun run = view("--palette " + Quote((dir / palette).string()) + " -o " +
                                Quote((dir / "p.png").string()) + " " + Quote((dir / "plain.SR5").string()));
        ASSERT_EQ(run.status, 0) << palette << run.output;
        EXPECT_EQ(ReadFile(dir / "p.png"), ReadFile(dir / "g.png")) << palette;
    }
    // Without its palette the split file shows the MSX2 colours, and says so.
    const CliRun plain = view(Quote((dir / "plain.SR5").string()));
    EXPECT_NE(plain.output.find("MSX2 default palette"), std::string::npos);
    // A palette file of another size is refused with the reason.
    WriteFile(dir / "short.pal", Bytes(31, 0));
    const CliRun refused =
        view("--palette " + Quote((dir / "short.pal").string()) + " " + Quote((dir / "plain.SR5").string()));
    // 31 bytes are one short of a bare palette, and the file must be refused rather than shown in
    // default colours.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("not a palette file"), std::string::npos) << refused.output;
}

// An interlaced pair under the MSX names is shown as one picture, as the classic pair is.
TEST(ViewerSplitFiles, MsxNamedPairs) {
    ScratchDir dir;
    WriteFile(dir / "i.bmp", testbmp::PhotoLikeBmp(64, 50));
    ASSERT_EQ(RunCli("-s 7 " + Quote((dir / "i.bmp").string()), dir).status, 0);
    // The same picture again as m.sc7 and m.s17, whose names differ in more than a last digit.
    ASSERT_EQ(RunCli("-s 7 -o " + Quote((dir / "m.sc7").string()) + " " + Quote((dir / "i.bmp").string()), dir).status,
              0);
    ASSERT_EQ(RunCli("view " + Quote((dir / "i.S71").string()), dir).status, 0);
    // The second page is given on purpose: the viewer has to find m.sc7 from it and still put the
    // lines of the two pages in the right order, or the pictures would differ.
    const CliRun run = RunCli("view " + Quote((dir / "m.s17").string()), dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("m.sc7"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "m.png"), ReadFile(dir / "i.png"));
}
