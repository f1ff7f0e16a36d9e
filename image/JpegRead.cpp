// libjpeg-turbo reading from memory. The library reports errors by a long
// jump: the function that sets the jump point keeps its results in the
// caller's objects and no object with a destructor of its own is alive
// across a library call.
#include "image/JpegRead.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <new>
#include <vector>

#include "image/ExifOrientation.h"

namespace {

// Scans of a progressive picture; a file with more is refused rather than
// refined for ever.
constexpr int kMaxScans = 1000;

struct ErrorManager {
    jpeg_error_mgr library;  // first: the library's pointer is this object's
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = "";
};

struct Reading {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    jpeg_progress_mgr progress{};
    bool created = false;
    int orientation = 1;
    std::vector<uint8_t> inks;  // one row of CMYK
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (errors->library.msg_code == JERR_NO_BACKING_STORE) {
        std::snprintf(errors->text, sizeof errors->text, "it needs more memory than the %zu MiB allowed",
                      kDecodeMemoryCap >> 20);
    } else {
        errors->library.format_message(info, errors->text);
    }
    Fail(info);
}

// Warnings that mean the picture is damaged or cut off refuse it; the rest
// (stray bytes between segments, odd revision numbers) are let pass.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC: OnError(info);
        default: ++info->err->num_warnings;
    }
}

void OnProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->text, sizeof errors->text, "more than %d scans", kMaxScans);
        Fail(info);
    }
}

// The eighths of its size the picture is decoded at: the fewest that still
// give at least the size asked for, both ways.
unsigned ScaleEighths(const jpeg_decompress_struct& info, const DecodeRequest& request, bool swapped) {
    if (!request.leastSize) return 8;
    const uint64_t w = swapped ? info.image_height : info.image_width;
    const uint64_t h = swapped ? info.image_width : info.image_height;
    const PixelSize least = request.leastSize(static_cast<int>(w), static_cast<int>(h));
    for (unsigned eighths : {1u, 2u, 4u}) {
        // The library rounds a scaled side up.
        if ((w * eighths + 7) / 8 >= static_cast<uint64_t>(std::max(least.w, 1)) &&
            (h * eighths + 7) / 8 >= static_cast<uint64_t>(std::max(least.h, 1)))
            return eighths;
    }
    return 8;
}

// A row of CMYK as the library gives it to red, green and blue. Adobe's
// files (the usual kind) store the inks inverted.
void CmykRowToRgb(const uint8_t* inks, uint8_t* rgb, int w, bool inverted) {
    for (int x = 0; x < w; ++x, inks += 4, rgb += 3) {
        int c = inks[0], m = inks[1], y = inks[2], k = inks[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        rgb[0] = static_cast<uint8_t>((c * k + 127) / 255);
        rgb[1] = static_cast<uint8_t>((m * k + 127) / 255);
        rgb[2] = static_cast<uint8_t>((y * k + 127) / 255);
    }
}

bool Decode(Reading& r, std::span<const uint8_t> bytes, const DecodeRequest& request, DecodedImage& image) {
    if (setjmp(r.errors.jump)) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.info.mem->max_memory_to_use = static_cast<long>(kDecodeMemoryCap);
    r.progress.progress_monitor = OnProgress;
    r.info.progress = &r.progress;
    jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&r.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&r.info, TRUE);
    for (jpeg_saved_marker_ptr m = r.info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        r.orientation = ExifOrientation(std::span<const uint8_t>(m->data, m->data_length));
        if (r.orientation != 1) break;
    }

    const bool cmyk = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
    r.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
    const unsigned eighths = ScaleEighths(r.info, request, OrientationSwapsSides(r.orientation));
    r.info.scale_num = eighths;
    r.info.scale_denom = 8;
    jpeg_calc_output_dimensions(&r.info);
    if (r.info.output_components != (cmyk ? 4 : 3)) ERREXIT(&r.info, JERR_BAD_J_COLORSPACE);
    const uint64_t w = r.info.output_width;
    const uint64_t h = r.info.output_height;
    // A progressive picture is kept whole as coefficients while its scans come in.
    const uint64_t coefficients = r.info.progressive_mode ? uint64_t{r.info.image_width} * r.info.image_height *
                                                                static_cast<uint64_t>(r.info.num_components) * 2
                                                          : 0;
    if (w * h * 3 + coefficients > kDecodeMemoryCap || w > kMaxDecodedSide || h > kMaxDecodedSide) {
        std::snprintf(r.errors.text, sizeof r.errors.text, "%llu x %llu pixels need more than the %zu MiB allowed",
                      static_cast<unsigned long long>(r.info.image_width),
                      static_cast<unsigned long long>(r.info.image_height), kDecodeMemoryCap >> 20);
        return false;
    }
    r.info.mem->max_memory_to_use = static_cast<long>(kDecodeMemoryCap - w * h * 3);
    image = UnwrittenImage(static_cast<int>(w), static_cast<int>(h), 3);
    if (cmyk) r.inks.resize(static_cast<size_t>(w) * 4);
    image.fullWidth = static_cast<int>(r.info.image_width);
    image.fullHeight = static_cast<int>(r.info.image_height);

    jpeg_start_decompress(&r.info);
    while (r.info.output_scanline < r.info.output_height) {
        uint8_t* row = image.Pixel(0, static_cast<int>(r.info.output_scanline));
        JSAMPROW rows[1] = {cmyk ? r.inks.data() : row};
        if (jpeg_read_scanlines(&r.info, rows, 1) != 1) ERREXIT(&r.info, JERR_INPUT_EMPTY);
        if (cmyk) CmykRowToRgb(r.inks.data(), row, static_cast<int>(w), r.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

}  // namespace

Decoded ReadJpeg(std::span<const uint8_t> bytes, const DecodeRequest& request) {
    Decoded result;
    Reading r;
    r.info.err = jpeg_std_error(&r.errors.library);
    r.errors.library.error_exit = OnError;
    r.errors.library.emit_message = OnMessage;
    bool decoded = false;
    try {
        decoded = Decode(r, bytes, request, result.image);
    } catch (const std::bad_alloc&) {
        std::snprintf(r.errors.text, sizeof r.errors.text, "not enough memory");
    }
    if (r.created) jpeg_destroy_decompress(&r.info);
    if (!decoded) {
        result.reason = std::string("JPEG: ") + r.errors.text;
        result.image = DecodedImage();
        return result;
    }
    result.image = ApplyOrientation(std::move(result.image), r.orientation);
    return result;
}
