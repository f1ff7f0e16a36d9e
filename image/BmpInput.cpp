// Bitmap checks, in the order the user is told about them, and pixel loading.
#include "image/BmpInput.h"

#include <cstdint>
#include <cstring>

#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/SourcePath.h"
#include "batch/WorkArea.h"

SourceLimits LimitsForScreen5() { return {256, 212, false}; }
SourceLimits LimitsForScreen6And7(bool interlace) { return {512, interlace ? 424 : 212, false}; }
SourceLimits LimitsForScreen8() { return {256, 256, true}; }
SourceLimits LimitsForScreen10And12() { return {256, 256, false}; }

namespace {

const char* WidthMessage(int maxWidth) { return maxWidth == 512 ? msg::kWidthOver512 : msg::kWidthOver256; }

const char* HeightMessage(int maxHeight) {
    return maxHeight == 424 ? msg::kHeightOver424 : maxHeight == 256 ? msg::kHeightOver256 : msg::kHeightOver212;
}

}  // namespace

CString LoadSourceBmp(int nFile, const SourceLimits& limits, int& width, int& height) {
    const CString& path = g_fileNames[nFile];
    if (!HasBmpExtension(path)) return msg::kNotBmp;

    uint8_t* file = nullptr;
    int length = 0;
    // The file is read by its real name, trailing blanks included.
    CString text = ReadWholeFile(path, 0, file, length);
    if (!text.IsEmpty()) return text;
    // Too short to hold the header fields read below.
    if (length < kBmpHeaderBytes) return msg::kBadFormat;

    const uint32_t dataOffset = static_cast<uint32_t>(ReadLe32(file + 10));
    const int w = ReadLe32(file + 18);
    const int h = ReadLe32(file + 22);
    const int bitsPerPixel = ReadLe16(file + 28);
    const uint32_t compression = static_cast<uint32_t>(ReadLe32(file + 30));

    if (w % 4 != 0) return msg::kWidthNotMultipleOf4;
    if (w > limits.maxWidth) return WidthMessage(limits.maxWidth);
    if (h > limits.maxHeight) return HeightMessage(limits.maxHeight);
    if (w < 8 || h < 8) return msg::kTooSmall;

    // w and h are small and positive here; the offset is taken as unsigned.
    const uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3 + dataOffset;
    const uint64_t size = static_cast<uint64_t>(length);
    if (limits.exactSize) {
        if (size != need) return msg::kBadFormat;
    } else if (size < need || bitsPerPixel != 24 || compression != 0) {
        return msg::kBadFormat;
    }

    const int rowBytes = w * 3;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = file + dataOffset + static_cast<size_t>(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            g_rgbImage[y][x][0] = row[3 * x + 2];
            g_rgbImage[y][x][1] = row[3 * x + 1];
            g_rgbImage[y][x][2] = row[3 * x];
        }
    }

    std::memcpy(g_outBmp, file, kBmpHeaderBytes);
    WriteLe32(g_outBmp + 10, kBmpHeaderBytes);
    width = w;
    height = h;
    return CString();
}
