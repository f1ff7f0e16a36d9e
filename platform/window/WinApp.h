// CWinApp: the application object, start-up and the message pump; and the
// Win32 calls on the thread's message queue.
//
// Qt cannot show its queue without taking from it, so a peek reports that a
// message may be waiting until a dispatch has found the queue empty: the
// PeekMessageA / PumpMessage loop dispatches rounds of Qt events until a round
// finds none. A posted quit is a flag the pump hands out after Qt's events.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CWnd;

class CWinApp {
   public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The framework's start-up; returns TRUE to go on to the message loop.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Retrieves and dispatches messages, waiting for one when none is known to
    // wait; FALSE when the retrieved message is the quit message.
    virtual BOOL PumpMessage();
    // The application's own message loop, until the quit message.
    int Run();
    HICON LoadIcon(UINT nIDResource) const;

    // Settings kept between runs, as entries of sections in an INI file:
    // m_profileFile, or <user config folder>/<app name>/<app name>.ini while
    // that is empty. A missing or unreadable entry reads as the default.
    int GetProfileInt(LPCSTR section, LPCSTR entry, int nDefault) const;
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int nValue);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR lpszDefault = nullptr) const;
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    CString GetProfilePath() const;

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName;
    CString m_profileFile;
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
BOOL AfxPumpMessage();
// Starts Qt and runs the application object: InitInstance, then Run or ExitInstance.
int AfxWinMain(int argc, char** argv);

BOOL PeekMessageA(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg);
void PostQuitMessage(int exitCode);
BOOL TranslateMessage(const MSG* pMsg);
// Negative while the key (VK_CONTROL, VK_SHIFT) is held down.
SHORT GetKeyState(int nVirtKey);
// Delivers a key-down message to its window as a plain key press, past every
// PreTranslateMessage.
LRESULT DispatchMessageA(const MSG* pMsg);
