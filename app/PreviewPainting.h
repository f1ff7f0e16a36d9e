// Painting the dialog's preview image into the preview control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"
#include "core/ConvertOptions.h"

class CWnd;

// Stretches the whole 512 x 424 preview image over the control's client
// area, nearest-neighbour, row 0 at the top; the picture's proportions are
// not kept.
void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image);
// Stretches the picture area (its top-left width x height pixels) of the
// preview image over the control's client area.
void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image, int width, int height);
// A black preview image.
std::vector<uint8_t> BlackPreview();
// The picture area of a conversion, put at the top left of a black preview image.
void PlaceConversion(const Conversion& conversion, std::vector<uint8_t>& image);
// The source picture of a conversion with these options, drawn over a picture
// area of width x height at the top left of a black preview image, the way the
// conversion's preview draws it; black when the picture cannot be read.
std::vector<uint8_t> SourcePreview(const std::string& path, const ConvertOptions& options, int width, int height);
