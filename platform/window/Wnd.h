// CWnd: a window or control as the dialog code sees it, with its messages,
// enabling, text, icons, drop acceptance, drawing surface and message boxes.
// A CWnd is attached to a Qt widget; events of the widget reach the CWnd as
// messages through WindowProc.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CDC;

class CWnd {
   public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The CWnd attached to a window, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Attaches to a window; a CWnd attached to it before lets go of it.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Attaches to the control with this id in pParent.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int nID) const;
    UINT IsDlgButtonChecked(int nIDButton) const;

    // Returns nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void SetWindowText(LPCSTR text);
    void GetWindowText(CString& text) const;
    void GetClientRect(RECT* rect) const;
    // A control: its place in the parent's client area. A window: the
    // position of its frame on the desktop and the size of its client area
    // (the frame's own size is the window manager's).
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    // A window: its frame on the desktop; a control: its place on the desktop.
    void GetWindowRect(RECT* rect) const;
    BOOL ShowWindow(int nCmdShow);
    void Invalidate();

    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // A message box owned by this window; returns the button pressed.
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // A device context that draws into the window outside painting; give it
    // back with ReleaseDC, which shows what was drawn.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks at a key-down message before it is delivered; TRUE when handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The message being handled, for Default().
    static const MSG* GetCurrentMessage();

   protected:
    // The message map: TRUE when the message was handled, with its result.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the current message.
    LRESULT Default();

    // Handlers for which a derived window may call the default processing.
    void OnPaint() { Default(); }
    void OnClose() { Default(); }
    void OnDropFiles(HDROP) { Default(); }
    HCURSOR OnQueryDragIcon() { return nullptr; }

   private:
    HICON m_icons[2] = {nullptr, nullptr};  // small, big
};

// Win32 calls on window handles.
BOOL IsIconic(HWND hWnd);
void DragAcceptFiles(HWND hWnd, BOOL bAccept);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL GetClientRect(HWND hWnd, RECT* rect);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// GW_CHILD: the first control of a window; GW_HWNDNEXT: the control created
// after this one. Controls come in the order they were created; null at the end.
HWND GetWindow(HWND hWnd, UINT cmd);
// The screen that shows most of the window, or the primary screen.
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR hMonitor, MONITORINFO* info);

// A modal message box. Returns IDOK for a box with an OK button only.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Seam for tests: while a hook is set, every message box goes to it instead of
// the screen, and its result is the box's. Returns the hook set before.
using MessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
