// The application object, the message pump over Qt's event dispatcher, the
// posted quit, and the delivery of pre-translated key messages.
#include "platform/window/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QSettings>
#include <QStandardPaths>

#include "platform/window/Gdi.h"
#include "platform/window/QtBridge.h"

namespace {

CWinApp* g_app = nullptr;

bool g_quitPosted = false;
int g_quitCode = 0;
// A peek has promised a message: the next pump dispatches without waiting.
bool g_peekPromised = false;
// The last dispatch round found nothing: the next peek reports an empty queue.
bool g_queueSeenEmpty = false;

}  // namespace

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return g_quitCode; }

BOOL CWinApp::PumpMessage() { return AfxPumpMessage(); }

int CWinApp::Run() {
    while (PumpMessage()) {
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIconA(nullptr, MAKEINTRESOURCEA(nIDResource)); }

namespace {

QString ProfileKey(LPCSTR section, LPCSTR entry) { return ToQString(section) + '/' + ToQString(entry); }

}  // namespace

CString CWinApp::GetProfilePath() const {
    if (!m_profileFile.IsEmpty()) return m_profileFile;
    const QString name = ToQString(m_pszAppName && *m_pszAppName ? m_pszAppName : "app");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return CString((folder + '/' + name + '/' + name + ".ini").toUtf8().toStdString());
}

int CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int nDefault) const {
    const QSettings settings(ToQString(GetProfilePath().GetString()), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(ProfileKey(section, entry)).toInt(&ok);
    return ok ? value : nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int nValue) {
    QSettings settings(ToQString(GetProfilePath().GetString()), QSettings::IniFormat);
    settings.setValue(ProfileKey(section, entry), nValue);
    settings.sync();
    return settings.status() == QSettings::NoError ? TRUE : FALSE;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR lpszDefault) const {
    const QSettings settings(ToQString(GetProfilePath().GetString()), QSettings::IniFormat);
    const QVariant value = settings.value(ProfileKey(section, entry));
    if (!value.isValid()) return CString(lpszDefault ? lpszDefault : "");
    return CString(value.toString().toUtf8().toStdString());
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    QSettings settings(ToQString(GetProfilePath().GetString()), QSettings::IniFormat);
    settings.setValue(ProfileKey(section, entry), ToQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError ? TRUE : FALSE;
}

CWinApp* AfxGetApp() { return g_app; }

LPCSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : ""; }

BOOL AfxPumpMessage() {
    if (g_quitPosted) {
        g_quitPosted = false;
        return FALSE;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        g_peekPromised = false;
        g_queueSeenEmpty = true;
        return TRUE;
    }
    if (g_peekPromised) {
        g_peekPromised = false;
        g_queueSeenEmpty = !dispatcher->processEvents(QEventLoop::AllEvents);
        return TRUE;
    }
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return TRUE;
}

int AfxWinMain(int argc, char** argv) {
    // The window takes no arguments; Qt reads its own settings from the environment.
    int qtArgc = argc > 0 ? 1 : 0;
    CQtApplication qtApp(qtArgc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

BOOL PeekMessageA(MSG* pMsg, HWND, UINT, UINT, UINT removeMsg) {
    if (g_quitPosted) {
        if (pMsg) *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, 0, {0, 0}};
        if (removeMsg & PM_REMOVE) g_quitPosted = false;
        return TRUE;
    }
    if (g_queueSeenEmpty || (removeMsg & PM_REMOVE)) {
        // Qt's own events cannot be handed out; they are only dispatched.
        g_queueSeenEmpty = false;
        return FALSE;
    }
    g_peekPromised = true;
    if (pMsg) *pMsg = MSG{nullptr, WM_NULL, 0, 0, 0, {0, 0}};
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
    // A pump waiting for events returns and finds the quit.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

BOOL TranslateMessage(const MSG*) {
    // A Qt key press carries its text already: there are no character messages to make.
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* pMsg) {
    if (!pMsg || pMsg->message != WM_KEYDOWN || !pMsg->hwnd) return 0;
    if (const QKeyEvent* key = CurrentKeyEvent()) {
        DeliverKeyPress(pMsg->hwnd, *key);
        return 0;
    }
    const Qt::Key code = pMsg->wParam == VK_RETURN   ? Qt::Key_Return
                         : pMsg->wParam == VK_ESCAPE ? Qt::Key_Escape
                                                     : Qt::Key_unknown;
    if (code == Qt::Key_unknown) return 0;
    DeliverKeyPress(pMsg->hwnd, QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier));
    return 0;
}
