// Painting the dialog's preview image into the preview control.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Conversion.h"

class CWnd;

// Stretches the whole 512 x 424 preview image over the control's client
// area, nearest-neighbour, row 0 at the top; the picture's proportions are
// not kept.
void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image);
// A black preview image.
std::vector<uint8_t> BlackPreview();
// The picture area of a conversion, put at the top left of a black preview image.
void PlaceConversion(const Conversion& conversion, std::vector<uint8_t>& image);
