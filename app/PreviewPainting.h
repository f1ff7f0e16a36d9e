// Painting the dialog's preview image into the preview control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversion.h"
#include "core/Picture.h"
#include "core/ScreenMode.h"

class CWnd;

// Stretches the whole 512 x 424 preview image over the control's client
// area, nearest-neighbour, row 0 at the top; the picture's proportions are
// not kept.
void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image);
// Stretches the picture area (its top-left width x height pixels) of the
// preview image over the control's client area.
void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image, int width, int height);
// Writes why the file shown could not be converted over the preview control,
// in white, wrapped to its width.
void DrawPreviewMessage(CWnd* pPreview, const std::string& text);
// The width a picture area of width preview pixels takes when each pixel
// is shown in the mode's shape on a television (8:7 for a 256-dot line):
// the preview's pixels stretched sideways, their height kept.
int TvShapeWidth(int width, ScreenMode mode, bool interlace);
// A black preview image.
std::vector<uint8_t> BlackPreview();
// The picture area of a conversion, put at the top left of a black preview image.
void PlaceConversion(const Conversion& conversion, std::vector<uint8_t>& image);
// The picture a conversion was made from, drawn over a picture area of
// width x height at the top left of a black preview image, the way the
// conversion's preview draws it; black for an empty picture.
std::vector<uint8_t> SourcePreview(const Picture& picture, int width, int height);
