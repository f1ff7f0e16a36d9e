// Device contexts on Qt painters, the stretched bitmap copy, icons.
#include "platform/window/Gdi.h"

#include <map>

#include "platform/window/QtBridge.h"
#include "platform/window/Resources.h"
#include "platform/window/Wnd.h"

namespace {

constexpr int kIconSize = 32;
// Room a window manager's title bar and sizing frame commonly take; the
// window's own is known only once it is shown.
constexpr int kCaptionHeight = 32;
constexpr int kFrameWidth = 4;

QImage IconFromResource(const IconResource& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QString legend = ToQString(icon.legend);
    for (int y = 0; y < icon.height; ++y) {
        const char* row = icon.rows[y];
        for (int x = 0; x < icon.width && row[x] != '\0'; ++x) {
            const int slot = legend.indexOf(QLatin1Char(row[x]));
            if (slot >= 0) image.setPixel(x, y, icon.colors[slot]);
        }
    }
    return image;
}

}  // namespace

CDC::~CDC() { delete m_hDC; }

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!rect || !m_hDC || !m_hDC->painter || !m_hDC->painter->isActive()) return;
    m_hDC->painter->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                             QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

COLORREF CDC::SetTextColor(COLORREF color) {
    if (!m_hDC) return 0;
    const COLORREF before = m_hDC->textColor;
    m_hDC->textColor = color;
    return before;
}

int CDC::DrawText(LPCSTR text, RECT* rect, UINT nFormat) {
    if (!rect || !m_hDC || !m_hDC->painter || !m_hDC->painter->isActive()) return 0;
    QPainter& painter = *m_hDC->painter;
    if (m_hDC->widget) painter.setFont(m_hDC->widget->font());
    const COLORREF c = m_hDC->textColor;
    painter.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    int flags = (nFormat & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= (nFormat & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (!(nFormat & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    painter.drawText(box, flags, ToQString(text));
    return QFontMetrics(painter.font()).height();
}

CPaintDC::CPaintDC(CWnd* pWnd) {
    m_hDC = new DeviceContext;
    HWND hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    m_hDC->widget = hWnd;
    // Qt draws on a widget only inside its paint event.
    const auto* window = dynamic_cast<DialogWindow*>(hWnd);
    if (window && window->IsPainting()) m_hDC->painter = std::make_unique<QPainter>(hWnd);
}

CPaintDC::~CPaintDC() {
    if (m_hDC->painter) m_hDC->painter->end();
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    if (!hdc || !bits || !bmi || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& header = bmi->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) {
        return 0;
    }
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    if (xSrc < 0 || ySrc < 0 || xSrc > width - srcWidth || ySrc > height - srcHeight) return 0;

    const bool topDown = header.biHeight < 0;
    const long long stride = (static_cast<long long>(width) * 24 + 31) / 32 * 4;
    const auto* base = static_cast<const uint8_t*>(bits);
    // Top row of the source rectangle, counted from the top of the picture.
    const int top = topDown ? ySrc : height - ySrc - srcHeight;

    QImage out(destWidth, destHeight, QImage::Format_RGB32);
    for (int dy = 0; dy < destHeight; ++dy) {
        const int row = top + static_cast<int>(static_cast<long long>(dy) * srcHeight / destHeight);
        const long long memoryRow = topDown ? row : height - 1 - row;
        const uint8_t* line = base + memoryRow * stride;
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(dy));
        for (int dx = 0; dx < destWidth; ++dx) {
            const int column = xSrc + static_cast<int>(static_cast<long long>(dx) * srcWidth / destWidth);
            const uint8_t* pixel = line + 3 * column;
            target[dx] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
    if (hdc->painter && hdc->painter->isActive()) {
        hdc->painter->setCompositionMode(QPainter::CompositionMode_Source);
        hdc->painter->drawImage(QPoint(xDest, yDest), out);
        hdc->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return srcHeight;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON: return kIconSize;
        case SM_CYCAPTION: return kCaptionHeight;
        case SM_CXFRAME:
        case SM_CYFRAME: return kFrameWidth;
        default: return 0;
    }
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
    if (!hdc || !hIcon) return FALSE;
    if (hdc->painter && hdc->painter->isActive()) {
        hdc->painter->drawImage(QRect(x, y, kIconSize, kIconSize), hIcon->image);
    }
    return TRUE;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    // Icons stay loaded for the program's life, like shared icon resources.
    static std::map<UINT, IconImage> loaded;
    const auto it = loaded.find(id);
    if (it != loaded.end()) return &it->second;
    const IconResource* resource = FindIconResource(id);
    if (!resource) return nullptr;
    IconImage& icon = loaded[id];
    icon.image = IconFromResource(*resource);
    return &icon;
}
