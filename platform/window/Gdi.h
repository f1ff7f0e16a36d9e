// Drawing: device contexts, the stretched copy of a device-independent bitmap,
// icons and the system metrics they are sized by.
#pragma once

#include "platform/window/WinTypes.h"

class CWnd;

class CDC {
   public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(const RECT* rect, COLORREF color);
    // Returns the colour before.
    COLORREF SetTextColor(COLORREF color);
    // Writes one line of text in the window's font into the rectangle, with
    // nFormat's DT_CENTER, DT_VCENTER and DT_SINGLELINE; returns its height.
    int DrawText(LPCSTR text, RECT* rect, UINT nFormat);
};

// The device context of a window's paint message; drawing is possible only
// while the window is being painted.
class CPaintDC : public CDC {
   public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

// Copies the source rectangle of a 24-bit uncompressed bitmap onto the
// destination rectangle, scaling nearest-neighbour. Source coordinates count
// from the bitmap's first row in memory order: bottom-left for a bottom-up
// bitmap (height > 0), top-left for a top-down one (height < 0). Returns the
// number of source rows copied, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);

int GetSystemMetrics(int index);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon);
// An icon resource by number (MAKEINTRESOURCEA); null when there is none.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR name);
