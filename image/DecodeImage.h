// Any picture file's bytes to a decoded picture: the format is told by the
// bytes, not by the file's name.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif };

// The format the first bytes announce.
PictureFormat SniffFormat(std::span<const uint8_t> bytes);

// The picture of a BMP, PNG, JPEG or GIF file's bytes, or why there is none
// (the reason begins with the format's name).
Decoded DecodeImage(std::span<const uint8_t> bytes, const DecodeRequest& request = {});
