// Fuzz target: arbitrary bytes as a picture file of any format, told apart
// by its first bytes, decoded and fitted to a mode. The first input byte
// chooses the mode and the fitting; the rest is the file. The input stage
// must give a message, or a picture the mode takes, and never read outside
// the bytes it is given nor take more memory than its cap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "core/Messages.h"
#include "image/LoadPicture.h"

using fuzzchecks::IsInputMessage;
using fuzzchecks::Require;

namespace {

bool IsPictureMessage(const std::string& text, const std::string& name) {
    const std::string unreadable = msg::Fill(msg::kUnreadablePicture, name, "");
    return text == msg::Fill(msg::kNotAPicture, name) ||
           (text.size() > unreadable.size() && text.compare(0, unreadable.size(), unreadable) == 0) ||
           IsInputMessage(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Bits 0-2 the mode, 3 interlace, 4-5 the fit, 6-7 the filter.
    const uint8_t choice = data[0];
    const ScreenMode mode = kScreenModes[(choice & 7) % 6];
    const bool interlace = (choice & 8) != 0;
    InputOptions input;
    input.fit = static_cast<FitMode>((choice >> 4) & 3);
    input.filter = static_cast<ScaleFilter>(choice >> 6);
    input.background = {static_cast<uint8_t>(choice), 0x80, 0x40};
    // A copy exactly as long as the file, so the sanitizer sees any read past it.
    const std::vector<uint8_t> file(data + 1, data + size);
    const std::string name = "picture";
    const LoadedPicture loaded = LoadPicture(file, name, mode, interlace, input);
    if (!loaded.refusal.empty()) {
        Require(IsPictureMessage(loaded.refusal, name), "a refusal is one of the input stage's messages");
        return 0;
    }
    const SourceLimits limits = InputLimits(mode, interlace);
    const int w = loaded.picture.Width();
    const int h = loaded.picture.Height();
    Require(w % 4 == 0 && w >= 8 && w <= limits.maxWidth, "a picture's width is one the mode takes");
    Require(h >= 8 && h <= limits.maxHeight, "a picture's height is one the mode takes");
    // Every pixel of the stated size lies in the picture's buffer (the
    // address sanitizer checks each read).
    unsigned sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = loaded.picture.At(y, x);
            sum += p[0] + p[1] + p[2];
        }
    }
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
