// The window on small screens (run on a 1366 x 768 screen and on a 2560 x
// 1600 one at 200 %): every control inside the screen, the preview room
// growing and shrinking with the window at a whole zoom, the zoom choice, tool
// tips, message boxes wide enough for their title and long paths in the list.
#include <QGridLayout>
#include <QScreen>
#include <QToolTip>

#include "WindowTest.h"
#include "app/WindowLayout.h"

using namespace wintest;

namespace {

QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// Every control, shown or not (the palette waits for a palette mode's picture).
std::vector<QWidget*> Controls(CWnd& dlg) {
    std::vector<QWidget*> controls;
    for (HWND child = GetWindow(dlg.GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    return controls;
}

QString Where(const QWidget* widget) {
    return QString("control %1 at %2,%3 %4x%5")
        .arg(ControlIdOf(widget))
        .arg(OnScreen(widget).x())
        .arg(OnScreen(widget).y())
        .arg(widget->width())
        .arg(widget->height());
}

void ChooseZoom(CWnd& dlg, int index) {
    auto* zoom = qobject_cast<QComboBox*>(Control(dlg, IDC_ZOOM));
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
}

}  // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // The window opens inside the screen's work area, with room left for a
    // title bar, every control inside it, and the preview at one to one or more.
    void everyControlInsideTheScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        HWND window = dlg.GetSafeHwnd();
        QVERIFY(screen.contains(window->frameGeometry()));
        QVERIFY(window->frameGeometry().height() + GetSystemMetrics(SM_CYCAPTION) <= screen.height());
        const std::vector<QWidget*> controls = Controls(dlg);
        QCOMPARE(static_cast<int>(controls.size()), FindDialogResource(IDD_PIXMILL_DIALOG)->nControls);
        for (QWidget* control : controls) {
            QVERIFY2(screen.contains(OnScreen(control)), qPrintable(Where(control)));
            QVERIFY2(window->rect().contains(control->geometry()), qPrintable(Where(control)));
        }
        QVERIFY(Control(dlg, IDC_PREVIEW)->width() >= 512);
        QVERIFY(Control(dlg, IDC_PREVIEW)->height() >= 424);
    }

    // Any size from the smallest the frame allows up: every control inside the
    // window and clear of the preview; the preview at a whole zoom (or half
    // size, which the smallest window still has room for), centred in its
    // room, as large as it fits there.
    void previewRoomFollowsTheWindow_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("shownWidth");
        QTest::newRow("smallest") << QSize(0, 0) << 256;
        QTest::newRow("as drawn") << QSize(614, 1146) << 512;
        QTest::newRow("laptop, maximised") << QSize(1358, 728) << 512;
        QTest::newRow("tall and narrow") << QSize(620, 1400) << 512;
        QTest::newRow("low and narrow") << QSize(700, 500) << 256;
        QTest::newRow("just above the smallest") << QSize(620, 660) << 256;
        QTest::newRow("a little low") << QSize(614, 800) << 256;
        QTest::newRow("large desktop") << QSize(2500, 1400) << 1024;
        QTest::newRow("larger desktop") << QSize(2500, 1600) << 1536;
    }

    void previewRoomFollowsTheWindow() {
        QFETCH(QSize, client);
        QFETCH(int, shownWidth);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        HWND window = dlg.GetSafeHwnd();
        window->resize(client.expandedTo(window->minimumSize()));
        QCoreApplication::processEvents();
        const QRect preview = Control(dlg, IDC_PREVIEW)->geometry();
        for (QWidget* control : Controls(dlg)) {
            QVERIFY2(window->rect().contains(control->geometry()), qPrintable(Where(control)));
            if (control != Control(dlg, IDC_PREVIEW)) {
                QVERIFY2(!control->geometry().intersects(preview), qPrintable(Where(control)));
            }
        }
        // Square pixels at every size: width and height grow by the same
        // whole step, and never below half size.
        QCOMPARE(preview.width(), shownWidth);
        QCOMPARE(preview.height(), shownWidth * 424 / 512);
    }

    // The zoom box caps the zoom; "自動" takes what the room allows.
    void zoomChoice() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        dlg.GetSafeHwnd()->resize(2500, 1600);
        QCoreApplication::processEvents();
        const struct {
            int index;
            QSize shown;
        } rows[] = {{0, QSize(1536, 1272)}, {1, QSize(256, 212)},   {2, QSize(512, 424)},
                    {3, QSize(1024, 848)},  {5, QSize(1536, 1272)}, {0, QSize(1536, 1272)}};
        for (const auto& row : rows) {
            ChooseZoom(dlg, row.index);
            QCOMPARE(Control(dlg, IDC_PREVIEW)->size(), row.shown);
        }
    }

    // Every option, button and box says in one line what it does.
    void everyControlHasATip() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        // One line: no wider than sixty full-width characters, in any language.
        const QFontMetrics metrics(QToolTip::font());
        const int widest = 60 * metrics.horizontalAdvance(QChar(0x3042));
        for (int id = IDC_FILE_LIST; id <= IDC_BEST; ++id) {
            if (id == IDC_PREVIEW || id == IDC_PROGRESS || id == IDC_PROGRESS_TEXT || id == IDC_FOLDER_TEXT) continue;
            const QString tip = Control(dlg, id)->toolTip();
            QVERIFY2(!tip.isEmpty(), std::to_string(id).c_str());
            QVERIFY2(!tip.contains('\n'), std::to_string(id).c_str());
            QVERIFY2(metrics.horizontalAdvance(tip) <= widest, std::to_string(id).c_str());
        }
    }

    // A closing box is wide enough for its title bar to show the whole title.
    void messageBoxShowsItsTitle() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const MessageBoxHook hook = SetMessageBoxHook(nullptr);
        int width = 0;
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            width = box->width();
            title = box->windowTitle();
            box->close();
        });
        MessageBoxA(dlg.GetSafeHwnd(), "停止しました", "pixmill", MB_OK);
        SetMessageBoxHook(hook);
        QCOMPARE(title, QString("pixmill"));
        QFont bold = dlg.GetSafeHwnd()->font();
        bold.setBold(true);
        QVERIFY(width >= QFontMetrics(bold).horizontalAdvance(title) + 150);
    }

    // A path longer than the list is shortened in its middle: the file name
    // at its end stays in view.
    void longPathKeepsItsFileName() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const std::string path = "/home/user/" + std::string(200, 'd') + "/picture-name.bmp";
        CDropFileList drop({path});
        DropHandle(dlg, drop);
        auto* list = qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST));
        QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
        const QRect item = list->visualItemRect(list->item(0));
        QVERIFY(item.right() <= list->viewport()->width());
        QCOMPARE(list->item(0)->text().toStdString(), path);
    }
};

PIXMILL_WINDOW_TEST_MAIN(DesktopWindowTest)
#include "test_desktop_window.moc"
