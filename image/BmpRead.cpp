// Bitmap decoding from the file's bytes: the header's fields are read and
// checked against each other and the file's length first; every row, run
// and skip is then checked against the picture before a pixel is written.
#include "image/BmpRead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "image/JpegRead.h"
#include "image/PngRead.h"

namespace {

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6
};

constexpr size_t kFileHeaderBytes = 14;
// Pixels of one density may be this many times as wide as tall, or as tall
// as wide; beyond it the density fields are taken as damaged.
constexpr int64_t kMaxDensityRatio = 8;

template <typename... Args>
std::string Text(const char* format, Args... args) {
    char text[200];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// One colour channel of a masked pixel: its bits, where they lie, and the
// scale that takes them to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        max = (uint64_t{m} >> shift);
    }
    uint8_t Of(uint32_t pixel) const {
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint8_t>((v * 255 + max / 2) / max);
    }
};

struct Header {
    uint32_t fileSize = 0;
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // as stored: negative for rows stored top-down
    int planes = 0;
    int bits = 0;
    uint32_t compression = kRgb;
    uint32_t imageSize = 0;
    int64_t xDensity = 0;
    int64_t yDensity = 0;
    uint32_t colorsUsed = 0;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    bool alpha = false;
    size_t tableAt = 0;  // where the colour table starts
    size_t entryBytes = 4;
};

bool IsWindowsHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// The header's fields, or why they cannot be read.
std::string ReadHeader(std::span<const uint8_t> bytes, Header& h) {
    if (bytes.size() < kFileHeaderBytes + 4) return "the file is too short for a bitmap header";
    const uint8_t* file = bytes.data();
    h.fileSize = static_cast<uint32_t>(ReadLe32(file + 2));
    h.dataOffset = static_cast<uint32_t>(ReadLe32(file + 10));
    h.headerSize = static_cast<uint32_t>(ReadLe32(file + 14));
    const uint32_t size = h.headerSize;
    if (size != 12 && size != 16 && size != 64 && !IsWindowsHeader(size))
        return Text("a header of %u bytes is no known bitmap header", size);
    if (bytes.size() - kFileHeaderBytes < size) return "the file ends inside its header";
    const uint8_t* info = file + kFileHeaderBytes;
    if (size == 12) {
        h.width = ReadLe16(info + 4);
        h.height = ReadLe16(info + 6);
        h.planes = ReadLe16(info + 8);
        h.bits = ReadLe16(info + 10);
        h.entryBytes = 3;
    } else {
        h.width = ReadLe32(info + 4);
        h.height = ReadLe32(info + 8);
        h.planes = ReadLe16(info + 12);
        h.bits = ReadLe16(info + 14);
    }
    if (size >= 40) {
        h.compression = static_cast<uint32_t>(ReadLe32(info + 16));
        h.imageSize = static_cast<uint32_t>(ReadLe32(info + 20));
        h.xDensity = ReadLe32(info + 24);
        h.yDensity = ReadLe32(info + 28);
        h.colorsUsed = static_cast<uint32_t>(ReadLe32(info + 32));
    }
    // OS/2's longer header numbers its own compressions from 3 on.
    if (size == 64 && h.compression >= kBitFields) return "OS/2 Huffman and 24-bit run-length pictures are not read";
    h.tableAt = kFileHeaderBytes + size;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        const int count = h.compression == kAlphaBitFields ? 4 : 3;
        if (size == 40) {
            // The masks follow a header that has no room for them.
            if (bytes.size() - h.tableAt < static_cast<size_t>(count) * 4)
                return "the file ends inside its colour masks";
            for (int i = 0; i < count; ++i) h.masks[i] = static_cast<uint32_t>(ReadLe32(file + h.tableAt + 4 * i));
            h.tableAt += static_cast<size_t>(count) * 4;
        } else if (size >= 52) {
            for (int i = 0; i < 3; ++i) h.masks[i] = static_cast<uint32_t>(ReadLe32(info + 40 + 4 * i));
            if (size >= 56) h.masks[3] = static_cast<uint32_t>(ReadLe32(info + 52));
        }
        h.alpha = h.masks[3] != 0;
    } else if (h.bits == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (h.bits == 32) {
        h.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    }
    return std::string();
}

// The masks: one run of bits each, red, green and blue present, none
// sharing a bit, all within the pixel.
std::string CheckMasks(const Header& h) {
    const uint64_t within = h.bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    uint32_t seen = 0;
    static constexpr const char* kNames[] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i) {
        const uint32_t m = h.masks[i];
        if (m == 0) {
            if (i < 3) return Text("the %s mask has no bits", kNames[i]);
            continue;
        }
        if (m > within) return Text("the %s mask 0x%08X reaches beyond %d bits", kNames[i], m, h.bits);
        const uint64_t run = uint64_t{m} >> std::countr_zero(m);
        if ((run & (run + 1)) != 0) return Text("the %s mask 0x%08X is not one run of bits", kNames[i], m);
        if ((seen & m) != 0) return Text("the %s mask 0x%08X shares bits with another", kNames[i], m);
        seen |= m;
    }
    return std::string();
}

bool IsRunLengths(const Header& h) { return h.compression == kRle8 || h.compression == kRle4; }

// Alpha only where the picture has it: an alpha mask over direct colours,
// or the pixels run-length codes may leave out.
bool HasAlpha(const Header& h) { return IsRunLengths(h) || (h.alpha && (h.bits == 16 || h.bits == 32)); }

// The fields against each other and the file's length; the picture's memory
// is claimed here, before anything of its size is allocated.
std::string CheckHeader(std::span<const uint8_t> bytes, const Header& h, const DecodeRequest& request) {
    if (h.planes != 1) return Text("the planes field is %d, not 1", h.planes);
    switch (h.bits) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        case 0:
            if (h.compression == kJpeg || h.compression == kPng) break;
            return "0 bits a pixel";
        case 64: return "64 bits a pixel are not read";
        default: return Text("%d bits a pixel is no bitmap depth", h.bits);
    }
    switch (h.compression) {
        case kRgb:
        case kJpeg:
        case kPng: break;
        case kRle8:
            if (h.bits != 8) return Text("8-bit run-length compression with %d bits a pixel", h.bits);
            break;
        case kRle4:
            if (h.bits != 4) return Text("4-bit run-length compression with %d bits a pixel", h.bits);
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (h.bits != 16 && h.bits != 32) return Text("colour masks with %d bits a pixel", h.bits);
            break;
        default: return Text("compression %u is not read", h.compression);
    }
    if (h.dataOffset != 0 && h.dataOffset < h.tableAt)
        return Text("the pixels would begin at byte %u, inside the header", h.dataOffset);
    if (h.width <= 0) return Text("the width is %lld", static_cast<long long>(h.width));
    if (h.height == 0 || h.height < -INT32_MAX) return Text("the height is %lld", static_cast<long long>(h.height));
    if (h.height < 0 && (h.compression == kRle8 || h.compression == kRle4))
        return "a run-length picture is stored top-down";
    const std::string tooLarge =
        ClaimDecodeMemory(request, h.width, h.height < 0 ? -h.height : h.height, HasAlpha(h) ? 4 : 3);
    if (!tooLarge.empty()) return tooLarge;
    if (h.fileSize > bytes.size())
        return Text("the header says the file has %u bytes, it has %zu", h.fileSize, bytes.size());
    if (h.imageSize > bytes.size())
        return Text("the header says the pixels take %u bytes, the file has %zu", h.imageSize, bytes.size());
    if (h.xDensity < 0 || h.yDensity < 0 ||
        (h.xDensity > 0 && h.yDensity > 0 &&
         (h.xDensity > h.yDensity * kMaxDensityRatio || h.yDensity > h.xDensity * kMaxDensityRatio)))
        return Text("a pixel density of %lld x %lld a metre", static_cast<long long>(h.xDensity),
                    static_cast<long long>(h.yDensity));
    if (h.bits == 16 || h.bits == 32) return CheckMasks(h);
    return std::string();
}

// The colour table, cut to what lies before the pixels.
std::string ReadTable(std::span<const uint8_t> bytes, const Header& h, std::vector<std::array<uint8_t, 4>>& table) {
    uint64_t count = h.colorsUsed;
    if (h.bits <= 8 && count == 0) count = uint64_t{1} << h.bits;
    if (count == 0) return std::string();
    if (count * h.entryBytes > bytes.size() - h.tableAt)
        return Text("a colour table of %llu colours runs past the end of the file",
                    static_cast<unsigned long long>(count));
    if (h.bits > 8) return std::string();  // a table beside direct colours is not used
    // Only the first 2^bits colours can be named; a table the pixel data
    // begins inside of is cut there.
    count = std::min<uint64_t>(count, uint64_t{1} << h.bits);
    if (h.dataOffset != 0 && h.dataOffset < h.tableAt + count * h.entryBytes)
        count = h.dataOffset > h.tableAt ? (h.dataOffset - h.tableAt) / h.entryBytes : 0;
    if (count == 0) return "no room for the colour table before the pixels";
    table.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + h.tableAt + i * h.entryBytes;
        table[i] = {entry[2], entry[1], entry[0], 255};
    }
    return std::string();
}

class PixelWriter {
   public:
    PixelWriter(DecodedImage& image, const std::vector<std::array<uint8_t, 4>>& table)
        : m_image(image), m_table(table) {}
    // Pixel (x, y) from colour number index; false when the table has no such colour.
    bool PutIndex(int x, int y, unsigned index) {
        if (index >= m_table.size()) {
            m_badIndex = index;
            return false;
        }
        std::copy_n(m_table[index].begin(), m_image.channels, m_image.Pixel(x, y));
        return true;
    }
    std::string BadIndexReason() const {
        return Text("colour number %u is not in the table of %zu colours", m_badIndex, m_table.size());
    }

   private:
    DecodedImage& m_image;
    const std::vector<std::array<uint8_t, 4>>& m_table;
    unsigned m_badIndex = 0;
};

// Bytes a stored row of w pixels takes: whole 32-bit words.
uint64_t Stride(int64_t w, int bits) { return (static_cast<uint64_t>(w) * bits + 31) / 32 * 4; }

// Empty when the file holds every row the header declares (the last one
// perhaps without its padding), checked before the picture is allocated.
std::string CheckRowsPresent(std::span<const uint8_t> bytes, const Header& h, int w, int rows) {
    const uint64_t lastRow = (static_cast<uint64_t>(w) * h.bits + 7) / 8;
    const uint64_t need = Stride(w, h.bits) * static_cast<uint64_t>(rows - 1) + lastRow;
    if (h.dataOffset > bytes.size() || need > bytes.size() - h.dataOffset)
        return Text("the file ends before its last row of pixels (%llu bytes of pixels, %zu there)",
                    static_cast<unsigned long long>(need),
                    h.dataOffset > bytes.size() ? size_t{0} : bytes.size() - h.dataOffset);
    return std::string();
}

std::string ReadRows(std::span<const uint8_t> bytes, const Header& h, const std::vector<std::array<uint8_t, 4>>& table,
                     DecodedImage& image) {
    const int w = image.width;
    const int rows = image.height;
    const uint64_t stride = Stride(w, h.bits);
    const Channel channels[4] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2]), Channel(h.masks[3])};
    PixelWriter writer(image, table);
    for (int r = 0; r < rows; ++r) {
        const int y = h.height < 0 ? r : rows - 1 - r;
        const uint8_t* row = bytes.data() + h.dataOffset + stride * static_cast<uint64_t>(r);
        uint8_t* out = image.Pixel(0, y);
        if (h.bits <= 8) {
            const int perByte = 8 / h.bits;
            const unsigned valueMask = (1u << h.bits) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - h.bits * (x % perByte + 1);
                if (!writer.PutIndex(x, y, (row[x / perByte] >> shift) & valueMask)) return writer.BadIndexReason();
            }
        } else if (h.bits == 24) {
            for (int x = 0; x < w; ++x, out += 3) {
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
            }
        } else {
            for (int x = 0; x < w; ++x, out += image.channels) {
                const uint32_t pixel = h.bits == 16 ? static_cast<uint32_t>(ReadLe16(row + 2 * x))
                                                    : static_cast<uint32_t>(ReadLe32(row + 4 * x));
                for (int c = 0; c < 3; ++c) out[c] = channels[c].Of(pixel);
                if (image.channels == 4) out[3] = channels[3].Of(pixel);
            }
        }
    }
    return std::string();
}

// Run-length rows: pairs of a count and a colour (4-bit pictures alternate
// the two colours of the byte), or a zero and a code: 0 ends the row, 1 the
// picture, 2 skips right and up by the next two bytes, 3..255 are that many
// colours as they stand, padded to a whole number of 16-bit words.
std::string ReadRunLengths(std::span<const uint8_t> bytes, const Header& h,
                           const std::vector<std::array<uint8_t, 4>>& table, DecodedImage& image) {
    const bool four = h.compression == kRle4;
    const int w = image.width;
    const int rows = image.height;
    // Writers that code a row's padding as pixels run up to the end of its
    // stored width: what lies beyond the picture's width is dropped.
    const int64_t storedWidth = (static_cast<int64_t>(w) * h.bits + 31) / 32 * 32 / h.bits;
    std::fill(image.rgba.begin(), image.rgba.end(), 0);  // what no code reaches is transparent
    if (h.dataOffset > bytes.size()) return "the pixel data begins past the end of the file";
    PixelWriter writer(image, table);
    const uint8_t* data = bytes.data();
    size_t at = h.dataOffset;
    const size_t end = bytes.size();
    int64_t x = 0;
    int64_t row = 0;  // counted from the bottom
    // Checks that count pixels fit at (x, row) before any is written.
    auto room = [&](int64_t count) -> std::string {
        if (row >= rows) return Text("pixels after the last row (%lld rows)", static_cast<long long>(rows));
        if (x + count > storedWidth)
            return Text("%lld pixels at column %lld run past the end of a row of %d", static_cast<long long>(count),
                        static_cast<long long>(x), w);
        return std::string();
    };
    while (end - at >= 2) {
        const int count = data[at];
        const int code = data[at + 1];
        at += 2;
        if (count > 0) {
            if (std::string reason = room(count); !reason.empty()) return reason;
            const int y = rows - 1 - static_cast<int>(row);
            for (int i = 0; i < count; ++i, ++x) {
                const unsigned index = four ? (i % 2 == 0 ? code >> 4 : code & 15) : code;
                if (x < w && !writer.PutIndex(static_cast<int>(x), y, index)) return writer.BadIndexReason();
            }
            continue;
        }
        if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            return std::string();
        } else if (code == 2) {
            if (end - at < 2) break;
            x += data[at];
            row += data[at + 1];
            at += 2;
            if (x > storedWidth || row > rows) return "a skip leaves the picture";
        } else {
            const size_t stored = four ? (code + 1) / 2 : code;
            if (end - at < stored) break;
            if (std::string reason = room(code); !reason.empty()) return reason;
            const int y = rows - 1 - static_cast<int>(row);
            for (int i = 0; i < code; ++i, ++x) {
                const uint8_t byte = data[at + (four ? i / 2 : i)];
                const unsigned index = four ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte;
                if (x < w && !writer.PutIndex(static_cast<int>(x), y, index)) return writer.BadIndexReason();
            }
            at += std::min(end - at, (stored + 1) / 2 * 2);
        }
    }
    // Cut off before the end-of-picture code: what was read is kept.
    return std::string();
}

// A JPEG or PNG file held inside a bitmap.
Decoded ReadEmbedded(std::span<const uint8_t> bytes, const Header& h, const DecodeRequest& request) {
    Decoded result;
    if (h.dataOffset >= bytes.size()) {
        result.reason = "the pixel data begins past the end of the file";
        return result;
    }
    std::span<const uint8_t> stream = bytes.subspan(h.dataOffset);
    if (h.imageSize != 0 && h.imageSize < stream.size()) stream = stream.first(h.imageSize);
    return h.compression == kJpeg ? ReadJpeg(stream, request) : ReadPng(stream, request);
}

}  // namespace

Decoded ReadBmp(std::span<const uint8_t> bytes, const DecodeRequest& request) {
    Decoded result;
    Header h;
    result.reason = ReadHeader(bytes, h);
    if (result.reason.empty()) result.reason = CheckHeader(bytes, h, request);
    if (result.reason.empty() && (h.compression == kJpeg || h.compression == kPng)) {
        result = ReadEmbedded(bytes, h, request);
    } else if (result.reason.empty()) {
        std::vector<std::array<uint8_t, 4>> table;
        result.reason = ReadTable(bytes, h, table);
        if (result.reason.empty() && h.bits <= 8 && table.empty()) result.reason = "no colour table";
        // No offset given: the pixels follow the colour table.
        if (h.dataOffset == 0) h.dataOffset = static_cast<uint32_t>(h.tableAt + table.size() * h.entryBytes);
        const int w = static_cast<int>(h.width);
        const int rows = static_cast<int>(h.height < 0 ? -h.height : h.height);
        const bool runLengths = IsRunLengths(h);
        if (result.reason.empty() && !runLengths) result.reason = CheckRowsPresent(bytes, h, w, rows);
        if (result.reason.empty()) {
            result.image = UnwrittenImage(w, rows, HasAlpha(h) ? 4 : 3);
            result.reason =
                runLengths ? ReadRunLengths(bytes, h, table, result.image) : ReadRows(bytes, h, table, result.image);
        }
    }
    if (!result.reason.empty()) {
        result.reason = "BMP: " + result.reason;
        result.image = DecodedImage();
    }
    return result;
}
