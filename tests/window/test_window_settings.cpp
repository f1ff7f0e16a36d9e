// What the window keeps between runs, in the settings file the application
// names: the window's size and the preview zoom.
#include <fstream>

#include "WindowTest.h"

using namespace wintest;

namespace {

QComboBox* Zoom(CWnd& dlg) { return qobject_cast<QComboBox*>(Control(dlg, IDC_ZOOM)); }

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // A run that ends with the window resized and a zoom chosen; the next run
    // opens the same; a run with another (empty) settings file opens as new.
    void keptAcrossARestart() {
        {
            CPixmillDlg dlg;
            QObject scope;
            Post(&scope, [&] {
                dlg.GetSafeHwnd()->resize(1200, 900);
                Zoom(dlg)->setCurrentIndex(2);
                emit Zoom(dlg)->activated(2);
                Click(dlg, IDC_EXIT);
            });
            Deadline(&scope, dlg);
            QCOMPARE(static_cast<int>(dlg.DoModal()), IDOK);
        }
        QVERIFY(Exists(AfxGetApp()->GetProfilePath().Str()));
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            QCOMPARE(dlg.GetSafeHwnd()->size(), QSize(1200, 900));
            QCOMPARE(Zoom(dlg)->currentIndex(), 2);
            QCOMPARE(Control(dlg, IDC_PREVIEW)->size(), QSize(512, 424));
        }
        const CString kept = AfxGetApp()->m_profileFile;
        testbmp::ScratchDir other;
        AfxGetApp()->m_profileFile = CString((other / "fresh.ini").string());
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            RECT natural = {0, 0, 351, 550};
            dlg.MapDialogRect(&natural);
            QCOMPARE(dlg.GetSafeHwnd()->size(), QSize(natural.right, natural.bottom));
            QCOMPARE(Zoom(dlg)->currentIndex(), 0);
        }
        AfxGetApp()->m_profileFile = kept;
    }

    // A kept size larger than this screen, or a broken file, still opens a
    // window that fits.
    void keptSizeFitsTheScreen_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("too large") << QByteArray("[Window]\nWidth=9000\nHeight=7000\nZoom=8\n");
        QTest::newRow("too small") << QByteArray("[Window]\nWidth=3\nHeight=-5\nZoom=-1\n");
        QTest::newRow("not numbers") << QByteArray("[Window]\nWidth=wide\nHeight=\nZoom=x\n");
        QTest::newRow("not a settings file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    }

    void keptSizeFitsTheScreen() {
        QFETCH(QByteArray, file);
        {
            std::ofstream out(AfxGetApp()->GetProfilePath().Str(), std::ios::binary);
            out.write(file.constData(), file.size());
        }
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        HWND window = dlg.GetSafeHwnd();
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight());
        QVERIFY(Zoom(dlg)->currentIndex() >= 0);
    }
};

PIXMILL_WINDOW_TEST_MAIN(WindowSettingsTest)
#include "test_window_settings.moc"
