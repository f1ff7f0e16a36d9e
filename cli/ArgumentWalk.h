// The words of a pixmill-cli command line, shared by the converter's and the
// viewer's options, read by libc's getopt_long: values given apart ("-s 5",
// "--screen 5") or attached ("-s5", "--screen=5"), letters of flags grouped
// ("-qj2"), a long name shortened to any beginning only it has, options and
// files in any order, and every word after "--" a file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/ScreenMode.h"

// An option a command takes: its long name (without the dashes), its letter
// (0: none) and whether it takes a value.
struct OptionName {
    const char* name;
    char letter;
    bool takesValue;
};

// One option as given on the line.
struct OptionWord {
    size_t option = 0;  // its row in the command's table
    std::string typed;  // "-s" when given by its letter, else "--screen" (whole, however shortened)
    std::string value;  // empty for a flag
    // " (did you mean --screen?)" when a word such as "-screen", read as
    // letters, looks like a long name mistyped; said if its value is refused.
    std::string slip;
};

struct CommandWords {
    std::vector<OptionWord> options;  // in the order given, up to the first word that is none
    std::vector<std::string> files;   // in the order given
    // The first word that is no option of the table, or lacks its value, or
    // has one it does not take: what was wrong, with the nearest name when
    // one is near. Empty when every word was read.
    std::string error;
};

// Reads args (without the program's name) against the options of table.
// Not reentrant: getopt keeps its place in globals.
CommandWords WalkCommandLine(const std::vector<std::string>& args, std::span<const OptionName> table);

// " (did you mean WORD?)" for the one of words nearest to typed, when one is
// a slip of a letter or two away (ignoring letter case); else empty.
std::string NearestWordHint(const std::string& typed, const std::vector<std::string>& words);

// The line that follows a usage error: where the help is.
std::string HelpPointer(const std::string& command);

// A screen mode number: 2 to 8, 10 or 12.
bool ParseScreenMode(const std::string& text, ScreenMode& mode);
