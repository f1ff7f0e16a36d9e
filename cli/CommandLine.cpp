// Option parsing: long and short forms, values checked against each mode.
#include "cli/CommandLine.h"

#include <cstdlib>
#include <utility>

#include "cli/ArgumentWalk.h"
#include "core/Choices.h"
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

// The options of the help: the words, then what they do. A meaning's %1 ...
// are filled with the words of the choice tables (see HelpMeaning).
struct HelpLine {
    const char* words;
    const char* meaning;
};

const HelpLine kHelpLines[] = {
    {"-s, --screen N", msg::Mark("screen mode: %1 (default %2)")},
    {"-c, --colors N", msg::Mark("colours: 2..16 for SCREEN 5 and 7 (default 16), 2..4 for SCREEN 6 (default 4)")},
    {"-m, --method X",
     msg::Mark("palette creation method %1 (default %2; %3: chosen by eye, with the dither in view)")},
    {"    --dither D", msg::Mark("%1 (default %2 with --mid-color, %3 without; a chosen dither replaces --mid-color)")},
    {"    --msx1-palette P", msg::Mark("the colours SCREEN 2, 3 and 4 assume: %1 (default: an MSX2's), %2 "
                                       "(from the chip's voltages), %3 (a Toshiba chip, measured), %4, or %5 (15 of "
                                       "the 512 colours chosen for the picture and written into the file; MSX2 and "
                                       "later)")},
    {"    --tiles T", msg::Mark("SCREEN 2 and 4: %1 (default: a pattern for each cell) or %2 (cells of a third "
                                "showing the same tile share one; the rest of the pattern table is left free)")},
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
    {"    --fit MODE", msg::Mark("a picture the mode does not take is scaled: %1 (default) shows all of it, "
                                 "the rest of the screen the background; %2 fills the screen, its middle kept; "
                                 "%3 fills it, shape given up; %4 refuses it")},
    {"    --align A", msg::Mark("where %1 puts a picture smaller than the screen: %2 (default), %3")},
    {"    --filter F", msg::Mark("scaling filter: %1 (default), %2, %3, %4 (pixel art)")},
    {"    --background RRGGBB", msg::Mark("colour under transparent pixels, in hexadecimal (default 000000)")},
    {"    --classic-input", msg::Mark("24-bit BMP files only, within the mode's limits, taken as they are")},
    {"-o, --output FILE",
     msg::Mark("name the output FILE (one source; a second page and a palette are named from it)")},
    {"-d, --dir DIR", msg::Mark("write the outputs into folder DIR, made when missing (default: beside each source)")},
    {"    --names msx", msg::Mark("name screen files .SC5 .SC6 .SC7 .SC8 .SCA .SCC (second pages .S16 .S17)")},
    {"    --names classic", msg::Mark(".S05 .S60/.S61 .S70/.S71 .S08 .S10 .S12 (default)")},
    {"    --format F", nullptr},  // from the table of formats
    {"    --lines N", msg::Mark("%1: the first N lines of each page only (e.g. 192)")},
    {"-j, --jobs N", msg::Mark("convert N files side by side (default: one per processor core)")},
    {"-q, --quiet", msg::Mark("print failures only")},
    {"-h, --help", msg::Mark("show this help")},
    {"    --version", msg::Mark("show the version")},
};

// The words a help line's meaning names, in its %1, %2 ... order.
std::vector<std::string> HelpWords(const std::string& option) {
    const ConvertOptions start;
    if (option == "-s, --screen N") return {ModeWordList(), ModeWord(start.mode)};
    if (option == "-m, --method X") {
        return {WordList(kMethodChoices), WordOf(kMethodChoices, start.method),
                WordOf(kMethodChoices, PaletteMethod::E)};
    }
    if (option == "    --dither D") {
        return {WordList(kDitherChoices), WordOf(kDitherChoices, Dither::Carry), WordOf(kDitherChoices, Dither::None)};
    }
    // The fit and filter lines name every word, the default first.
    if (option == "    --fit MODE") {
        return {kFitChoices.choices[0].word, kFitChoices.choices[1].word, kFitChoices.choices[2].word,
                kFitChoices.choices[3].word};
    }
    if (option == "    --align A") {
        return {WordOf(kFitChoices, FitMode::Contain), kAlignChoices.choices[0].word, kAlignChoices.choices[1].word};
    }
    if (option == "    --msx1-palette P") {
        const auto& c = kMsx1PaletteChoices.choices;
        return {c[0].word, c[1].word, c[2].word, c[3].word, c[4].word};
    }
    if (option == "    --tiles T") return {kTileChoices.choices[0].word, kTileChoices.choices[1].word};
    if (option == "    --filter F") {
        return {kFilterChoices.choices[0].word, kFilterChoices.choices[1].word, kFilterChoices.choices[2].word,
                kFilterChoices.choices[3].word};
    }
    if (option == "    --lines N") {
        std::string words;
        for (const OutputFormat& format : OutputFormats()) {
            if (!format.takesLines) continue;
            words += (words.empty() ? "" : msg::Tr(", ")) + std::string(format.word);
        }
        return {words};
    }
    return {};
}

std::string HelpMeaning(const HelpLine& line) {
    if (line.meaning == nullptr) return FormatHelp();
    std::vector<std::string> words = HelpWords(line.words);
    words.resize(5);
    return msg::Fill(line.meaning, {words[0], words[1], words[2], words[3], words[4]});
}

// The picture-input options that take a value: empty when name is one and
// its value was set, else what was wrong; not handled when name is another.
bool IsInputOption(const std::string& name) {
    return name == "--fit" || name == "--filter" || name == "--align" || name == "--background";
}

// The value of an option that takes one word of a table; false when the
// word is not in it (or is the window's alone).
template <typename T>
bool ParseWord(const std::string& value, const ChoiceSet<T>& set, T& out, bool ignoreCase = false) {
    const Choice<T>* choice = FindWord(set, value, ignoreCase);
    if (choice == nullptr || !choice->typed) return false;
    out = choice->value;
    return true;
}

std::string SetInputOption(const std::string& name, const std::string& value, InputOptions& input) {
    if (name == "--fit") {
        if (ParseWord(value, kFitChoices, input.fit)) return std::string();
        return msg::Fill("fit must be %1, not %2", WordList(kFitChoices), value);
    }
    if (name == "--filter") {
        if (ParseWord(value, kFilterChoices, input.filter)) return std::string();
        return msg::Fill("filter must be %1, not %2", WordList(kFilterChoices), value);
    }
    if (name == "--align") {
        if (ParseWord(value, kAlignChoices, input.align)) return std::string();
        return msg::Fill("align must be %1, not %2", WordList(kAlignChoices), value);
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
        text += words + HelpMeaning(line) + "\n";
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
        const bool isTiles = name == "--tiles";
        if (!isScreen && !isColors && !isMethod && !isOutput && !isFolder && !isNames && !isFormat && !isLines &&
            !isDither && !isJobs && !isMsx1Palette && !isTiles) {
            return Fail(msg::Fill("unknown option: %1", arg));
        }
        std::string value;
        if (!walk.TakeValue(arg, value)) return Fail(msg::Fill("option %1 needs a value", name));
        if (isScreen) {
            if (!ParseScreenMode(value, options.mode))
                return Fail(msg::Fill("screen mode must be %1, not %2", ModeWordList(), value));
        } else if (isColors) {
            // A count is checked with the mode, whichever comes first.
            if (!ParseInt(value, options.colors) || options.colors == 0)
                return Fail(msg::Fill(msg::kColorCountOutOfRange, value));
        } else if (isDither) {
            if (!ParseWord(value, kDitherChoices, options.dither)) {
                return Fail(msg::Fill("dither must be %1, not %2", WordList(kDitherChoices), value));
            }
        } else if (isMsx1Palette) {
            if (!ParseWord(value, kMsx1PaletteChoices, options.msx1Palette)) {
                return Fail(msg::Fill("MSX1 palette must be %1, not %2", WordList(kMsx1PaletteChoices), value));
            }
        } else if (isTiles) {
            if (!ParseWord(value, kTileChoices, options.tiles)) {
                return Fail(msg::Fill("tiles must be %1, not %2", WordList(kTileChoices), value));
            }
        } else if (isMethod) {
            if (!ParseWord(value, kMethodChoices, options.method, true)) {
                return Fail(msg::Fill("palette method must be %1, not %2", WordList(kMethodChoices), value));
            }
        } else if (isOutput || isFolder) {
            if (value.empty()) return Fail(msg::Fill("option %1 needs a value", name));
            (isOutput ? outputs.output : outputs.folder) = value;
        } else if (isNames) {
            if (!ParseWord(value, kNameSetChoices, outputs.names))
                return Fail(msg::Fill("names must be %1, not %2", WordList(kNameSetChoices), value));
        } else if (isFormat) {
            const OutputFormat* format = FindFormat(value);
            if (format == nullptr) return Fail(msg::Fill("format must be %1, not %2", FormatWordList(), value));
            outputs.format = format->format;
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
    if (const std::optional<std::string> why = Validate(options)) return Fail(*why);
    if (result.files.empty()) return Fail(msg::Tr("no file given"));
    if (result.files.size() > kMaxCommandLineFiles) return Fail(msg::Tr("too many files (at most 99999)"));
    if (!outputs.output.empty() && !outputs.folder.empty()) return Fail(msg::Tr("-o and -d cannot be used together"));
    if (!outputs.output.empty() && result.files.size() > 1) {
        return Fail(msg::Tr("-o names the outputs of one FILE: give one FILE, or use -d"));
    }
    if (linesGiven && !FormatOf(outputs.format).takesLines) {
        return Fail(msg::Fill("--lines goes with --format %1", FormatWordList(true)));
    }
    return result;
}
