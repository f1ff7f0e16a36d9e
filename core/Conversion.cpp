// Sizes of a conversion's plane and preview.
#include "core/Conversion.h"

#include <algorithm>

Conversion StartConversion(ScreenMode mode, bool interlace, const Picture& picture, bool preview) {
    const ModeFacts& facts = Facts(mode);
    Conversion c;
    c.mode = mode;
    c.interlace = interlace && facts.usesInterlace;
    c.width = picture.Width();
    c.height = picture.Height();
    c.planeStride = facts.lineWidth;
    c.planeRows = facts.PlaneRowsPerLine(interlace) * c.height;
    c.plane.assign(static_cast<size_t>(c.planeStride) * c.planeRows, 0);
    c.sourceHeader = picture.sourceHeader;
    if (!preview) return c;
    // SCREEN 5 takes the interlaced branch of every stage: one row a line.
    const int rowsPerLine = facts.usesInterlace && interlace ? facts.previewRowsInterlaced : facts.previewRows;
    c.previewWidth = std::min(facts.previewColumns * c.width, kPreviewMaxWidth);
    c.previewHeight = std::min(rowsPerLine * c.height, kPreviewMaxHeight);
    c.preview.assign(static_cast<size_t>(c.previewWidth) * c.previewHeight * 3, 0);
    return c;
}
