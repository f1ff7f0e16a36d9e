// Exif orientation: the one tag read from the first image file directory.
#include "image/ExifOrientation.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kOrientationTag = 0x0112;
constexpr int kShortType = 3;

class TiffReader {
   public:
    TiffReader(std::span<const uint8_t> tiff, bool bigEndian) : m_tiff(tiff), m_big(bigEndian) {}
    bool Has(size_t at, size_t count) const { return at <= m_tiff.size() && count <= m_tiff.size() - at; }
    unsigned U16(size_t at) const {
        const uint8_t* p = m_tiff.data() + at;
        return m_big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    }
    uint32_t U32(size_t at) const {
        return m_big ? (static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2))
                     : (static_cast<uint32_t>(U16(at + 2)) << 16 | U16(at));
    }

   private:
    std::span<const uint8_t> m_tiff;
    bool m_big;
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> app1) {
    static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExif + 8 || !std::equal(std::begin(kExif), std::end(kExif), app1.begin())) return 1;
    const std::span<const uint8_t> tiff = app1.subspan(sizeof kExif);
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        big = false;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        big = true;
    } else {
        return 1;
    }
    const TiffReader r(tiff, big);
    if (r.U16(2) != 42) return 1;
    const size_t directory = r.U32(4);
    if (!r.Has(directory, 2)) return 1;
    const unsigned entries = r.U16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + static_cast<size_t>(i) * 12;
        if (!r.Has(entry, 12)) return 1;
        if (r.U16(entry) != kOrientationTag) continue;
        if (r.U16(entry + 2) != kShortType || r.U32(entry + 4) != 1) return 1;
        const unsigned value = r.U16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

DecodedImage ApplyOrientation(DecodedImage image, int orientation) {
    if (orientation <= 1 || orientation > 8) return image;
    const int w = image.width;
    const int h = image.height;
    const bool swap = OrientationSwapsSides(orientation);
    DecodedImage shown = UnwrittenImage(swap ? h : w, swap ? w : h, image.channels);
    shown.fullWidth = swap ? image.fullHeight : image.fullWidth;
    shown.fullHeight = swap ? image.fullWidth : image.fullHeight;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            // The stored pixel shown at (x, y).
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;                  // mirrored left to right
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;  // turned half a turn
                case 4: sy = h - 1 - y; break;                  // mirrored top to bottom
                case 5: sx = y, sy = x; break;                  // mirrored along the diagonal
                case 6: sx = y, sy = h - 1 - x; break;          // a quarter turn clockwise
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;  // mirrored along the other diagonal
                case 8: sx = w - 1 - y, sy = x; break;          // a quarter turn anticlockwise
            }
            const uint8_t* from = image.Pixel(sx, sy);
            std::copy(from, from + image.channels, shown.Pixel(x, y));
        }
    }
    return shown;
}
