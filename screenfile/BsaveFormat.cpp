// BSAVE screen files: one image a page, named by the mode's extensions; an
// interlaced pair's second page named from the first (.S71 beside .S70,
// .S17 beside .SC7, in the letter case of the first page's name).
#include <string>
#include <utility>

#include "screenfile/OutputFormats.h"
#include "screenfile/ScreenFiles.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An extension against one of the mode table's (upper case), in any letter case.
bool SameLetters(const std::string& given, const char* known) {
    if (known == nullptr || given.size() != std::char_traits<char>::length(known)) return false;
    return Lower(given) == Lower(known);
}

// The extension of a given name: from its last '.' after its last '/'.
std::string ExtensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t name = path.rfind('/') + 1;
    return dot == std::string::npos || dot < name ? std::string() : path.substr(dot);
}

std::vector<std::string> PageNames(const FormatRequest& request, size_t pages) {
    const ModeFacts& facts = Facts(request.image.mode);
    const bool msx = request.names == NameSet::Msx;
    const char* second = msx ? facts.otherSecondExtension : facts.secondExtension;
    std::vector<std::string> names = {request.FirstName(msx ? facts.otherExtension : facts.extension)};
    if (pages < 2) return names;
    const std::string given = ExtensionOf(request.given);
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
    names.push_back(request.base + (lowerCase ? Lower(second) : std::string(second)));
    return names;
}

}  // namespace

std::vector<NamedFile> EncodeBsave(const FormatRequest& request) {
    std::vector<std::vector<uint8_t>> pages = BsaveImages(request.image);
    const std::vector<std::string> names = PageNames(request, pages.size());
    std::vector<NamedFile> files;
    for (size_t page = 0; page < pages.size(); ++page) files.push_back({names[page], std::move(pages[page])});
    return files;
}
