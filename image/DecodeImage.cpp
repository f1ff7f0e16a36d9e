// Format sniffing and the decoders' shared limits.
#include "image/DecodeImage.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "image/BmpRead.h"
#include "image/GifRead.h"
#include "image/JpegRead.h"
#include "image/MemoryBudget.h"
#include "image/PngRead.h"

std::string ClaimDecodeMemory(const DecodeRequest& request, int64_t w, int64_t h, int channels, uint64_t workingBytes) {
    const size_t cap = request.claim != nullptr ? request.claim->Total() : kDecodeMemoryCap;
    char text[200];
    if (w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide) {
        std::snprintf(text, sizeof text,
                      "a picture of %lld x %lld pixels is beyond the %d pixels a side and the %zu MiB a file may take",
                      static_cast<long long>(w), static_cast<long long>(h), kMaxDecodedSide, cap >> 20);
        return text;
    }
    // Sides of at most 65,535 and a fitting of a bounded size: no sum below can wrap.
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(channels);
    const uint64_t fitting =
        request.fitBytes ? request.fitBytes(static_cast<int>(w), static_cast<int>(h)) : uint64_t{0};
    const uint64_t need = pixels + std::min<uint64_t>(workingBytes, uint64_t{1} << 40) + fitting;
    if (need <= cap && (request.claim == nullptr || request.claim->Claim(need))) return std::string();
    std::snprintf(text, sizeof text,
                  "a picture of %lld x %lld pixels needs %llu MiB to read and fit, beyond the %zu MiB a file may take",
                  static_cast<long long>(w), static_cast<long long>(h),
                  static_cast<unsigned long long>((need + (1u << 20) - 1) >> 20), cap >> 20);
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
            case PictureFormat::Bmp: return ReadBmp(bytes, request);
            case PictureFormat::Png: return ReadPng(bytes, request);
            case PictureFormat::Jpeg: return ReadJpeg(bytes, request);
            case PictureFormat::Gif: return ReadGif(bytes, request);
            case PictureFormat::Unknown: break;
        }
    } catch (const std::bad_alloc&) {
        return {"not enough memory to decode the picture", DecodedImage()};
    }
    return {"not a BMP, PNG, JPEG or GIF file", DecodedImage()};
}
