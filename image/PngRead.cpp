// libpng reading from memory. The library reports errors by a long jump:
// the function that sets the jump point keeps its results in the caller's
// objects and changes no local of its own afterwards. Reading stops once the
// last row is in: compressed data after the picture is never inflated, so a
// stream that goes on for gigabytes past a small picture costs nothing.
#include "image/PngRead.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Ancillary chunks the picture does not need: skipped unread, so none of
// them is inflated or kept.
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
    "sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kIgnoredChunkCount = 17;

// The long jump's value when the picture is complete and the library asks
// for what follows it.
constexpr int kPictureComplete = 2;

struct Reading {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char error[200] = "";  // filled inside the library's calls: no allocation there
    std::vector<png_bytep> rows;
    // Rows the library makes, every pass of an interlaced picture counted,
    // and how many it has made.
    uint64_t rowsToMake = 0;
    uint64_t rowsMade = 0;
};

void OnError(png_structp png, png_const_charp text) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(reading->error, sizeof reading->error, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep into, size_t count) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    // The last row is decoded and stored: what the library would read now
    // is the rest of the compressed stream and the chunks after it.
    if (reading->rowsToMake != 0 && reading->rowsMade >= reading->rowsToMake) png_longjmp(png, kPictureComplete);
    if (count > reading->bytes.size() - reading->at) png_error(png, "the file ends before the picture does");
    std::memcpy(into, reading->bytes.data() + reading->at, count);
    reading->at += count;
}

uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The picture is complete with the byte before at read: the chunk that byte
// lies in, unless the library has already summed it, is summed here (its
// stored bytes only, nothing inflated). Empty, or why the file is refused.
// A chunk cut off by the end of the file holds all the picture needs.
const char* CheckLastChunk(std::span<const uint8_t> bytes, size_t at) {
    for (size_t start = 8; start + 8 <= bytes.size() && start < at;) {
        const uint64_t length = Be32(bytes.data() + start);
        const uint64_t end = start + 12 + length;
        if (at - 1 < end) {
            const bool inData = at - 1 >= start + 8 && at - 1 < start + 8 + length;
            if (!inData || end > bytes.size()) return nullptr;
            const uLong crc = crc32(0, bytes.data() + start + 4, static_cast<uInt>(4 + length));
            return crc == Be32(bytes.data() + start + 8 + length) ? nullptr : "IDAT: CRC error";
        }
        start = end;
    }
    return nullptr;
}

// Called for each row made, after its compressed data is read and before
// the library looks for more.
void CountRow(png_structp png, png_row_infop, png_bytep) { ++static_cast<Reading*>(png_get_io_ptr(png))->rowsMade; }

// Reads the header, sets the transforms to 8-bit RGBA, checks the size and
// reads the rows into image. False with reading.error on any failure.
bool Decode(png_structp png, png_infop info, Reading& reading, const DecodeRequest& request, DecodedImage& image) {
    switch (setjmp(png_jmpbuf(png))) {
        case 0: break;
        case kPictureComplete: return true;
        default: return false;
    }
    png_set_read_fn(png, &reading, ReadBytes);
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 8u << 20);
    // A damaged critical chunk (the header, the palette, the picture's data)
    // refuses the file; ancillary chunks, most of them skipped unread, are
    // taken without summing their bytes.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_QUIET_USE);
    // The picture's compressed data is summed by its chunks' CRCs; zlib's
    // own sum of the inflated bytes would check the same bytes again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int channels =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0 ? 4 : 3;
    {
        // Gone before the next library call: a long jump must skip no destructor.
        // The library keeps two rows of the stored width, at most 8 bytes a pixel.
        const std::string tooLarge =
            ClaimDecodeMemory(request, w, h, channels, uint64_t{h} * sizeof(png_bytep) + uint64_t{w} * 16);
        if (!tooLarge.empty()) {
            std::snprintf(reading.error, sizeof reading.error, "%s", tooLarge.c_str());
            return false;
        }
    }

    png_set_expand(png);  // palette to RGB, 1, 2 and 4-bit grey to 8, tRNS to alpha
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_set_read_user_transform_fn(png, CountRow);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * channels) png_error(png, "unexpected row layout");

    image = UnwrittenImage(static_cast<int>(w), static_cast<int>(h), channels);
    reading.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) reading.rows[y] = image.Pixel(0, static_cast<int>(y));
    if (passes == 1) {
        reading.rowsToMake = h;
    } else {
        // A pass of an interlaced picture makes rows only where it has pixels.
        for (int pass = 0; pass < 7; ++pass) {
            if (PNG_PASS_COLS(w, pass) != 0) reading.rowsToMake += PNG_PASS_ROWS(h, pass);
        }
    }
    png_read_image(png, reading.rows.data());
    return true;
}

}  // namespace

Decoded ReadPng(std::span<const uint8_t> bytes, const DecodeRequest& request) {
    Decoded result;
    Reading reading;
    reading.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool decoded = false;
    try {
        decoded = info != nullptr && Decode(png, info, reading, request, result.image);
    } catch (const std::bad_alloc&) {
        std::snprintf(reading.error, sizeof reading.error, "not enough memory");
    }
    if (decoded && reading.rowsToMake != 0 && reading.rowsMade >= reading.rowsToMake) {
        if (const char* damage = CheckLastChunk(bytes, reading.at)) {
            std::snprintf(reading.error, sizeof reading.error, "%s", damage);
            decoded = false;
        }
    }
    if (!decoded) {
        result.reason = std::string("PNG: ") + (info == nullptr ? "not enough memory" : reading.error);
        result.image = DecodedImage();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}
