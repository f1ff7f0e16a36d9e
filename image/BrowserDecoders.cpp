// The PNG, JPEG and GIF readers of the page's build. There the browser
// decodes these pictures and hands their pixels over, so their bytes reach
// the readers only when the browser could not decode them: a damaged file.
#include "image/GifRead.h"
#include "image/JpegRead.h"
#include "image/PngRead.h"

namespace {

Decoded Undecodable(const char* format) {
    return {std::string(format) + ": the browser could not decode it", DecodedImage()};
}

}  // namespace

Decoded ReadPng(std::span<const uint8_t>, const DecodeRequest&) { return Undecodable("PNG"); }
Decoded ReadJpeg(std::span<const uint8_t>, const DecodeRequest&) { return Undecodable("JPEG"); }
Decoded ReadGif(std::span<const uint8_t>, const DecodeRequest&) { return Undecodable("GIF"); }
