// PNG encoding in memory through libpng's simplified interface, written out
// with the same all-or-nothing file writer as the screen files.
#include "view/PngFile.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/Messages.h"
#include "files/FileIO.h"

namespace {

// The signature and the header chunk: where the mark goes.
constexpr size_t kHeaderEnd = 8 + 25;
// A text chunk's keyword and text: the mark of the viewer's PNGs.
constexpr char kMarkText[] = "Software\0pixmill view";
constexpr size_t kMarkTextBytes = sizeof kMarkText - 1;

uint32_t Crc32(const uint8_t* bytes, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The text chunk that marks a PNG as the viewer's, length and CRC included.
std::array<uint8_t, 12 + kMarkTextBytes> MarkChunk() {
    std::array<uint8_t, 12 + kMarkTextBytes> chunk{0, 0, 0, static_cast<uint8_t>(kMarkTextBytes), 't', 'E', 'X', 't'};
    std::copy_n(kMarkText, kMarkTextBytes, chunk.begin() + 8);
    const uint32_t crc = Crc32(chunk.data() + 4, 4 + kMarkTextBytes);
    for (size_t i = 0; i < 4; ++i) chunk[8 + kMarkTextBytes + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return chunk;
}

}  // namespace

bool IsViewerPng(const std::string& path) {
    const auto mark = MarkChunk();
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(path, kHeaderEnd + mark.size(), false, bytes) != ReadStatus::Read) return false;
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() == kHeaderEnd + mark.size() &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) &&
           std::equal(mark.begin(), mark.end(), bytes.begin() + kHeaderEnd);
}

std::string WritePngFile(const std::string& path, const ViewPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;

    // The first call measures, the second encodes.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgb.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        return msg::Fill("could not encode the PNG picture: %1", why);
    }
    std::vector<uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, picture.rgb.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        return msg::Fill("could not encode the PNG picture: %1", why);
    }
    png.resize(size);
    const auto mark = MarkChunk();
    png.insert(png.begin() + kHeaderEnd, mark.begin(), mark.end());
    const std::span<const uint8_t> bytes(png.data(), png.size());
    if (path == "-") return WriteStandardOutput(bytes);
    const std::string text = WriteWholeFile(path, bytes);
    if (text.empty()) return std::string();
    // It names the PNG and why it could not be written.
    if (text.rfind(msg::Tr(msg::kCannotCreate), 0) == 0) return text;
    // A device or a pipe named with -o, /dev/stdout among them.
    return text + " (" + msg::Tr(msg::kUseDashForStandardOutput) + ")";
}
