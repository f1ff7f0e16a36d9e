// pixmill-screenshot OUT.png PICTURE.bmp [MODE] [--screen WxH]: builds the
// main dialog on Qt's offscreen platform, in the locale's language, drops the
// picture on it the way a file manager does (enter, then drop), and saves the
// dialog as it is painted.
// MODE is 2, 3, 4, 5, 6, 7, 8, 10 or 12 (default 5). With --screen the window opens as
// it would on a screen of that size, and the whole screen is saved: the
// window where it opened, under a plain title bar, on an empty desktop.
#include <QAbstractButton>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/PixmillApp.h"
#include "app/PixmillDlg.h"
#include "files/MessageCatalogue.h"
#include "platform/window/QtBridge.h"

namespace {

int PrintMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return IDOK;
}

// The button of mode number screen; 0 when the window has none.
int ModeButtonOf(int screen) {
    for (const ModeButton& button : kModeButtons) {
        if (Facts(button.mode).number == screen) return button.id;
    }
    return 0;
}

void Click(CWnd& dialog, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)->GetSafeHwnd())) button->click();
}

// The offscreen platform with one screen of this size, described in a file of the folder.
bool UseScreen(const QTemporaryDir& folder, int width, int height) {
    const QString path = folder.filePath("screen.json");
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(QString("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                         "\"logicalDpi\":96,\"dpr\":1}]}\n")
                     .arg(width)
                     .arg(height)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    return true;
}

// The window on an empty desktop of the screen's size, below a title bar.
QImage Desktop(QWidget* window, const QSize& screen) {
    QImage desktop(screen, QImage::Format_RGB32);
    desktop.fill(QColor(0x3A, 0x5F, 0x7D));
    QPainter painter(&desktop);
    const QRect client = window->geometry();
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const QRect bar(client.left(), client.top() - caption, client.width(), caption);
    painter.fillRect(bar, QColor(0x2B, 0x2B, 0x2B));
    painter.setPen(Qt::white);
    painter.setFont(window->font());
    painter.drawText(bar, Qt::AlignCenter, window->windowTitle());
    painter.drawImage(client.topLeft(), window->grab().toImage());
    return desktop;
}

}  // namespace

int main(int argc, char** argv) {
    UseUsersLanguage(TextEncoding::Utf8);
    std::vector<std::string> words(argv + 1, argv + argc);
    QSize screen;  // a desktop with room for the window as drawn unless --screen says otherwise
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "--screen") continue;
        int width = 0;
        int height = 0;
        if (std::sscanf(words[i + 1].c_str(), "%dx%d", &width, &height) == 2) screen = QSize(width, height);
        if (screen.width() < 320 || screen.height() < 200) screen = QSize(-1, -1);
        words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
        break;
    }
    const int button = words.size() >= 3 ? ModeButtonOf(std::atoi(words[2].c_str())) : IDC_SCREEN5;
    if (words.size() < 2 || words.size() > 3 || button == 0 || (screen.isValid() && screen.width() < 0)) {
        std::fprintf(stderr, "usage: pixmill-screenshot OUT.png PICTURE.bmp [2|3|4|5|6|7|8|10|12] [--screen WxH]\n");
        return 2;
    }
    QTemporaryDir scratch;
    const QSize opensOn = screen.isValid() ? screen : QSize(1920, 1200);
    if (!scratch.isValid() || !UseScreen(scratch, opensOn.width(), opensOn.height())) {
        std::fprintf(stderr, "pixmill-screenshot: no scratch folder\n");
        return 1;
    }
    int qtArgc = 1;
    CQtApplication qtApp(qtArgc, argv);
    CPixmillApp app;
    // The window as it first opens, whatever the user's own settings say.
    app.m_profileFile = CString(scratch.filePath("pixmill.ini").toStdString());
    SetMessageBoxHook(PrintMessageBox);

    CPixmillDlg dlg;
    if (!dlg.Create(IDD_PIXMILL_DIALOG)) return 1;
    Click(dlg, button);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(words[1])))});
    HWND window = dlg.GetSafeHwnd();
    const QPoint middle(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();

    const QImage shot = screen.isValid() ? Desktop(window, screen) : window->grab().toImage();
    if (!shot.save(QString::fromStdString(words[0]), "PNG")) {
        std::fprintf(stderr, "pixmill-screenshot: cannot write %s\n", words[0].c_str());
        return 1;
    }
    return 0;
}
