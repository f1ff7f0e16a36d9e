// Walking the words of a command line with getopt_long.
#include "cli/ArgumentWalk.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "core/Choices.h"
#include "core/Messages.h"

namespace {

// The code getopt_long gives a table row: its letter, or a number past every
// letter for the long-only options.
constexpr int kLongOnlyCodes = 256;

int CodeOf(const OptionName& option, size_t row) {
    return option.letter != 0 ? static_cast<unsigned char>(option.letter) : kLongOnlyCodes + static_cast<int>(row);
}

// The row of a code, or the table's size for none.
size_t RowOf(std::span<const OptionName> table, int code) {
    for (size_t row = 0; row < table.size(); ++row) {
        if (CodeOf(table[row], row) == code) return row;
    }
    return table.size();
}

std::string LongName(const OptionName& option) { return std::string("--") + option.name; }

// The option as the user wrote it: by its letter when the word holding it
// has a single dash ("-qs"), else by its whole long name.
std::string TypedName(const OptionName& option, const char* word) {
    const bool byLetter = option.letter != 0 && word[0] == '-' && word[1] != '-';
    return byLetter ? std::string("-") + option.letter : LongName(option);
}

// Edits between a and b, letter case ignored: a letter put in, left out,
// changed, or two neighbours swapped.
size_t Edits(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string WithoutDashes(const std::string& word) {
    return word.substr(std::min(word.find_first_not_of('-'), word.size()));
}

// A long word getopt_long found no single option for: one it does not know
// (with the nearest name), or the beginning of several.
std::string UnknownLongOption(std::span<const OptionName> table, const std::string& word) {
    const std::string typed = word.substr(0, word.find('='));
    std::vector<std::string> names;
    std::string beginnings;
    for (const OptionName& option : table) {
        names.push_back(LongName(option));
        if (names.back().rfind(typed, 0) == 0) beginnings += (beginnings.empty() ? "" : msg::Tr(", ")) + names.back();
    }
    if (!beginnings.empty() && typed.size() > 2) return msg::Fill("option %1 is ambiguous: %2", typed, beginnings);
    return msg::Fill("unknown option: %1", typed) + NearestWordHint(typed, names);
}

}  // namespace

CommandWords WalkCommandLine(const std::vector<std::string>& args, std::span<const OptionName> table) {
    std::vector<option> longs;
    std::string letters = "-:";  // files returned in their place; a missing value told apart
    for (size_t row = 0; row < table.size(); ++row) {
        const OptionName& o = table[row];
        longs.push_back({o.name, o.takesValue ? required_argument : no_argument, nullptr, CodeOf(o, row)});
        if (o.letter != 0) letters += std::string(1, o.letter) + (o.takesValue ? ":" : "");
    }
    longs.push_back({nullptr, 0, nullptr, 0});

    // getopt_long moves nothing in this ordering, but wants the words writable.
    std::vector<std::string> words = args;
    words.insert(words.begin(), "pixmill-cli");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    CommandWords result;
    opterr = 0;
    optind = 0;  // a fresh start, also after an earlier walk
    std::vector<std::string> names;
    for (const OptionName& o : table) names.push_back(LongName(o));
    while (true) {
        // getopt_long moves on to the next word once it is done with one: the
        // word it reads now is the one at optind.
        const char* word = argv[static_cast<size_t>(std::max(optind, 1))];
        const int code = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            result.files.emplace_back(optarg);
            continue;
        }
        // "-screen" is read as -s with the value "creen": should that value
        // or a letter be refused, the long name it resembles is named.
        const std::string slip = word[0] == '-' && word[1] != '-' && std::strlen(word) > 3
                                     ? NearestWordHint(std::string("-") + word, names)
                                     : std::string();
        if (code == ':') {
            const OptionName& o = table[RowOf(table, optopt)];
            result.error = msg::Fill("option %1 needs a value", TypedName(o, word));
            return result;
        }
        if (code == '?') {
            const size_t row = RowOf(table, optopt);
            if (optopt == 0) {
                result.error = UnknownLongOption(table, word);
            } else if (row < table.size()) {
                // A known option's code with '?': a long flag given "=value".
                result.error = msg::Fill("option %1 takes no value", LongName(table[row]));
            } else {
                result.error = msg::Fill("unknown option: %1", std::string("-") + static_cast<char>(optopt)) + slip;
            }
            return result;
        }
        const size_t row = RowOf(table, code);
        result.options.push_back({row, TypedName(table[row], word), optarg != nullptr ? optarg : "", slip});
    }
    for (int i = optind; i < argc; ++i) result.files.emplace_back(argv[static_cast<size_t>(i)]);
    return result;
}

std::string NearestWordHint(const std::string& typed, const std::vector<std::string>& words) {
    const std::string bare = WithoutDashes(typed);
    // Short words are near too many others for a guess to help.
    const size_t allowed = bare.size() >= 8 ? 3 : bare.size() >= 5 ? 2 : bare.size() >= 3 ? 1 : 0;
    const std::string* nearest = nullptr;
    size_t fewest = allowed + 1;
    for (const std::string& word : words) {
        const std::string other = WithoutDashes(word);
        const size_t edits = Edits(bare, other);
        if (edits < fewest && edits < other.size()) {
            fewest = edits;
            nearest = &word;
        }
    }
    return nearest != nullptr ? msg::Fill(" (did you mean %1?)", *nearest) : std::string();
}

std::string HelpPointer(const std::string& command) { return msg::Fill("try '%1 --help'", command); }

bool ParseScreenMode(const std::string& text, ScreenMode& mode) {
    const std::optional<ScreenMode> known = FindModeWord(text);
    if (known) mode = *known;
    return known.has_value();
}
