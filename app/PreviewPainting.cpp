// DrawPreview: the preview image as a top-down device-independent bitmap,
// stretched over the preview control.
#include "app/PreviewPainting.h"

#include <algorithm>

#include "platform/window/Gdi.h"
#include "platform/window/Wnd.h"

namespace {

constexpr int kPreviewRowBytes = kPreviewMaxWidth * 3;

}  // namespace

void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image) {
    if (!pPreview) return;
    CDC* dc = pPreview->GetDC();
    RECT rect;
    pPreview->GetClientRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kPreviewMaxWidth;
    // Negative height: the rows are stored top row first, as the preview keeps them.
    info.bmiHeader.biHeight = -kPreviewMaxHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc->GetSafeHdc(), 0, 0, width, height, 0, 0, kPreviewMaxWidth, kPreviewMaxHeight, image.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    pPreview->ReleaseDC(dc);
}

std::vector<uint8_t> BlackPreview() {
    return std::vector<uint8_t>(static_cast<size_t>(kPreviewRowBytes) * kPreviewMaxHeight, 0);
}

void PlaceConversion(const Conversion& conversion, std::vector<uint8_t>& image) {
    image = BlackPreview();
    const size_t rowBytes = static_cast<size_t>(conversion.previewWidth) * 3;
    for (int row = 0; row < conversion.previewHeight; ++row) {
        const auto from = conversion.preview.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes), image.begin() + row * kPreviewRowBytes);
    }
}
