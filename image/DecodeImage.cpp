// Format sniffing and the decoders' shared limits.
#include "image/DecodeImage.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "image/BmpRead.h"
#include "image/GifRead.h"
#include "image/JpegRead.h"
#include "image/PngRead.h"

std::string CheckDecodedSize(int64_t w, int64_t h, size_t extraBytes) {
    if (w > 0 && h > 0 && w <= kMaxDecodedSide && h <= kMaxDecodedSide &&
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4 <=
            kDecodeMemoryCap - std::min(extraBytes, kDecodeMemoryCap))
        return std::string();
    char text[160];
    std::snprintf(text, sizeof text, "a picture of %lld x %lld pixels is beyond the %zu MiB allowed for decoding",
                  static_cast<long long>(w), static_cast<long long>(h), kDecodeMemoryCap >> 20);
    return text;
}

DecodedImage UnwrittenImage(int w, int h, int channels) {
    DecodedImage image;
    image.width = image.fullWidth = w;
    image.height = image.fullHeight = h;
    image.channels = channels;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    return image;
}

PictureFormat SniffFormat(std::span<const uint8_t> bytes) {
    auto starts = [bytes](std::initializer_list<uint8_t> magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (starts({'B', 'M'})) return PictureFormat::Bmp;
    if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return PictureFormat::Png;
    if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::Jpeg;
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'})) return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

Decoded DecodeImage(std::span<const uint8_t> bytes, const DecodeRequest& request) {
    try {
        switch (SniffFormat(bytes)) {
            case PictureFormat::Bmp: return ReadBmp(bytes);
            case PictureFormat::Png: return ReadPng(bytes);
            case PictureFormat::Jpeg: return ReadJpeg(bytes, request);
            case PictureFormat::Gif: return ReadGif(bytes);
            case PictureFormat::Unknown: break;
        }
    } catch (const std::bad_alloc&) {
        return {"not enough memory to decode the picture", DecodedImage()};
    }
    return {"not a BMP, PNG, JPEG or GIF file", DecodedImage()};
}
