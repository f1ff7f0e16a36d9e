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
#include <iterator>
#include <new>
#include <vector>

#include "image/ExifOrientation.h"

namespace {

// Scans of a progressive picture; a file with more is refused rather than
// refined for ever.
constexpr int kMaxScans = 1000;
// Times the scans together may pass over each block of coefficients. A
// progressive picture's scans pass over a block five to ten times; a file
// that asks for more is refused before its scans are decoded, so that its
// work stays in proportion to its pixels.
constexpr int kMaxBlockPasses = 40;
// No bit of a coefficient sent yet: above any bit a scan may name (0 to 13).
constexpr int kNoBitsYet = 99;

struct ErrorManager {
    jpeg_error_mgr library;  // first: the library's pointer is this object's
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = "";
};

// What the scans so far have sent: for each component and coefficient,
// the lowest bit known (kNoBitsYet: none), and the passes over blocks.
struct ScanWork {
    int lastScan = 0;
    uint64_t blockPasses = 0;
    int lowestBit[MAX_COMPONENTS][DCTSIZE2];
    ScanWork() {
        for (auto& component : lowestBit) std::fill(std::begin(component), std::end(component), kNoBitsYet);
    }
};

struct Reading {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    // First after the library's progress fields: the monitor finds it from them.
    struct Progress {
        jpeg_progress_mgr library{};
        ScanWork work;
    } progress;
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
        case JWRN_BOGUS_PROGRESSION: {
            auto* errors = reinterpret_cast<ErrorManager*>(info->err);
            std::snprintf(errors->text, sizeof errors->text, "scan %d sends a coefficient's bits out of order or again",
                          reinterpret_cast<j_decompress_ptr>(info)->input_scan_number);
            Fail(info);
        }
        default: ++info->err->num_warnings;
    }
}

[[noreturn]] void Refuse(j_decompress_ptr info, const char* format, int number) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->text, sizeof errors->text, format, number);
    Fail(reinterpret_cast<j_common_ptr>(info));
}

// Called before each part of the input is read: a scan whose header has just
// been read is weighed before its data is decoded. A scan that adds no bit
// to any coefficient (the same scan again) is refused, as bits out of order
// are (the library's warning above), and so is a file whose scans would
// pass over its blocks more than kMaxBlockPasses times.
void OnProgress(j_common_ptr common) {
    if (!common->is_decompressor) return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto& work = reinterpret_cast<Reading::Progress*>(info->progress)->work;
    if (info->input_scan_number == work.lastScan) return;
    work.lastScan = info->input_scan_number;
    if (work.lastScan > kMaxScans) Refuse(info, "more than %d scans", kMaxScans);
    if (info->comps_in_scan <= 0 || info->Ss < 0 || info->Se >= DCTSIZE2 || info->Ss > info->Se) return;
    bool adds = false;
    for (int i = 0; i < info->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        const jpeg_component_info* component = info->cur_comp_info[i];
        if (component == nullptr || component->component_index < 0 || component->component_index >= MAX_COMPONENTS)
            continue;
        work.blockPasses += uint64_t{component->width_in_blocks} * static_cast<uint64_t>(component->height_in_blocks);
        int* lowest = work.lowestBit[component->component_index];
        for (int k = info->Ss; k <= info->Se; ++k) {
            // A first scan sends the bits from Al up, a refinement bit Al alone.
            if (lowest[k] > info->Al) {
                adds = true;
                lowest[k] = info->Al;
            }
        }
    }
    if (!adds) Refuse(info, "scan %d sends again only bits already sent", work.lastScan);
    uint64_t blocks = 0;
    for (int c = 0; c < info->num_components; ++c)
        blocks +=
            uint64_t{info->comp_info[c].width_in_blocks} * static_cast<uint64_t>(info->comp_info[c].height_in_blocks);
    if (work.blockPasses > blocks * kMaxBlockPasses)
        Refuse(info, "its scans would decode each block more than %d times", kMaxBlockPasses);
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
    r.progress.library.progress_monitor = OnProgress;
    r.info.progress = &r.progress.library;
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
    // A progressive picture, or one of several scans, is kept whole as
    // coefficients while its scans come in; a turned picture is copied once.
    const uint64_t coefficients =
        jpeg_has_multiple_scans(&r.info)
            ? uint64_t{r.info.image_width} * r.info.image_height * static_cast<uint64_t>(r.info.num_components) * 2
            : 0;
    const uint64_t turned = r.orientation != 1 ? w * h * 3 : 0;
    {
        // Gone before the next library call: a long jump must skip no destructor.
        const std::string tooLarge = ClaimDecodeMemory(request, static_cast<int64_t>(w), static_cast<int64_t>(h), 3,
                                                       coefficients + turned + (cmyk ? w * 4 : 0));
        if (!tooLarge.empty()) {
            std::snprintf(r.errors.text, sizeof r.errors.text, "%s", tooLarge.c_str());
            return false;
        }
    }
    r.info.mem->max_memory_to_use =
        static_cast<long>(kDecodeMemoryCap - std::min<uint64_t>(w * h * 3, kDecodeMemoryCap));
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
