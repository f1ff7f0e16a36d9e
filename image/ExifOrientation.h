// The orientation a camera records in a JPEG's Exif block, and turning a
// decoded picture upright by it.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

// The orientation tag of IFD0 in an APP1 segment's payload ("Exif\0\0" and
// a TIFF structure), 1..8; 1 (upright) when the payload has none or is
// damaged. Every offset is checked against the payload.
int ExifOrientation(std::span<const uint8_t> app1);

// True for the orientations that swap width and height (5..8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The picture turned and mirrored as orientation says it is to be shown.
DecodedImage ApplyOrientation(DecodedImage image, int orientation);
