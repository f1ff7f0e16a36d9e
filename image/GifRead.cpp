// giflib's record-by-record reading, stopped after the first frame so that
// a file of many frames costs no more than one.
#include "image/GifRead.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kGraphicsControl = 0xF9;

struct Source {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(count < 0 ? 0 : count), source->bytes.size() - source->at);
    std::memcpy(into, source->bytes.data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

std::string LibraryError(const GifFileType* gif) {
    const char* text = GifErrorString(gif->Error);
    return text != nullptr ? text : "damaged file";
}

// The frame's rows in the order they are stored: interlaced frames hold
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> StoredRowOrder(int h, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(h));
    if (!interlaced) {
        for (int y = 0; y < h; ++y) order.push_back(y);
        return order;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < h; y += kStep[pass]) order.push_back(y);
    return order;
}

// Reads up to the first frame and draws it; the reason, or empty.
std::string FirstFrame(GifFileType* gif, const DecodeRequest& request, DecodedImage& image) {
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return LibraryError(gif);
        if (type == TERMINATE_RECORD_TYPE) return "the file holds no picture";
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return LibraryError(gif);
            if (code == kGraphicsControl && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0)
                transparent = block[4];
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return LibraryError(gif);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return LibraryError(gif);
        break;
    }

    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colors == nullptr) return "the picture has no colour table";
    if (frame.Width <= 0 || frame.Height <= 0) return "the picture is empty";
    const int w = std::max<int>(gif->SWidth, frame.Left + frame.Width);
    const int h = std::max<int>(gif->SHeight, frame.Top + frame.Height);
    // A frame that covers the whole canvas with no transparent colour needs no alpha.
    const bool opaque = transparent < 0 && frame.Left == 0 && frame.Top == 0 && frame.Width == w && frame.Height == h;
    // The library's line and its decoder's tables beside the canvas.
    std::string tooLarge = ClaimDecodeMemory(request, w, h, opaque ? 3 : 4, uint64_t{2} * frame.Width + 65536);
    if (!tooLarge.empty()) return tooLarge;

    // The frame's colours by index; a colour beyond the table shows black,
    // as viewers show it.
    std::array<GifColorType, 256> table{};
    std::copy_n(colors->Colors, std::clamp(colors->ColorCount, 0, 256), table.begin());
    image = UnwrittenImage(w, h, opaque ? 3 : 4);
    if (!opaque) std::fill(image.rgba.begin(), image.rgba.end(), 0);  // uncovered canvas: transparent
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (int row : StoredRowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return LibraryError(gif);
        uint8_t* out = image.Pixel(frame.Left, frame.Top + row);
        const GifPixelType* in = line.data();
        const int width = frame.Width;  // a local: the pixel stores could alias the library's struct
        if (opaque) {
            for (int x = 0; x < width; ++x, out += 3) {
                const GifColorType c = table[in[x]];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
            }
            continue;
        }
        for (int x = 0; x < width; ++x, out += 4) {
            if (in[x] == transparent) continue;
            const GifColorType c = table[in[x]];
            out[0] = c.Red;
            out[1] = c.Green;
            out[2] = c.Blue;
            out[3] = 255;
        }
    }
    return std::string();
}

}  // namespace

Decoded ReadGif(std::span<const uint8_t> bytes, const DecodeRequest& request) {
    Decoded result;
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
    if (gif == nullptr) {
        const char* text = GifErrorString(error);
        result.reason = std::string("GIF: ") + (text != nullptr ? text : "not a GIF file");
        return result;
    }
    try {
        result.reason = FirstFrame(gif, request, result.image);
    } catch (const std::bad_alloc&) {
        result.reason = "not enough memory";
    }
    DGifCloseFile(gif, &error);
    if (!result.reason.empty()) {
        result.reason = "GIF: " + result.reason;
        result.image = DecodedImage();
    }
    return result;
}
