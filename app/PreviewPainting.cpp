// DrawPreview: the preview image as a top-down device-independent bitmap,
// stretched over the preview control.
#include "app/PreviewPainting.h"

#include <cstring>

#include "batch/WorkArea.h"
#include "platform/window/Gdi.h"
#include "platform/window/Wnd.h"

void DrawPreview(CWnd* pPreview) {
    if (!pPreview) return;
    CDC* dc = pPreview->GetDC();
    RECT rect;
    pPreview->GetClientRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWorkCols;
    // Negative height: the rows are stored top row first, as the preview keeps them.
    info.bmiHeader.biHeight = -kWorkRows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc->GetSafeHdc(), 0, 0, width, height, 0, 0, kWorkCols, kWorkRows, g_previewBmp, &info,
                  DIB_RGB_COLORS, SRCCOPY);
    pPreview->ReleaseDC(dc);
}

void ClearPreview() { std::memset(g_previewBmp, 0, sizeof g_previewBmp); }
