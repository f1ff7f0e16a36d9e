// Completes the source header kept in the conversion and copies the preview
// area behind it.
#include "screenfile/TestBitmap.h"

#include <algorithm>

#include "core/LittleEndian.h"

std::vector<uint8_t> BuildTestBitmap(const Conversion& c) {
    const int width = c.previewWidth;
    const int height = c.previewHeight;
    // Preview widths are multiples of 4 pixels: rows need no padding.
    const size_t stride = static_cast<size_t>(width) * 3;
    const size_t imageBytes = stride * height;
    std::vector<uint8_t> file(kBmpHeaderBytes + imageBytes);
    uint8_t* header = file.data();
    std::copy(c.sourceHeader.begin(), c.sourceHeader.end(), header);
    WriteLe32(header + 2, static_cast<uint32_t>(kBmpHeaderBytes + imageBytes));
    WriteLe32(header + 10, kBmpHeaderBytes);
    WriteLe32(header + 14, 40);
    WriteLe32(header + 18, static_cast<uint32_t>(width));
    WriteLe32(header + 22, static_cast<uint32_t>(height));
    WriteLe32(header + 34, static_cast<uint32_t>(imageBytes));
    for (int j = 0; j < height; ++j) {
        const auto from = c.preview.begin() + static_cast<std::ptrdiff_t>((height - 1 - j) * stride);
        std::copy(from, from + static_cast<std::ptrdiff_t>(stride), file.begin() + kBmpHeaderBytes + j * stride);
    }
    return file;
}
