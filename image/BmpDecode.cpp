// Bitmap checks and pixel loading.
#include "image/BmpDecode.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "core/Messages.h"

namespace {

const char* WidthMessage(int maxWidth) { return msg::Tr(maxWidth == 512 ? msg::kWidthOver512 : msg::kWidthOver256); }

const char* HeightMessage(int maxHeight) {
    return msg::Tr(maxHeight == 424   ? msg::kHeightOver424
                   : maxHeight == 256 ? msg::kHeightOver256
                                      : msg::kHeightOver212);
}

}  // namespace

std::string CheckBmpHeader(std::span<const uint8_t> bytes, const SourceLimits& limits, BmpHeader& header) {
    // Too short to hold the header fields read below.
    if (bytes.size() < static_cast<size_t>(kBmpHeaderBytes)) return msg::Tr(msg::kBadFormat);
    const uint8_t* file = bytes.data();
    const uint32_t dataOffset = static_cast<uint32_t>(ReadLe32(file + 10));
    const int w = ReadLe32(file + 18);
    const int h = ReadLe32(file + 22);
    const int bitsPerPixel = ReadLe16(file + 28);
    const uint32_t compression = static_cast<uint32_t>(ReadLe32(file + 30));

    if (w % 4 != 0) return msg::Tr(msg::kWidthNotMultipleOf4);
    if (w > limits.maxWidth) return WidthMessage(limits.maxWidth);
    if (h > limits.maxHeight) return HeightMessage(limits.maxHeight);
    if (w < 8 || h < 8) return msg::Tr(msg::kTooSmall);

    // w and h are small and positive here; the offset is taken as unsigned.
    const uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3 + dataOffset;
    const uint64_t size = bytes.size();
    if (limits.exactSize) {
        if (size != need) return msg::Tr(msg::kBadFormat);
    } else if (size < need || bitsPerPixel != 24 || compression != 0) {
        return msg::Tr(msg::kBadFormat);
    }
    header = {dataOffset, w, h};
    return std::string();
}

Picture LoadBmpPixels(std::span<const uint8_t> bytes, const BmpHeader& header) {
    const int w = header.width;
    const int h = header.height;
    Picture picture(w, h, Picture::Unwritten{});
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bytes.data() + header.dataOffset + static_cast<size_t>(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            uint8_t* pixel = picture.At(y, x);
            pixel[0] = row[3 * x + 2];
            pixel[1] = row[3 * x + 1];
            pixel[2] = row[3 * x];
            pixel[3] = 0;
        }
    }
    std::copy_n(bytes.begin(), kBmpHeaderBytes, picture.sourceHeader.begin());
    WriteLe32(picture.sourceHeader.data() + 10, kBmpHeaderBytes);
    return picture;
}

DecodedBmp DecodeBmp(std::span<const uint8_t> bytes, const SourceLimits& limits) {
    DecodedBmp result;
    BmpHeader header;
    result.refusal = CheckBmpHeader(bytes, limits, header);
    if (result.refusal.empty()) result.picture = LoadBmpPixels(bytes, header);
    return result;
}
