// Option parsing: long and short forms, values checked against each mode.
#include "cli/CommandLine.h"

#include <cstdlib>
#include <utility>

#include "cli/ArgumentWalk.h"
#include "core/Messages.h"

namespace {

bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

struct Switch {
    const char* on;
    const char* off;
    bool ConvertOptions::*option;
};

const Switch kSwitches[] = {
    {"--interlace", "--no-interlace", &ConvertOptions::interlace},
    {"--force-white", "--no-force-white", &ConvertOptions::forceWhite},
    {"--mid-color", "--no-mid-color", &ConvertOptions::midColor},
    {"--tile", "--no-tile", &ConvertOptions::tile},
    {"--black0", "--no-black0", &ConvertOptions::color0Black},
};

// The options of the help: the words, then what they do.
struct HelpLine {
    const char* words;
    const char* meaning;
};

const HelpLine kHelpLines[] = {
    {"-s, --screen N", msg::Mark("screen mode: 2, 3, 4, 5, 6, 7, 8, 10 or 12 (default 7)")},
    {"-c, --colors N", msg::Mark("colours: 2..16 for SCREEN 5 and 7 (default 16), 2..4 for SCREEN 6 (default 4)")},
    {"-m, --method X",
     msg::Mark("palette creation method A, B, C, D or E (default A; E: chosen by eye, with the dither in view)")},
    {"    --dither D", msg::Mark("none, carry, floyd, sierra, bayer4 or bayer8 (default carry with --mid-color, none "
                                 "without; a chosen dither replaces --mid-color)")},
    {"    --msx1-palette P", msg::Mark("the colours SCREEN 2, 3 and 4 assume: msx2 (default: an MSX2's), tms9918 "
                                       "(from the chip's voltages), toshiba (a Toshiba chip, measured) or classic")},
    {"    --interlace", msg::Mark("interlaced SCREEN 6/7 pictures of up to 424 lines (default)")},
    {"    --no-interlace", msg::Mark("212 lines, each shown twice in the preview")},
    {"    --force-white", msg::Mark("force a white palette colour")},
    {"    --no-force-white", msg::Mark("(default)")},
    {"    --mid-color", msg::Mark("intermediate colours by carried error")},
    {"    --no-mid-color", msg::Mark("(default)")},
    {"    --tile", msg::Mark("flat areas as two-colour patterns")},
    {"    --no-tile", msg::Mark("(default)")},
    {"    --black0", msg::Mark("palette colour 0 is black (default)")},
    {"    --no-black0", msg::Mark("colour 0 is chosen like the others")},
    {"    --test-bmp", msg::Mark("also write TEST_<name>.bmp showing the result")},
    {"    --keep-going", msg::Mark("a file that fails is reported and the others are still converted (by default the "
                                   "run stops at the first failure)")},
    {"    --fit MODE", msg::Mark("a picture the mode does not take is scaled: contain (default) shows all of it, "
                                 "the rest of the screen the background; cover fills the screen, its middle kept; "
                                 "stretch fills it, shape given up; none refuses it")},
    {"    --align A", msg::Mark("where contain puts a picture smaller than the screen: center (default), top-left")},
    {"    --filter F", msg::Mark("scaling filter: smooth (default), sharp, box, nearest (pixel art)")},
    {"    --background RRGGBB", msg::Mark("colour under transparent pixels, in hexadecimal (default 000000)")},
    {"    --classic-input", msg::Mark("24-bit BMP files only, within the mode's limits, taken as they are")},
    {"-o, --output FILE",
     msg::Mark("name the output FILE (one source; a second page and a palette are named from it)")},
    {"-d, --dir DIR", msg::Mark("write the outputs into folder DIR, made when missing (default: beside each source)")},
    {"    --names msx", msg::Mark("name screen files .SC5 .SC6 .SC7 .SC8 .SCA .SCC (second pages .S16 .S17)")},
    {"    --names classic", msg::Mark(".S05 .S60/.S61 .S70/.S71 .S08 .S10 .S12 (default)")},
    {"    --format F", msg::Mark("bsave: screen files (default); raw: pixel bytes (+ palette file); c; asm")},
    {"    --lines N", msg::Mark("raw, c, asm: the first N lines of each page only (e.g. 192)")},
    {"-j, --jobs N", msg::Mark("convert N files side by side (default: one per processor core)")},
    {"-q, --quiet", msg::Mark("print failures only")},
    {"-h, --help", msg::Mark("show this help")},
    {"    --version", msg::Mark("show the version")},
};

// The picture-input options that take a value: empty when name is one and
// its value was set, else what was wrong; not handled when name is another.
bool IsInputOption(const std::string& name) {
    return name == "--fit" || name == "--filter" || name == "--align" || name == "--background";
}

// The value of an option that takes one word of a table; false when the
// word is not in it.
template <typename T, size_t N>
bool ParseWord(const std::string& value, const std::pair<const char*, T> (&words)[N], T& out) {
    for (const auto& [word, meaning] : words) {
        if (value == word) {
            out = meaning;
            return true;
        }
    }
    return false;
}

const std::pair<const char*, FitMode> kFits[] = {
    {"contain", FitMode::Contain}, {"cover", FitMode::Cover}, {"stretch", FitMode::Stretch}, {"none", FitMode::None}};
const std::pair<const char*, ScaleFilter> kFilters[] = {{"smooth", ScaleFilter::Smooth},
                                                        {"sharp", ScaleFilter::Sharp},
                                                        {"box", ScaleFilter::Box},
                                                        {"nearest", ScaleFilter::Nearest}};
const std::pair<const char*, Align> kAligns[] = {{"center", Align::Center}, {"top-left", Align::TopLeft}};
const std::pair<const char*, Dither> kDithers[] = {{"none", Dither::None},     {"carry", Dither::Carry},
                                                   {"floyd", Dither::Floyd},   {"sierra", Dither::Sierra},
                                                   {"bayer4", Dither::Bayer4}, {"bayer8", Dither::Bayer8}};
const std::pair<const char*, Msx1Palette> kMsx1Palettes[] = {{"msx2", Msx1Palette::Msx2},
                                                             {"tms9918", Msx1Palette::Tms9918},
                                                             {"toshiba", Msx1Palette::Toshiba},
                                                             {"classic", Msx1Palette::Classic}};
const std::pair<const char*, NameSet> kNameSets[] = {{"msx", NameSet::Msx}, {"classic", NameSet::Classic}};
const std::pair<const char*, DataFormat> kFormats[] = {
    {"bsave", DataFormat::Bsave}, {"raw", DataFormat::Raw}, {"c", DataFormat::C}, {"asm", DataFormat::Asm}};

std::string SetInputOption(const std::string& name, const std::string& value, InputOptions& input) {
    if (name == "--fit") {
        if (ParseWord(value, kFits, input.fit)) return std::string();
        return msg::Fill("fit must be contain, cover, stretch or none, not %1", value);
    }
    if (name == "--filter") {
        if (ParseWord(value, kFilters, input.filter)) return std::string();
        return msg::Fill("filter must be smooth, sharp, box or nearest, not %1", value);
    }
    if (name == "--align") {
        if (ParseWord(value, kAligns, input.align)) return std::string();
        return msg::Fill("align must be center or top-left, not %1", value);
    }
    // --background RRGGBB, a leading '#' allowed.
    const std::string hex = !value.empty() && value[0] == '#' ? value.substr(1) : value;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return msg::Fill("background must be a colour RRGGBB in hexadecimal, not %1", value);
    for (int c = 0; c < 3; ++c)
        input.background[c] = static_cast<uint8_t>(std::stoi(hex.substr(2 * c, 2), nullptr, 16));
    return std::string();
}

CommandLine Fail(const std::string& why) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = why;
    return result;
}

}  // namespace

std::string UsageText() {
    std::string text = msg::Tr(
        "Usage: pixmill-cli [OPTIONS] FILE...\n"
        "       pixmill-cli view [OPTIONS] FILE...   (see pixmill-cli view --help)\n"
        "Converts pictures (BMP, PNG, JPEG, GIF) into MSX screen files (BSAVE images) beside each source.\n");
    text += "\n";
    for (const HelpLine& line : kHelpLines) {
        std::string words = std::string("  ") + line.words;
        words.resize(std::max<size_t>(words.size() + 2, 24), ' ');
        text += words + msg::Tr(line.meaning) + "\n";
    }
    text += "\n";
    text += msg::Tr(
        "Exit status: 0 when every file was converted, 1 on a conversion or write error or when stopped\n"
        "(Ctrl+C, SIGTERM, SIGHUP: the file in hand is finished first), 2 on bad usage.\n");
    return text;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    ConvertOptions& options = result.options;
    OutputSettings& outputs = result.outputs;
    int colors = 0;
    bool linesGiven = false;
    CArgumentWalk walk(args);
    std::string arg;
    bool file = false;
    while (walk.Next(arg, file)) {
        if (file) {
            result.files.push_back(arg);
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (arg == "--test-bmp") {
            result.testBitmap = true;
            continue;
        }
        if (arg == "--keep-going") {
            result.keepGoing = true;
            continue;
        }
        if (arg == "-q" || arg == "--quiet") {
            result.quiet = true;
            continue;
        }
        if (arg == "--classic-input") {
            options.input.classic = true;
            continue;
        }
        bool matched = false;
        for (const Switch& s : kSwitches) {
            if (arg == s.on || arg == s.off) {
                options.*s.option = arg == s.on;
                matched = true;
            }
        }
        if (matched) continue;

        const std::string name = CArgumentWalk::OptionName(arg);
        if (IsInputOption(name)) {
            std::string value;
            if (!walk.TakeValue(arg, value)) return Fail(msg::Fill("option %1 needs a value", name));
            const std::string why = SetInputOption(name, value, options.input);
            if (!why.empty()) return Fail(why);
            continue;
        }
        const bool isScreen = name == "-s" || name == "--screen";
        const bool isColors = name == "-c" || name == "--colors";
        const bool isMethod = name == "-m" || name == "--method";
        const bool isOutput = name == "-o" || name == "--output";
        const bool isFolder = name == "-d" || name == "--dir";
        const bool isNames = name == "--names";
        const bool isFormat = name == "--format";
        const bool isLines = name == "--lines";
        const bool isDither = name == "--dither";
        const bool isJobs = name == "-j" || name == "--jobs";
        const bool isMsx1Palette = name == "--msx1-palette";
        if (!isScreen && !isColors && !isMethod && !isOutput && !isFolder && !isNames && !isFormat && !isLines &&
            !isDither && !isJobs && !isMsx1Palette) {
            return Fail(msg::Fill("unknown option: %1", arg));
        }
        std::string value;
        if (!walk.TakeValue(arg, value)) return Fail(msg::Fill("option %1 needs a value", name));
        if (isScreen) {
            if (!ParseScreenMode(value, options.mode))
                return Fail(msg::Fill("screen mode must be 2, 3, 4, 5, 6, 7, 8, 10 or 12, not %1", value));
        } else if (isColors) {
            if (!ParseInt(value, colors) || colors < 2 || colors > 16) {
                return Fail(msg::Fill(msg::kColorsOutOfRange, value));
            }
        } else if (isDither) {
            if (!ParseWord(value, kDithers, options.dither)) {
                return Fail(msg::Fill("dither must be none, carry, floyd, sierra, bayer4 or bayer8, not %1", value));
            }
        } else if (isMsx1Palette) {
            if (!ParseWord(value, kMsx1Palettes, options.msx1Palette)) {
                return Fail(msg::Fill("MSX1 palette must be msx2, tms9918, toshiba or classic, not %1", value));
            }
        } else if (isMethod) {
            if (value.size() != 1 || value[0] < 'A' || (value[0] > 'E' && value[0] < 'a') || value[0] > 'e') {
                return Fail(msg::Fill("palette method must be A, B, C, D or E, not %1", value));
            }
            options.method = static_cast<PaletteMethod>((value[0] & ~0x20) - 'A');
        } else if (isOutput || isFolder) {
            if (value.empty()) return Fail(msg::Fill("option %1 needs a value", name));
            (isOutput ? outputs.output : outputs.folder) = value;
        } else if (isNames) {
            if (!ParseWord(value, kNameSets, outputs.names))
                return Fail(msg::Fill("names must be msx or classic, not %1", value));
        } else if (isFormat) {
            if (!ParseWord(value, kFormats, outputs.format))
                return Fail(msg::Fill("format must be bsave, raw, c or asm, not %1", value));
        } else if (isJobs) {
            if (!ParseInt(value, result.jobs) || result.jobs < 1 || result.jobs > kMaxJobs) {
                return Fail(msg::Fill("jobs must be 1..256, not %1", value));
            }
        } else {
            if (!ParseInt(value, outputs.lines) || outputs.lines < 1 || outputs.lines > 256) {
                return Fail(msg::Fill("lines must be 1..256, not %1", value));
            }
            linesGiven = true;
        }
    }
    if (colors != 0) {
        if (options.mode == ScreenMode::Screen6) {
            if (colors > 4) return Fail(msg::Fill(msg::kScreen6ColorsOutOfRange, std::to_string(colors)));
            options.colors6 = colors;
        } else {
            options.colors = colors;
        }
    }
    if (result.files.empty()) return Fail(msg::Tr("no file given"));
    if (result.files.size() > kMaxCommandLineFiles) return Fail(msg::Tr("too many files (at most 99999)"));
    if (!outputs.output.empty() && !outputs.folder.empty()) return Fail(msg::Tr("-o and -d cannot be used together"));
    if (!outputs.output.empty() && result.files.size() > 1) {
        return Fail(msg::Tr("-o names the outputs of one FILE: give one FILE, or use -d"));
    }
    if (linesGiven && outputs.format == DataFormat::Bsave) {
        return Fail(msg::Tr("--lines goes with --format raw, c or asm"));
    }
    return result;
}
