// Start-up: the framework's initialisation, then the main dialog until it closes.
#include "app/PixmillApp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/PixmillDlg.h"
#include "core/Messages.h"

namespace {

QtMessageHandler g_before = nullptr;
bool g_starting = false;

void StartUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_starting && type == QtFatalMsg) {
        std::fprintf(stderr, "pixmill: %s\n",
                     msg::Tr("cannot open the window: no display could be reached (is DISPLAY or "
                             "WAYLAND_DISPLAY set?)"));
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The platform's own complaints on the way to that line are left out.
    if (g_starting && context.category && QByteArray(context.category).startsWith("qt.qpa")) return;
    if (g_before) {
        g_before(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

}  // namespace

bool UseToolkitTranslations() {
    // The program speaks Japanese exactly when its catalogue translates.
    if (std::string(msg::Tr(msg::kFinished)) == msg::kFinished) return false;
    static QTranslator translator;
    if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return QCoreApplication::installTranslator(&translator);
}

void CatchWindowStartFailure() {
    g_starting = true;
    g_before = qInstallMessageHandler(StartUpMessages);
}

CPixmillApp::CPixmillApp() : CWinApp("pixmill") {}

BOOL CPixmillApp::InitInstance() {
    CWinApp::InitInstance();
    // The window system answered: its messages are shown as usual again.
    if (g_starting) {
        g_starting = false;
        qInstallMessageHandler(g_before);
    }
    UseToolkitTranslations();
    CPixmillDlg dlg;
    dlg.m_startFiles = m_startFiles;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // No message loop of the application's own follows the dialog.
    return FALSE;
}
