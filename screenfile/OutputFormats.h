// What a conversion's outputs hold and how they are named, as one table:
// each format its word, its caption and its encoder from the VRAM image to
// named files. A new format is its encoder's file and one row of the table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Choices.h"

struct ScreenImage;  // screenfile/ScreenFiles.h

// BSAVE screen files, or the same bytes for game code (raw bytes, a C
// header, an assembler include).
enum class DataFormat { Bsave, Raw, C, Asm };

enum class NameSet {
    Classic,  // .S05, .S60 + .S61, .S70 + .S71, .S08, .S10, .S12
    Msx,      // .SC5, .SC6 + .S16, .SC7 + .S17, .SC8, .SCA, .SCC; palettes .PL5, .PL6, .PL7
};

namespace choice_tables {
inline constexpr Choice<NameSet> kNameSets[] = {
    {NameSet::Classic, "classic", msg::Mark("Classic names"), -1},
    {NameSet::Msx, "msx", msg::Mark("MSX names"), -1},
};
}  // namespace choice_tables

inline constexpr ChoiceSet<NameSet> kNameSetChoices = {"Names", choice_tables::kNameSets};

struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// What an encoder is asked for.
struct FormatRequest {
    const ScreenImage& image;
    std::string base;   // the outputs' path without an extension
    std::string given;  // the first output's name when one was given, else empty
    NameSet names = NameSet::Classic;
    int lines = 0;  // page lines given at most; 0: all the picture's

    // The first output's name: the given one, or base with extension.
    std::string FirstName(const std::string& extension) const { return given.empty() ? base + extension : given; }
    // base's file name, without its folder.
    std::string Stem() const { return base.substr(base.rfind('/') + 1); }
};

using FormatEncoder = std::vector<NamedFile> (*)(const FormatRequest&);

struct OutputFormat {
    DataFormat format;
    const char* word;     // on the command line and in the settings file
    const char* caption;  // in the window; English, the catalogue's msgid
    bool takesLines;      // the output can be cut to its first lines
    FormatEncoder encode;
    const char* helpNote = nullptr;  // what the command line's help says of it, or null
};

// Every format, the default first.
std::span<const OutputFormat> OutputFormats();
const OutputFormat& FormatOf(DataFormat format);
// The format of a command-line word, or null.
const OutputFormat* FindFormat(const std::string& word);
// "bsave: screen files (default); raw: ..." for the help, in the user's language.
std::string FormatHelp();
// The words of the formats, as a list to read; takingLines: only those that take --lines.
std::string FormatWordList(bool takingLines = false);
