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
    DrawPreview(pPreview, image, kPreviewMaxWidth, kPreviewMaxHeight);
}

void DrawPreview(CWnd* pPreview, const std::vector<uint8_t>& image, int areaWidth, int areaHeight) {
    if (!pPreview) return;
    areaWidth = std::clamp(areaWidth, 1, kPreviewMaxWidth);
    areaHeight = std::clamp(areaHeight, 1, kPreviewMaxHeight);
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
    StretchDIBits(dc->GetSafeHdc(), 0, 0, width, height, 0, 0, areaWidth, areaHeight, image.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    pPreview->ReleaseDC(dc);
}

void DrawPreviewMessage(CWnd* pPreview, const std::string& text) {
    if (!pPreview || text.empty()) return;
    CDC* dc = pPreview->GetDC();
    RECT rect;
    pPreview->GetClientRect(&rect);
    // A margin of a few pixels keeps the words off the frame.
    const int margin = std::min(8, (rect.right - rect.left) / 8);
    RECT box = {rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin};
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(text.c_str(), &box, DT_CENTER | DT_VCENTER);
    pPreview->ReleaseDC(dc);
}

int TvShapeWidth(int width, ScreenMode mode, bool interlace) {
    const ModeFacts& facts = Facts(mode);
    // A picture pixel is aspectWidth / aspectHeight as wide as tall (an
    // interlaced line half as tall), and covers previewColumns x rows preview pixels.
    const bool twoPages = interlace && facts.usesInterlace;
    const int rows = twoPages ? facts.previewRowsInterlaced : facts.previewRows;
    const long wide = static_cast<long>(facts.aspectWidth) * rows * (twoPages ? 2 : 1);
    const long tall = static_cast<long>(facts.aspectHeight) * facts.previewColumns;
    return static_cast<int>((width * wide + tall / 2) / tall);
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

std::vector<uint8_t> SourcePreview(const Picture& picture, int width, int height) {
    std::vector<uint8_t> image = BlackPreview();
    if (picture.Width() <= 0 || picture.Height() <= 0) return image;
    width = std::clamp(width, 1, kPreviewMaxWidth);
    height = std::clamp(height, 1, kPreviewMaxHeight);
    // Each preview pixel takes the picture pixel it covers, as the preview's
    // own doubling and line pairing do.
    for (int row = 0; row < height; ++row) {
        const int y = row * picture.Height() / height;
        uint8_t* out = image.data() + static_cast<size_t>(row) * kPreviewRowBytes;
        for (int column = 0; column < width; ++column) {
            const uint8_t* pixel = picture.At(y, column * picture.Width() / width);
            out[3 * column] = static_cast<uint8_t>(pixel[2]);
            out[3 * column + 1] = static_cast<uint8_t>(pixel[1]);
            out[3 * column + 2] = static_cast<uint8_t>(pixel[0]);
        }
    }
    return image;
}
