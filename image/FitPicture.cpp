// Fitting: the shape a picture has on the screen is kept by scaling it in
// the ratio of the screen pixel's width to its height, in linear light: the
// cubics are zimg's, the box stb_image_resize's (zimg has none).
#include "image/FitPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/LittleEndian.h"
#include "core/Messages.h"
#include "image/LinearResize.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace {

// The picture's area of the source to scale, in fractions of its size.
struct Region {
    double left = 0, top = 0, right = 1, bottom = 1;
};

// Lays every pixel of a picture with alpha over the background in place,
// leaving 3 bytes a pixel (red, green, blue) at the front of the buffer.
void ComposeInPlace(DecodedImage& image, const std::array<uint8_t, 3>& background) {
    if (image.channels == 3) return;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    uint8_t* p = image.rgba.data();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* from = p + 4 * i;
        const int a = from[3];
        uint8_t rgb[3];
        for (int c = 0; c < 3; ++c) {
            rgb[c] = a == 255 ? from[c] : static_cast<uint8_t>((from[c] * a + background[c] * (255 - a) + 127) / 255);
        }
        std::copy(rgb, rgb + 3, p + 3 * i);
    }
    image.channels = 3;
}

// The scaled size that keeps the picture's shape on the screen and shows
// all of it.
PixelSize ContainSize(int w, int h, const FitFrame& frame) {
    const double shape = static_cast<double>(w) / h;  // the source's pixels are square
    double tw = frame.screenHeight * shape / frame.pixelAspect;
    double th = frame.screenHeight;
    if (tw > frame.screenWidth) {
        tw = frame.screenWidth;
        th = frame.screenWidth * frame.pixelAspect / shape;
    }
    return {std::clamp(static_cast<int>(std::lround(tw)), 1, frame.screenWidth),
            std::clamp(static_cast<int>(std::lround(th)), 1, frame.screenHeight)};
}

// The middle part of the source that, scaled to the whole screen, keeps its shape.
Region CoverRegion(int w, int h, const FitFrame& frame) {
    const double screenShape = frame.screenWidth * frame.pixelAspect / frame.screenHeight;
    const double shape = static_cast<double>(w) / h;
    Region r;
    if (shape > screenShape) {
        const double keep = screenShape / shape;
        r.left = (1 - keep) / 2;
        r.right = r.left + keep;
    } else {
        const double keep = shape / screenShape;
        r.top = (1 - keep) / 2;
        r.bottom = r.top + keep;
    }
    return r;
}

// How a picture of w x h pixels is scaled: the region of it kept and the
// size that region is scaled to.
struct Plan {
    Region region;
    PixelSize to;
};

Plan PlanFor(int w, int h, const FitFrame& frame, FitMode fit) {
    Plan plan;
    plan.to = {frame.screenWidth, frame.screenHeight};
    if (fit == FitMode::Contain) plan.to = ContainSize(w, h, frame);
    if (fit == FitMode::Cover) plan.region = CoverRegion(w, h, frame);
    return plan;
}

bool Fits(int w, int h, const FitFrame& frame) { return w <= frame.maxWidth && h <= frame.maxHeight; }

// Smooth: Mitchell, unless the picture is only enlarged, where its
// softness would show; Catmull-Rom then.
Cubic CubicFor(ScaleFilter filter, const SourceArea& area, PixelSize to) {
    const bool shrunk = to.w < area.width || to.h < area.height;
    return filter == ScaleFilter::Sharp || !shrunk ? Cubic::CatmullRom : Cubic::Mitchell;
}

// The region of the composed source (3 bytes a pixel) scaled to to.w x to.h.
std::vector<uint8_t> Scale(const DecodedImage& rgb, const Region& region, PixelSize to, ScaleFilter filter) {
    if (filter == ScaleFilter::Nearest) {
        // The source pixel under each pixel's centre: a choice of pixels, no new colour.
        std::vector<uint8_t> out(static_cast<size_t>(to.w) * to.h * 3);
        auto pick = [](double from, double span, int i, int n, int size) {
            const int at = static_cast<int>(std::floor((from + span * (i + 0.5) / n) * size));
            return std::clamp(at, 0, size - 1);
        };
        for (int y = 0; y < to.h; ++y) {
            const int sy = pick(region.top, region.bottom - region.top, y, to.h, rgb.height);
            for (int x = 0; x < to.w; ++x) {
                const int sx = pick(region.left, region.right - region.left, x, to.w, rgb.width);
                const uint8_t* from = rgb.rgba.data() + (static_cast<size_t>(sy) * rgb.width + sx) * 3;
                std::copy(from, from + 3, out.data() + (static_cast<size_t>(y) * to.w + x) * 3);
            }
        }
        return out;
    }
    const double spanX = region.right - region.left;
    const double spanY = region.bottom - region.top;
    if (filter == ScaleFilter::Box) {
        std::vector<uint8_t> out(static_cast<size_t>(to.w) * to.h * 3);
        stbir_resize_region(rgb.rgba.data(), rgb.width, rgb.height, rgb.width * 3, out.data(), to.w, to.h, to.w * 3,
                            STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                            STBIR_FILTER_BOX, STBIR_FILTER_BOX, STBIR_COLORSPACE_SRGB, nullptr,
                            static_cast<float>(region.left), static_cast<float>(region.top),
                            static_cast<float>(region.right), static_cast<float>(region.bottom));
        return out;
    }
    const SourceArea area{region.left * rgb.width, region.top * rgb.height, spanX * rgb.width, spanY * rgb.height};
    return ResizeInLinearLight(rgb.rgba.data(), rgb.width, rgb.height, area, to.w, to.h, CubicFor(filter, area, to));
}

// A picture of size pw x ph with the w x h pixels of rgb (3 bytes a pixel)
// at left, top and the background everywhere else.
Picture Placed(const uint8_t* rgb, int w, int h, PixelSize size, int left, int top,
               const std::array<uint8_t, 3>& background) {
    Picture picture(size.w, size.h, Picture::Unwritten{});
    for (int y = 0; y < size.h; ++y) {
        uint8_t* p = picture.At(y, 0);
        const bool inside = y >= top && y < top + h;
        const int from = inside ? left : size.w;
        const int to = inside ? left + w : size.w;
        const uint8_t* source = inside ? rgb + static_cast<size_t>(y - top) * w * 3 : rgb;
        for (int x = 0; x < size.w; ++x, p += 4) {
            const uint8_t* colour = x >= from && x < to ? source + 3 * (x - left) : background.data();
            p[0] = colour[0];
            p[1] = colour[1];
            p[2] = colour[2];
            p[3] = 0;
        }
    }
    picture.sourceHeader = PlainBmpHeader();
    return picture;
}

// The picture of w x h pixels, padded to a width of a multiple of 4 and at
// least 8 x 8 with the background.
Picture Padded(const uint8_t* rgb, int w, int h, const std::array<uint8_t, 3>& background) {
    return Placed(rgb, w, h, {std::max(8, (w + 3) / 4 * 4), std::max(8, h)}, 0, 0, background);
}

// The picture of w x h pixels in the middle of the whole screen. Its left
// edge lies on a multiple of 4 pixels, where a YJK group starts, so that no
// group mixes the picture's first column with the border.
Picture Centred(const uint8_t* rgb, int w, int h, const FitFrame& frame, const std::array<uint8_t, 3>& background) {
    const int lastLeft = (frame.screenWidth - w) / 4 * 4;
    const int left = std::min(((frame.screenWidth - w) / 2 + 2) / 4 * 4, lastLeft);
    const int top = (frame.screenHeight - h) / 2;
    return Placed(rgb, w, h, {frame.screenWidth, frame.screenHeight}, left, top, background);
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// "padded 127 -> 128" for the width alone, else both sizes; empty when nothing was added.
std::string PaddingNote(int w, int h, const Picture& picture) {
    if (picture.Width() == w && picture.Height() == h) return std::string();
    if (picture.Height() == h) return msg::Fill(msg::kNotePadded, std::to_string(w), std::to_string(picture.Width()));
    return msg::Fill(msg::kNotePadded, SizeText(w, h), SizeText(picture.Width(), picture.Height()));
}

const char* TooLargeMessage(const FitFrame& frame, int w, int h) {
    if (w > frame.maxWidth) return msg::Tr(frame.maxWidth == 512 ? msg::kWidthOver512 : msg::kWidthOver256);
    if (h > frame.maxHeight) {
        return msg::Tr(frame.maxHeight == 424   ? msg::kHeightOver424
                       : frame.maxHeight == 256 ? msg::kHeightOver256
                                                : msg::kHeightOver212);
    }
    return nullptr;
}

}  // namespace

FitFrame FrameFor(ScreenMode mode, bool interlace) {
    const ModeFacts& facts = Facts(mode);
    const SourceLimits limits = InputLimits(mode, interlace);
    const bool interlaced = interlace && facts.usesInterlace;
    FitFrame frame;
    frame.maxWidth = limits.maxWidth;
    frame.maxHeight = limits.maxHeight;
    frame.screenWidth = facts.maxWidth;
    frame.screenHeight = facts.shownLines * (interlaced ? 2 : 1);
    frame.pixelAspect = static_cast<double>(facts.aspectWidth) / facts.aspectHeight * (interlaced ? 2 : 1);
    return frame;
}

std::array<uint8_t, kBmpHeaderBytes> PlainBmpHeader() {
    std::array<uint8_t, kBmpHeaderBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    WriteLe32(header.data() + 10, kBmpHeaderBytes);
    WriteLe32(header.data() + 14, 40);
    WriteLe16(header.data() + 26, 1);
    WriteLe16(header.data() + 28, 24);
    // 72 dpi, as bitmap sources commonly carry: test bitmaps of every source
    // then open at the same size in a viewer that honours the resolution.
    WriteLe32(header.data() + 38, 2835);
    WriteLe32(header.data() + 42, 2835);
    return header;
}

namespace {

// Bytes the fitting of a decoded w x h picture takes beside the picture:
// the scaled picture, the padded one and the filter's own.
uint64_t FitWorkBytes(int w, int h, const FitFrame& frame, const InputOptions& input) {
    auto padded = [](int pw, int ph) {
        return (static_cast<uint64_t>(std::max(pw, 8)) + 3) * static_cast<uint64_t>(std::max(ph, 8)) * 4;
    };
    if (Fits(w, h, frame)) return padded(w, h);
    if (input.fit == FitMode::None) return 0;
    const auto [region, to] = PlanFor(w, h, frame, input.fit);
    const uint64_t scaled = static_cast<uint64_t>(to.w) * static_cast<uint64_t>(to.h) * 3 + padded(to.w, to.h);
    switch (input.filter) {
        case ScaleFilter::Nearest: return scaled;
        // A row of floats and the weights of every source row and column.
        case ScaleFilter::Box:
            return scaled + (uint64_t{static_cast<unsigned>(w)} + static_cast<unsigned>(h) + 4096) * 64;
        default: break;
    }
    const SourceArea area{region.left * w, region.top * h, (region.right - region.left) * w,
                          (region.bottom - region.top) * h};
    return scaled + ResizeWorkBytes(w, h, area, to.w, to.h, CubicFor(input.filter, area, to));
}

}  // namespace

DecodeRequest FitRequest(const FitFrame& frame, const InputOptions& input) {
    DecodeRequest request;
    request.fitBytes = [frame, input](int w, int h) { return FitWorkBytes(w, h, frame, input); };
    // The nearest filter picks source pixels; a picture decoded smaller has
    // had its pixels mixed already.
    if (input.fit == FitMode::None || input.filter == ScaleFilter::Nearest) return request;
    request.leastSize = [frame, fit = input.fit](int w, int h) {
        if (Fits(w, h, frame)) return PixelSize{w, h};
        const Plan plan = PlanFor(w, h, frame, fit);
        // The region kept, at no fewer pixels than it is scaled to.
        return PixelSize{static_cast<int>(std::ceil(plan.to.w / (plan.region.right - plan.region.left))),
                         static_cast<int>(std::ceil(plan.to.h / (plan.region.bottom - plan.region.top)))};
    };
    return request;
}

FittedPicture FitPicture(DecodedImage image, const FitFrame& frame, const InputOptions& input) {
    FittedPicture result;
    const int w = image.fullWidth;
    const int h = image.fullHeight;
    ComposeInPlace(image, input.background);
    if (Fits(w, h, frame)) {
        result.picture = Padded(image.rgba.data(), image.width, image.height, input.background);
        result.note = PaddingNote(w, h, result.picture);
        return result;
    }
    if (input.fit == FitMode::None) {
        result.refusal = TooLargeMessage(frame, w, h);
        return result;
    }
    const auto [region, to] = PlanFor(w, h, frame, input.fit);
    const std::vector<uint8_t> scaled = Scale(image, region, to, input.filter);
    image = DecodedImage();  // the source is not needed past this point
    // Only contain leaves part of the screen uncovered.
    const bool centred = input.fit == FitMode::Contain && input.align == Align::Center &&
                         (to.w < frame.screenWidth || to.h < frame.screenHeight);
    result.picture = centred ? Centred(scaled.data(), to.w, to.h, frame, input.background)
                             : Padded(scaled.data(), to.w, to.h, input.background);

    const std::string from = SizeText(w, h);
    const std::string size = SizeText(to.w, to.h);
    switch (input.fit) {
        case FitMode::Cover: {
            const int keptW = static_cast<int>(std::lround((region.right - region.left) * w));
            const int keptH = static_cast<int>(std::lround((region.bottom - region.top) * h));
            result.note = msg::Fill(msg::kNoteScaledMiddle, SizeText(keptW, keptH), from, size);
            break;
        }
        case FitMode::Stretch: result.note = msg::Fill(msg::kNoteStretched, from, size); break;
        default: result.note = msg::Fill(msg::kNoteScaled, from, size);
    }
    const std::string placing = centred ? msg::Fill(msg::kNoteCentred, SizeText(frame.screenWidth, frame.screenHeight))
                                        : PaddingNote(to.w, to.h, result.picture);
    if (!placing.empty()) result.note += ", " + placing;
    return result;
}
