// Output names and contents from the source's name and the run's settings.
#include "batch/OutputPlan.h"

#include <string>

#include "files/SourcePath.h"
#include "screenfile/DataFormats.h"

namespace {

// Where the file name starts (after the last '/') and where its extension
// does (its last '.', or the end when it has none).
size_t NameStart(const std::string& path) { return path.rfind('/') + 1; }

size_t ExtensionStart(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An extension against one of the table's (upper case), in any letter case.
bool SameLetters(const std::string& given, const char* known) {
    if (known == nullptr || given.size() != std::char_traits<char>::length(known)) return false;
    return Lower(given) == Lower(known);
}

// The path the outputs are named from, without an extension.
std::string BaseName(const std::string& source, const OutputSettings& settings) {
    if (!settings.output.empty()) return settings.output.substr(0, ExtensionStart(settings.output));
    const std::string base = OutputBaseName(source);
    if (settings.folder.empty()) return base;
    const std::string separator = settings.folder.back() == '/' ? "" : "/";
    return settings.folder + separator + base.substr(NameStart(base));
}

// The names of the BSAVE pages.
std::vector<std::string> PageNames(const std::string& base, const ModeFacts& facts, const OutputSettings& settings,
                                   size_t pages) {
    const bool msx = settings.names == NameSet::Msx;
    const char* first = msx ? facts.otherExtension : facts.extension;
    const char* second = msx ? facts.otherSecondExtension : facts.secondExtension;
    std::vector<std::string> names = {settings.output.empty() ? base + first : settings.output};
    if (pages < 2) return names;
    std::string given;
    if (!settings.output.empty()) given = settings.output.substr(ExtensionStart(settings.output));
    // A given first-page name of either set brings its own set's second
    // page, in its letter case.
    bool lowerCase = false;
    for (const auto& [firstPage, secondPage] : {std::pair(facts.extension, facts.secondExtension),
                                                std::pair(facts.otherExtension, facts.otherSecondExtension)}) {
        if (SameLetters(given, firstPage)) {
            second = secondPage;
            lowerCase = Lower(given) == given;
        }
    }
    names.push_back(base + (lowerCase ? Lower(second) : std::string(second)));
    return names;
}

}  // namespace

std::vector<NamedFile> BuildOutputs(const std::string& source, const Conversion& conversion,
                                    const OutputSettings& settings) {
    const ModeFacts& facts = Facts(conversion.mode);
    const std::string base = BaseName(source, settings);
    const ScreenImage image = BuildScreenImage(conversion);
    const std::string first = settings.output;
    std::vector<NamedFile> files;
    switch (settings.format) {
        case DataFormat::Bsave: {
            std::vector<std::vector<uint8_t>> pages = BsaveImages(image);
            const std::vector<std::string> names = PageNames(base, facts, settings, pages.size());
            for (size_t page = 0; page < pages.size(); ++page) files.push_back({names[page], std::move(pages[page])});
            break;
        }
        case DataFormat::Raw: {
            files.push_back({first.empty() ? base + ".raw" : first, RawPixels(image, settings.lines)});
            if (!image.palette.empty()) {
                const bool msx = settings.names == NameSet::Msx && facts.paletteExtension != nullptr;
                files.push_back({base + (msx ? facts.paletteExtension : ".pal"), RawPalette(image)});
            }
            break;
        }
        case DataFormat::C:
        case DataFormat::Asm: {
            const std::string symbol = SymbolName(base.substr(NameStart(base)));
            const bool c = settings.format == DataFormat::C;
            const std::string text =
                c ? CHeaderText(image, settings.lines, symbol) : AsmIncludeText(image, settings.lines, symbol);
            files.push_back(
                {first.empty() ? base + (c ? ".h" : ".asm") : first, std::vector<uint8_t>(text.begin(), text.end())});
            break;
        }
    }
    return files;
}

std::string TestBitmapPath(const std::string& source, const OutputSettings& settings) {
    const std::string base = BaseName(source, settings);
    const size_t cut = NameStart(base);
    return base.substr(0, cut) + "TEST_" + base.substr(cut) + ".bmp";
}
