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
    {"    --best", msg::Mark("the method, dither and tiles that measure closest to the picture in the mode; "
                             "options given as well win")},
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

// The typed words of a table, for a near-miss hint.
template <typename T>
std::vector<std::string> TypedWords(const ChoiceSet<T>& set) {
    std::vector<std::string> words;
    for (const Choice<T>& c : set.choices) {
        if (c.typed) words.emplace_back(c.word);
    }
    return words;
}

// The value of an option that takes one word of a table: empty when it is
// one (and not the window's alone), else the refusal, which names the table's
// words and the nearest of them.
template <typename T>
std::string SetWord(const std::string& value, const ChoiceSet<T>& set, T& out, const char* refusal,
                    bool ignoreCase = false) {
    const Choice<T>* choice = FindWord(set, value, ignoreCase);
    if (choice != nullptr && choice->typed) {
        out = choice->value;
        return std::string();
    }
    return msg::Fill(refusal, WordList(set), value) + NearestWordHint(value, TypedWords(set));
}

// What an option does with its value (empty for a flag), given as typed:
// empty when taken, else what was wrong.
using Setter = std::string (*)(CommandLine&, const std::string& value, const std::string& typed);

template <bool ConvertOptions::*option, bool on>
std::string SetSwitch(CommandLine& line, const std::string&, const std::string&) {
    line.options.*option = on;
    return std::string();
}

std::string SetBackground(CommandLine& line, const std::string& value, const std::string&) {
    const std::optional<std::array<uint8_t, 3>> colour = ParseBackground(value);
    if (!colour) return msg::Fill("background must be a colour RRGGBB in hexadecimal, not %1", value);
    line.options.input.background = *colour;
    return std::string();
}

std::string SetFormat(CommandLine& line, const std::string& value, const std::string&) {
    const OutputFormat* format = FindFormat(value);
    if (format == nullptr) {
        std::vector<std::string> words;
        for (const OutputFormat& f : OutputFormats()) words.emplace_back(f.word);
        return msg::Fill("format must be %1, not %2", FormatWordList(), value) + NearestWordHint(value, words);
    }
    line.outputs.format = format->format;
    return std::string();
}

struct OptionRow {
    OptionName name;
    Setter set;
};

// Every option of the converter.
const OptionRow kOptions[] = {
    {{"help", 'h', false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.action = CommandLine::Action::Help;
         return std::string();
     }},
    {{"version", 0, false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.action = CommandLine::Action::Version;
         return std::string();
     }},
    {{"screen", 's', true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         if (ParseScreenMode(value, l.options.mode)) return std::string();
         return msg::Fill("screen mode must be %1, not %2", ModeWordList(), value);
     }},
    {{"colors", 'c', true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         // A count is checked with the mode, whichever comes first.
         if (ParseInt(value, l.options.colors) && l.options.colors != 0) return std::string();
         return msg::Fill(msg::kColorCountOutOfRange, value);
     }},
    {{"method", 'm', true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kMethodChoices, l.options.method, msg::Mark("palette method must be %1, not %2"), true);
     }},
    {{"dither", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kDitherChoices, l.options.dither, msg::Mark("dither must be %1, not %2"));
     }},
    {{"msx1-palette", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kMsx1PaletteChoices, l.options.msx1Palette,
                        msg::Mark("MSX1 palette must be %1, not %2"));
     }},
    {{"tiles", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kTileChoices, l.options.tiles, msg::Mark("tiles must be %1, not %2"));
     }},
    {{"interlace", 0, false}, &SetSwitch<&ConvertOptions::interlace, true>},
    {{"no-interlace", 0, false}, &SetSwitch<&ConvertOptions::interlace, false>},
    {{"force-white", 0, false}, &SetSwitch<&ConvertOptions::forceWhite, true>},
    {{"no-force-white", 0, false}, &SetSwitch<&ConvertOptions::forceWhite, false>},
    {{"mid-color", 0, false}, &SetSwitch<&ConvertOptions::midColor, true>},
    {{"no-mid-color", 0, false}, &SetSwitch<&ConvertOptions::midColor, false>},
    {{"tile", 0, false}, &SetSwitch<&ConvertOptions::tile, true>},
    {{"no-tile", 0, false}, &SetSwitch<&ConvertOptions::tile, false>},
    {{"black0", 0, false}, &SetSwitch<&ConvertOptions::color0Black, true>},
    {{"no-black0", 0, false}, &SetSwitch<&ConvertOptions::color0Black, false>},
    {{"test-bmp", 0, false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.testBitmap = true;
         return std::string();
     }},
    // Read in the walk: it sets what the options given beside it leave open.
    {{"best", 0, false}, [](CommandLine&, const std::string&, const std::string&) { return std::string(); }},
    {{"keep-going", 0, false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.keepGoing = true;
         return std::string();
     }},
    {{"fit", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kFitChoices, l.options.input.fit, msg::Mark("fit must be %1, not %2"));
     }},
    {{"align", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kAlignChoices, l.options.input.align, msg::Mark("align must be %1, not %2"));
     }},
    {{"filter", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kFilterChoices, l.options.input.filter, msg::Mark("filter must be %1, not %2"));
     }},
    {{"background", 0, true}, &SetBackground},
    {{"classic-input", 0, false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.options.input.classic = true;
         return std::string();
     }},
    {{"output", 'o', true},
     [](CommandLine& l, const std::string& value, const std::string& typed) {
         l.outputs.output = value;
         return value.empty() ? msg::Fill("option %1 needs a value", typed) : std::string();
     }},
    {{"dir", 'd', true},
     [](CommandLine& l, const std::string& value, const std::string& typed) {
         l.outputs.folder = value;
         return value.empty() ? msg::Fill("option %1 needs a value", typed) : std::string();
     }},
    {{"names", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         return SetWord(value, kNameSetChoices, l.outputs.names, msg::Mark("names must be %1, not %2"));
     }},
    {{"format", 0, true}, &SetFormat},
    {{"lines", 0, true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         if (ParseInt(value, l.outputs.lines) && l.outputs.lines >= 1 && l.outputs.lines <= 256) return std::string();
         return msg::Fill("lines must be 1..256, not %1", value);
     }},
    {{"jobs", 'j', true},
     [](CommandLine& l, const std::string& value, const std::string&) {
         if (ParseInt(value, l.jobs) && l.jobs >= 1 && l.jobs <= kMaxJobs) return std::string();
         return msg::Fill("jobs must be 1..256, not %1", value);
     }},
    {{"quiet", 'q', false},
     [](CommandLine& l, const std::string&, const std::string&) {
         l.quiet = true;
         return std::string();
     }},
};

const std::vector<OptionName>& OptionNames() {
    static const std::vector<OptionName> names = [] {
        std::vector<OptionName> list;
        for (const OptionRow& row : kOptions) list.push_back(row.name);
        return list;
    }();
    return names;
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
        "Options and FILEs come in any order; values attach (-s5, --screen=5), flags group (-qj2),\n"
        "and every word after -- is a FILE.\n");
    text += "\n";
    text += msg::Tr(
        "Exit status: 0 when every file was converted, 1 on a conversion or write error or when stopped\n"
        "(Ctrl+C, SIGTERM, SIGHUP: the file in hand is finished first), 2 on bad usage.\n");
    return text;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    const ConvertOptions& options = result.options;
    const OutputSettings& outputs = result.outputs;
    const CommandWords words = WalkCommandLine(args, OptionNames());
    bool linesGiven = false;
    bool best = false;
    GivenOptions given;
    // In the order given: the first wrong word is the one told, and a help
    // asked for before it is shown.
    for (const OptionWord& word : words.options) {
        const OptionRow& row = kOptions[word.option];
        if (std::string why = row.set(result, word.value, word.typed); !why.empty()) return Fail(why + word.slip);
        if (result.action != CommandLine::Action::Convert) return result;
        const std::string name = row.name.name;
        linesGiven |= name == "lines";
        best |= name == "best";
        given.method |= name == "method";
        given.dither |= name == "dither" || name == "mid-color" || name == "no-mid-color";
        given.tile |= name == "tile" || name == "no-tile";
    }
    if (!words.error.empty()) return Fail(words.error);
    result.files = words.files;
    if (best) ApplyBestSet(result.options, given);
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
