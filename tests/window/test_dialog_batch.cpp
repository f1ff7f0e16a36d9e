// "変換" in the window: the one closing message of every run, the stop
// request of "終了" and the close box, the pump between files, the test
// bitmap choice read for each file, and what the preview shows afterwards.
#include "WindowTest.h"
#include "core/Messages.h"

using namespace wintest;

namespace {

// A SCREEN 8 dialog with these files dropped on it.
void Open(CPixmillDlg& dlg, const std::vector<std::string>& files) {
    QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
    Click(dlg, IDC_SCREEN8);
    if (!files.empty()) DropPaths(dlg, files);
}

}  // namespace

class DialogBatchTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    void emptyListAsksForFiles() {
        CPixmillDlg dlg;
        Open(dlg, {});
        Click(dlg, IDC_CONVERT);
        QCOMPARE(BoxTexts(), std::vector<std::string>{msg::kNoFiles});
        QCOMPARE(Boxes()[0].caption, std::string("pixmill"));
        QCOMPARE(Boxes()[0].type, MB_OK);
        QVERIFY(Boxes()[0].owner == dlg.GetSafeHwnd());
        QCOMPARE(dlg.Busy(), false);
    }

    void allFilesConvertedAndWritten() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.green, pictures.blue});
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        for (const char* name : {"red.S08", "green.S08", "blue.S08"}) QVERIFY(Exists(pictures.Output(name)));
        QVERIFY(!Exists(pictures.Output("TEST_red.bmp")));
        QCOMPARE(dlg.Busy(), false);
    }

    // The run ends at the first error, with the converter's text and nothing
    // written for that file or the ones after it.
    void errorAtSecondOfThree() {
        Pictures pictures;
        const std::string broken = pictures.Output("broken.bmp");
        testbmp::WriteFile(broken, {'h', 'i'});
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, broken, pictures.blue});
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::Fill(msg::kNotAPicture, broken)});
        QVERIFY(Exists(pictures.Output("red.S08")));
        QVERIFY(!Exists(pictures.Output("broken.S08")));
        QVERIFY(!Exists(pictures.Output("blue.S08")));
        QCOMPARE(dlg.Busy(), false);
    }

    // "終了" and the close box during a run end the dialog; the run finishes the
    // file it is on and stops before the next. The window has gone, so no
    // closing box is left behind on its own.
    void stopRequestEndsTheRun_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("result");
        QTest::newRow("exit button") << false << IDOK;
        QTest::newRow("close box") << true << IDCANCEL;
    }

    void stopRequestEndsTheRun() {
        QFETCH(bool, closeBox);
        QFETCH(int, result);
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.green, pictures.blue});
        int stopDuringRun = -1;
        Post(dlg.GetSafeHwnd(), [&] {
            if (closeBox) {
                dlg.GetSafeHwnd()->close();
            } else {
                Click(dlg, IDC_EXIT);
            }
            stopDuringRun = dlg.StopRequested();
        });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(stopDuringRun, 1);
        QCOMPARE(BoxTexts(), std::vector<std::string>{});
        QCOMPARE(dlg.m_nModalResult, result);
        QVERIFY(!dlg.ContinueModal());
        QVERIFY(Exists(pictures.Output("red.S08")));
        QVERIFY(!Exists(pictures.Output("green.S08")));
        QCOMPARE(dlg.StopRequested(), false);
        QCOMPARE(dlg.Busy(), false);
    }

    // A click on "変換" while a run pumps messages is refused without a message.
    void secondConvertIsIgnored() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.green});
        int busyAtSecondClick = -1;
        Post(dlg.GetSafeHwnd(), [&] {
            busyAtSecondClick = dlg.Busy();
            Click(dlg, IDC_CONVERT);
        });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(busyAtSecondClick, 1);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
    }

    // The "BMP出力" choice a run begins with holds for every file: "しない"
    // clicked during the run is refused (the button waits for the run), so
    // every file gets its test bitmap.
    void testBitmapChoiceHoldsForTheRun() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.green, pictures.blue});
        Click(dlg, IDC_BMP_OUT_YES);
        Post(dlg.GetSafeHwnd(), [&] { Click(dlg, IDC_BMP_OUT_NO); });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        QVERIFY(Exists(pictures.Output("TEST_red.bmp")));
        QVERIFY(Exists(pictures.Output("TEST_green.bmp")));
        QVERIFY(Exists(pictures.Output("TEST_blue.bmp")));
        QVERIFY(Button(dlg, IDC_BMP_OUT_YES)->isChecked());
    }

    // A drop while a run goes on changes neither the list nor the run.
    void dropDuringRunIsIgnored() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.blue});
        int busyAtDrop = -1;
        Post(dlg.GetSafeHwnd(), [&] {
            busyAtDrop = dlg.Busy();
            DropPaths(dlg, {pictures.green});
        });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(busyAtDrop, 1);
        QCOMPARE(ListItems(dlg), (std::vector<std::string>{pictures.red, pictures.blue}));
        QCOMPARE(static_cast<int>(dlg.Files().size()), 2);
        QVERIFY(!Exists(pictures.Output("green.S08")));
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
    }

    // A quit arriving during a run does not end it: it is posted again after
    // every pump, and the dialog's own loop ends once the run is over.
    void quitDuringRunEndsTheDialogAfterIt() {
        Pictures pictures;
        CPixmillDlg dlg;
        QObject scope;
        Post(&scope, [&] {
            Click(dlg, IDC_SCREEN8);
            DropPaths(dlg, {pictures.red, pictures.green, pictures.blue});
            Post(dlg.GetSafeHwnd(), [] { PostQuitMessage(0); });
            Click(dlg, IDC_CONVERT);
        });
        Deadline(&scope, dlg);
        QCOMPARE(static_cast<int>(dlg.DoModal()), -1);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        for (const char* name : {"red.S08", "green.S08", "blue.S08"}) QVERIFY(Exists(pictures.Output(name)));
        MSG msg;
        QVERIFY(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        QCOMPARE(msg.message, WM_QUIT);
        QVERIFY(!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }

    // After a run the preview keeps the last converted file; the next option
    // change shows file 0 again.
    void previewAfterRunShowsTheLastFile() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, {pictures.red, pictures.blue});
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
        Click(dlg, IDC_CONVERT);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 255)));
        Click(dlg, IDC_MID_COLOR_ON);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogBatchTest)
#include "test_dialog_batch.moc"
