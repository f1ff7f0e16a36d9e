// Fuzz target: arbitrary bytes as a source file through the bitmap checks
// and the pixel load with every mode's limits, and as a path through the
// name helpers. The input stage must give a known message or a picture
// within the limits, and never read outside the bytes it is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "core/LittleEndian.h"
#include "files/SourcePath.h"
#include "image/BmpDecode.h"

using fuzzchecks::IsInputMessage;
using fuzzchecks::Require;

namespace {

void CheckNames(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size < 96 ? size : 96);
    if (!HasBmpExtension(path)) return;
    const std::string trimmed = TrimmedPath(path);
    const std::string base = OutputBaseName(path);
    Require(base.size() == trimmed.size() - 4, "the base name is the trimmed path without .bmp");
    const std::string test = TestBitmapName(path);
    Require(test.size() == base.size() + 9, "the test bitmap name adds TEST_ and .bmp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy exactly as long as the input, so the sanitizer sees any read past it.
    const std::vector<uint8_t> bytes(data, data + size);
    // Every set of limits there is: SCREEN 5, 6/7 with and without interlace, 8, 10/12.
    const SourceLimits sets[] = {InputLimits(ScreenMode::Screen5, true), InputLimits(ScreenMode::Screen7, true),
                                 InputLimits(ScreenMode::Screen7, false), InputLimits(ScreenMode::Screen8, true),
                                 InputLimits(ScreenMode::Screen12, true)};
    for (const SourceLimits& limits : sets) {
        {
            const DecodedBmp decoded = DecodeBmp(bytes, limits);
            if (decoded.refusal.empty()) {
                const int w = decoded.picture.Width();
                const int h = decoded.picture.Height();
                Require(w % 4 == 0 && w >= 8 && w <= limits.maxWidth, "an accepted width is within the limits");
                Require(h >= 8 && h <= limits.maxHeight, "an accepted height is within the limits");
                const uint8_t* header = decoded.picture.sourceHeader.data();
                Require(ReadLe32(header + 18) == w && ReadLe32(header + 22) == h, "the kept header holds the size");
                Require(ReadLe32(header + 10) == kBmpHeaderBytes, "the kept header's pixel offset is 54");
            } else {
                Require(IsInputMessage(decoded.refusal), "a refusal is one of the input stage's messages");
            }
        }
    }
    CheckNames(data, size);
    return 0;
}
