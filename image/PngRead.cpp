// libpng reading from memory. The library reports errors by a long jump:
// the function that sets the jump point keeps its results in the caller's
// objects and changes no local of its own afterwards.
#include "image/PngRead.h"

#include <png.h>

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

struct Reading {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char error[160] = "";  // filled inside the library's calls: no allocation there
    std::vector<png_bytep> rows;
};

void OnError(png_structp png, png_const_charp text) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(reading->error, sizeof reading->error, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep into, size_t count) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (count > reading->bytes.size() - reading->at) png_error(png, "the file ends before the picture does");
    std::memcpy(into, reading->bytes.data() + reading->at, count);
    reading->at += count;
}

// Reads the header, sets the transforms to 8-bit RGBA, checks the size and
// reads the rows into image. False with reading.error on any failure.
bool Decode(png_structp png, png_infop info, Reading& reading, DecodedImage& image) {
    if (setjmp(png_jmpbuf(png))) return false;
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
    {
        // Gone before the next library call: a long jump must skip no destructor.
        const std::string tooLarge = CheckDecodedSize(w, h, static_cast<size_t>(h) * sizeof(png_bytep));
        if (!tooLarge.empty()) {
            std::snprintf(reading.error, sizeof reading.error, "%s", tooLarge.c_str());
            return false;
        }
    }

    const int colorType = png_get_color_type(png, info);
    const int channels =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0 ? 4 : 3;
    png_set_expand(png);  // palette to RGB, 1, 2 and 4-bit grey to 8, tRNS to alpha
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * channels) png_error(png, "unexpected row layout");

    image = UnwrittenImage(static_cast<int>(w), static_cast<int>(h), channels);
    reading.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) reading.rows[y] = image.Pixel(0, static_cast<int>(y));
    png_read_image(png, reading.rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

Decoded ReadPng(std::span<const uint8_t> bytes) {
    Decoded result;
    Reading reading;
    reading.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool decoded = false;
    try {
        decoded = info != nullptr && Decode(png, info, reading, result.image);
    } catch (const std::bad_alloc&) {
        std::snprintf(reading.error, sizeof reading.error, "not enough memory");
    }
    if (!decoded) {
        result.reason = std::string("PNG: ") + (info == nullptr ? "not enough memory" : reading.error);
        result.image = DecodedImage();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}
