// Output names and contents from the source's name and the run's settings.
#include "batch/OutputPlan.h"

#include <string>

#include "files/SourcePath.h"
#include "screenfile/ScreenFiles.h"

namespace {

// Where the file name starts (after the last '/') and where its extension
// does (its last '.', or the end when it has none).
size_t NameStart(const std::string& path) { return path.rfind('/') + 1; }

size_t ExtensionStart(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
}

// The path the outputs are named from, without an extension.
std::string BaseName(const std::string& source, const OutputSettings& settings) {
    if (!settings.output.empty()) return settings.output.substr(0, ExtensionStart(settings.output));
    const std::string base = OutputBaseName(source);
    if (settings.folder.empty()) return base;
    const std::string separator = settings.folder.back() == '/' ? "" : "/";
    return settings.folder + separator + base.substr(NameStart(base));
}

}  // namespace

std::vector<NamedFile> BuildOutputs(const std::string& source, const Conversion& conversion,
                                    const OutputSettings& settings) {
    const ScreenImage image = BuildScreenImage(conversion);
    const FormatRequest request = {image, BaseName(source, settings), settings.output, settings.names, settings.lines};
    return FormatOf(settings.format).encode(request);
}

std::string TestBitmapPath(const std::string& source, const OutputSettings& settings) {
    const std::string base = BaseName(source, settings);
    const size_t cut = NameStart(base);
    return base.substr(0, cut) + "TEST_" + base.substr(cut) + ".bmp";
}
