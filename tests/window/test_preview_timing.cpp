// How long an option change takes to show in the preview, in every mode, on a
// picture of the mode's full size: the click converts the first file again
// and the repaint draws it. Measured, not judged: Qt Test prints the figure
// per mode ("msecs per iteration" covers two changes, intermediate colours on
// and off). Run window_test_preview_timing from the Release tree for figures
// that mean something.
#include "WindowTest.h"

using namespace wintest;

class PreviewTimingTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    void optionChangeRepaints_data() {
        QTest::addColumn<int>("screenButton");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("SCREEN 5") << IDC_SCREEN5 << 256 << 212;
        QTest::newRow("SCREEN 6") << IDC_SCREEN6 << 512 << 424;
        QTest::newRow("SCREEN 7") << IDC_SCREEN7 << 512 << 424;
        QTest::newRow("SCREEN 8") << IDC_SCREEN8 << 256 << 256;
        QTest::newRow("SCREEN 10") << IDC_SCREEN10 << 256 << 212;
        QTest::newRow("SCREEN 12") << IDC_SCREEN12 << 256 << 212;
    }

    void optionChangeRepaints() {
        QFETCH(int, screenButton);
        QFETCH(int, width);
        QFETCH(int, height);
        testbmp::ScratchDir dir;
        const auto path = dir / "photo.bmp";
        testbmp::WriteFile(path, testbmp::PhotoLikeBmp(width, height, 3));
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        DropPaths(dlg, {path.string()});
        Click(dlg, screenButton);
        QWidget* window = dlg.GetSafeHwnd();
        QBENCHMARK {
            Click(dlg, IDC_MID_COLOR_ON);
            window->repaint();
            Click(dlg, IDC_MID_COLOR_OFF);
            window->repaint();
        }
        QVERIFY(BoxTexts().empty());
        QVERIFY(!AllPixels(ShownPreview(dlg), qRgb(0, 0, 0)));
    }
};

PIXMILL_WINDOW_TEST_MAIN(PreviewTimingTest)
#include "test_preview_timing.moc"
