// pixmill-screenshot OUT.png PICTURE.bmp [MODE]: builds the main dialog on
// Qt's offscreen platform, drops the picture on it the way a file manager
// does (enter, then drop), and saves the dialog as it is painted. MODE is 5, 6, 7, 8, 10 or 12
// (default 5).
#include <QAbstractButton>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/PixmillApp.h"
#include "app/PixmillDlg.h"
#include "platform/window/QtBridge.h"

namespace {

int PrintMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return IDOK;
}

int ModeButton(int screen) {
    switch (screen) {
        case 5: return IDC_SCREEN5;
        case 6: return IDC_SCREEN6;
        case 7: return IDC_SCREEN7;
        case 8: return IDC_SCREEN8;
        case 10: return IDC_SCREEN10;
        case 12: return IDC_SCREEN12;
        default: return 0;
    }
}

void Click(CWnd& dialog, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)->GetSafeHwnd())) button->click();
}

}  // namespace

int main(int argc, char** argv) {
    const int button = argc >= 4 ? ModeButton(std::atoi(argv[3])) : IDC_SCREEN5;
    if (argc < 3 || argc > 4 || button == 0) {
        std::fprintf(stderr, "usage: pixmill-screenshot OUT.png PICTURE.bmp [5|6|7|8|10|12]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    CQtApplication qtApp(qtArgc, argv);
    CPixmillApp app;
    SetMessageBoxHook(PrintMessageBox);

    CPixmillDlg dlg;
    if (!dlg.Create(IDD_PIXMILL_DIALOG)) return 1;
    Click(dlg, button);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])))});
    HWND window = dlg.GetSafeHwnd();
    const QPoint middle(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();

    if (!window->grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "pixmill-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
