// The table of output formats.
#include "screenfile/OutputFormats.h"

#include "core/Messages.h"
#include "screenfile/ScreenFiles.h"

// Each format's encoder, in its own file.
std::vector<NamedFile> EncodeBsave(const FormatRequest& request);
std::vector<NamedFile> EncodeRaw(const FormatRequest& request);
std::vector<NamedFile> EncodeCHeader(const FormatRequest& request);
std::vector<NamedFile> EncodeAsmInclude(const FormatRequest& request);

namespace {

const OutputFormat kFormats[] = {
    {DataFormat::Bsave, "bsave", msg::Mark("BSAVE screen files"), false, EncodeBsave,
     msg::Mark("screen files (default)")},
    {DataFormat::Raw, "raw", msg::Mark("Raw bytes"), true, EncodeRaw, msg::Mark("pixel bytes (+ palette file)")},
    {DataFormat::C, "c", msg::Mark("C header"), true, EncodeCHeader},
    {DataFormat::Asm, "asm", msg::Mark("Assembler include"), true, EncodeAsmInclude},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat& FormatOf(DataFormat format) {
    for (const OutputFormat& f : kFormats) {
        if (f.format == format) return f;
    }
    return kFormats[0];
}

const OutputFormat* FindFormat(const std::string& word) {
    for (const OutputFormat& f : kFormats) {
        if (word == f.word) return &f;
    }
    return nullptr;
}

std::string FormatHelp() {
    std::string help;
    for (const OutputFormat& f : kFormats) {
        if (!help.empty()) help += msg::Tr(msg::Mark("; "));
        help += f.word;
        if (f.helpNote != nullptr) help += std::string(msg::Tr(msg::Mark(": "))) + msg::Tr(f.helpNote);
    }
    return help;
}

std::string FormatWordList(bool takingLines) {
    const char* words[std::size(kFormats)];
    size_t n = 0;
    for (const OutputFormat& f : kFormats) {
        if (!takingLines || f.takesLines) words[n++] = f.word;
    }
    return WordList(std::span<const char* const>(words, n));
}
