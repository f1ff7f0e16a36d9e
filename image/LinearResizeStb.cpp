// The cubic scaling where zimg is not built (the page): stb_image_resize's
// Mitchell and Catmull-Rom filters, run in linear light through its sRGB
// tables. Its curve rounds a few light values to the neighbouring code, so
// a scaled picture may differ from zimg's by a level here and there; a
// picture that is not scaled never comes here.
#include "image/LinearResize.h"

#include <new>
#include <stdexcept>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

std::vector<uint8_t> ResizeInLinearLight(const uint8_t* from, int w, int h, const SourceArea& area, int tw, int th,
                                         Cubic cubic) {
    std::vector<uint8_t> to(static_cast<size_t>(tw) * th * 3);
    const stbir_filter filter = cubic == Cubic::Mitchell ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CATMULLROM;
    const int done = stbir_resize_region(
        from, w, h, w * 3, to.data(), tw, th, tw * 3, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0,
        STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter, STBIR_COLORSPACE_SRGB, nullptr,
        static_cast<float>(area.left / w), static_cast<float>(area.top / h),
        static_cast<float>((area.left + area.width) / w), static_cast<float>((area.top + area.height) / h));
    if (!done) throw std::bad_alloc();  // its only failure past the checks above is its working memory
    return to;
}

uint64_t ResizeWorkBytes(int w, int h, const SourceArea& area, int tw, int th, Cubic) {
    // A row of floats a tap for each output row the filter reaches over,
    // and the weights of every source row and column: counted generously.
    const double shrinkY = area.height / th;
    const uint64_t rows = 8 + static_cast<uint64_t>(4 * (shrinkY > 1 ? shrinkY : 1));
    return rows * (static_cast<uint64_t>(w) + 16) * 3 * sizeof(float) +
           (uint64_t{static_cast<unsigned>(w)} + static_cast<unsigned>(h) + 4096) * 64 + static_cast<uint64_t>(tw) * 16;
}
