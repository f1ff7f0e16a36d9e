// What the window keeps between runs, in the settings file the application
// names: the window's size and place, the preview zoom, the options with the "BMP出力"
// choice, and the folder files were last added from.
#include <QScreen>
#include <fstream>
#include <iterator>
#include <string>

#include "WindowTest.h"

using namespace wintest;

namespace {

QComboBox* Zoom(CWnd& dlg) { return qobject_cast<QComboBox*>(Control(dlg, IDC_ZOOM)); }

std::string g_openedIn;
std::vector<std::string> NoFiles(HWND, const std::string& folder, bool) {
    g_openedIn = folder;
    return {};
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // The window opens where it was closed, unless that place no longer
    // holds it whole (another screen, a smaller one): then centred.
    void placeKept() {
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            // Lower than as drawn, so that the place leaves it whole on the screen.
            dlg.GetSafeHwnd()->resize(900, 900);
            dlg.GetSafeHwnd()->move(37, 21);
            dlg.DestroyWindow();
        }
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            QCOMPARE(dlg.GetSafeHwnd()->pos(), QPoint(37, 21));
        }
        AfxGetApp()->WriteProfileInt("Window", "Left", 5000);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const QRect screen = dlg.GetSafeHwnd()->screen()->availableGeometry();
        QVERIFY(screen.contains(dlg.GetSafeHwnd()->frameGeometry()));
    }

    // A run that ends with the window resized, a zoom and options chosen and
    // files added from a folder; the next run opens the same; a run with
    // another (empty) settings file opens as new.
    void keptAcrossARestart() {
        testbmp::ScratchDir pictures;
        {
            CPixmillDlg dlg;
            QObject scope;
            Post(&scope, [&] {
                dlg.GetSafeHwnd()->resize(1200, 900);
                Zoom(dlg)->setCurrentIndex(2);
                emit Zoom(dlg)->activated(2);
                for (int id :
                     {IDC_SCREEN6, IDC_MID_COLOR_ON, IDC_METHOD_E, IDC_BMP_OUT_YES, IDC_BLACK0_NO, IDC_CLASSIC_INPUT}) {
                    Click(dlg, id);
                }
                DitherBox(dlg)->setCurrentIndex(5);
                emit DitherBox(dlg)->activated(5);  // Bayer 4 x 4
                Combo(dlg)->setCurrentIndex(1);
                emit Combo(dlg)->activated(1);  // 3 colours
                DropPaths(dlg, {(pictures / "a.bmp").string()});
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
            ConvertOptions chosen;
            chosen.mode = ScreenMode::Screen6;
            chosen.midColor = true;
            chosen.method = PaletteMethod::E;
            chosen.dither = Dither::Bayer4;
            chosen.color0Black = false;
            chosen.colors = 3;
            chosen.input.classic = true;
            QVERIFY(dlg.Options() == chosen);
            QCOMPARE(DitherBox(dlg)->currentIndex(), 5);
            for (int id : {IDC_SCREEN6, IDC_MID_COLOR_ON, IDC_METHOD_E, IDC_BMP_OUT_YES, IDC_BLACK0_NO,
                           IDC_INTERLACE_ON, IDC_FORCE_WHITE_NO, IDC_TILE_OFF, IDC_CLASSIC_INPUT}) {
                QVERIFY2(Button(dlg, id)->isChecked(), std::to_string(id).c_str());
            }
            QCOMPARE(Combo(dlg)->lineEdit()->text(), QString("3"));
            QVERIFY(dlg.Files().empty());
            const FileDialogHook before = SetFileDialogHook(NoFiles);
            Click(dlg, IDC_OPEN);
            SetFileDialogHook(before);
            QCOMPARE(g_openedIn, pictures.path().string());
        }
        const CString kept = AfxGetApp()->m_profileFile;
        testbmp::ScratchDir other;
        AfxGetApp()->m_profileFile = CString((other / "fresh.ini").string());
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            RECT natural = {0, 0, 351, 705};
            dlg.MapDialogRect(&natural);
            QCOMPARE(dlg.GetSafeHwnd()->size(), QSize(natural.right, natural.bottom));
            QCOMPARE(Zoom(dlg)->currentIndex(), 0);
            QVERIFY(dlg.Options() == ConvertOptions());
            QVERIFY(Button(dlg, IDC_SCREEN7)->isChecked());
        }
        AfxGetApp()->m_profileFile = kept;
    }

    // A settings file an older window wrote, the method and the dither as
    // numbers, comes back with the same choices, each mode with its count;
    // the window then keeps words, which the next window reads alike.
    void olderNumbersAndWordsReadAlike() {
        {
            std::ofstream out(AfxGetApp()->GetProfilePath().Str(), std::ios::binary);
            out << "[Options]\nScreen=6\nInterlace=0\nForceWhite=1\nMidColor=1\nTile=1\nColor0Black=0\n"
                   "Colors=10\nColors6=3\nMethod=4\nDither=5\nClassicInput=1\nTestBitmap=1\n";
        }
        ConvertOptions expected;
        expected.mode = ScreenMode::Screen6;
        expected.interlace = false;
        expected.forceWhite = true;
        expected.midColor = true;
        expected.tile = true;
        expected.color0Black = false;
        expected.colors = 3;
        expected.method = PaletteMethod::E;
        expected.dither = Dither::Bayer4;
        expected.input.classic = true;
        for (int window = 0; window < 2; ++window) {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            QVERIFY(dlg.Options() == expected);
            QCOMPARE(DitherBox(dlg)->currentIndex(), 5);
            QCOMPARE(Combo(dlg)->lineEdit()->text(), QString("3"));
            for (int id : {IDC_SCREEN6, IDC_METHOD_E, IDC_BMP_OUT_YES, IDC_INTERLACE_OFF, IDC_TILE_ON})
                QVERIFY2(Button(dlg, id)->isChecked(), std::to_string(id).c_str());
            Click(dlg, IDC_SCREEN7);
            QCOMPARE(Combo(dlg)->lineEdit()->text(), QString("10"));
            Click(dlg, IDC_SCREEN6);
            dlg.DestroyWindow();
        }
        std::ifstream in(AfxGetApp()->GetProfilePath().Str());
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* line : {"Method=E", "Dither=bayer4", "Screen=6", "Colors=10", "Colors6=3"})
            QVERIFY2(kept.find(line) != std::string::npos, line);
    }

    // A kept size larger than this screen, or a broken file, still opens a
    // window that fits.
    void keptSizeFitsTheScreen_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("too large") << QByteArray(
            "[Window]\nWidth=9000\nHeight=7000\nZoom=8\n[Options]\nScreen=9\nColors=17\nColors6=5\nMethod=5\nDither="
            "7\n");
        QTest::newRow("too small") << QByteArray(
            "[Window]\nWidth=3\nHeight=-5\nZoom=-1\n[Options]\nScreen=-5\nColors=1\nColors6=1\nMethod=-1\nDither=-1\n");
        QTest::newRow("not numbers") << QByteArray(
            "[Window]\nWidth=wide\nHeight=\nZoom=x\n[Options]\nScreen=S7\nTile=yes\nInterlace=2\n");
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
        // Options the file gets wrong keep their start values.
        QVERIFY(dlg.Options() == ConvertOptions());
    }
};

PIXMILL_WINDOW_TEST_MAIN(WindowSettingsTest)
#include "test_window_settings.moc"
