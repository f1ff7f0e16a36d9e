// The main dialog as it opens and closes: start state, window, layout in
// dialog units, Enter and Escape, "終了" and the close box.
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <iterator>

#include "WindowTest.h"

using namespace wintest;

namespace {

constexpr int kRadioIds[] = {
    IDC_INTERLACE_ON, IDC_INTERLACE_OFF, IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_MID_COLOR_OFF, IDC_MID_COLOR_ON,
    IDC_TILE_OFF,     IDC_TILE_ON,       IDC_BLACK0_YES,     IDC_BLACK0_NO,       IDC_METHOD_A,      IDC_METHOD_B,
    IDC_METHOD_C,     IDC_METHOD_D,      IDC_BMP_OUT_NO,     IDC_BMP_OUT_YES,     IDC_SCREEN5,       IDC_SCREEN6,
    IDC_SCREEN7,      IDC_SCREEN8,       IDC_SCREEN10,       IDC_SCREEN12};

constexpr int kCheckedAtStart[] = {IDC_INTERLACE_ON, IDC_FORCE_WHITE_NO, IDC_MID_COLOR_OFF, IDC_TILE_OFF,
                                   IDC_BLACK0_YES,   IDC_METHOD_A,       IDC_BMP_OUT_NO,    IDC_SCREEN7};

QRect Pixels(const CDialog& dlg, int x, int y, int cx, int cy) {
    RECT rect = {x, y, x + cx, y + cy};
    dlg.MapDialogRect(&rect);
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

class DialogStartTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    void startState() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        for (int id : kRadioIds) {
            const bool expected =
                std::find(std::begin(kCheckedAtStart), std::end(kCheckedAtStart), id) != std::end(kCheckedAtStart);
            QVERIFY2(Button(dlg, id)->isChecked() == expected, std::to_string(id).c_str());
        }
        CString text;
        dlg.GetDlgItem(IDC_COLOR_COUNT)->GetWindowText(text);
        QCOMPARE(text.Str(), std::string("16"));
        QCOMPARE(Combo(dlg)->currentIndex(), 14);
        for (int id = IDC_FILE_LIST; id <= IDC_SCREEN12; ++id) {
            QVERIFY2(dlg.GetDlgItem(id)->IsWindowEnabled(), std::to_string(id).c_str());
        }
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 0)));
        QCOMPARE(Facts(dlg.Options().mode).number, 7);
        QCOMPARE(static_cast<int>(dlg.Files().size()), 0);
        QVERIFY(dlg.GetIcon(TRUE) != nullptr);
        QVERIFY(dlg.GetIcon(FALSE) != nullptr);
        QVERIFY(Boxes().empty());
    }

    void windowCaptionFrameAndFont() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        HWND window = dlg.GetSafeHwnd();
        QCOMPARE(window->windowTitle(), QString("pixmill"));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // A sizing frame, down to the size at which every control still shows.
        QVERIFY(window->minimumSize().width() <= Pixels(dlg, 0, 0, 351, 705).width());
        QVERIFY(window->minimumSize().height() < Pixels(dlg, 0, 0, 351, 705).height());
        QVERIFY(window->maximumSize().height() > window->size().height());
        QVERIFY(window->acceptDrops());
        // Every Japanese caption needs its glyphs in the dialog font or its fallback.
        const QFontMetrics metrics(window->font());
        for (QChar ch : QString::fromUtf8(
                 "ここにファイルをDROP（複数可）変換終了出力白を強制中間色作成使用数黒しないディザ従持越")) {
            QVERIFY2(metrics.inFontUcs4(ch.unicode()), QString(ch).toUtf8().constData());
        }
        if (QFontDatabase::families().contains("IPAPGothic")) {
            QCOMPARE(QFontInfo(window->font()).family(), QString("IPAPGothic"));
        }
    }

    void layoutFollowsDialogUnits() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        QCOMPARE(dlg.GetSafeHwnd()->size(), Pixels(dlg, 0, 0, 351, 705).size());
        // The preview frame holds the 512 x 424 preview at one to one, centred
        // in the frame's place.
        const QRect room = Pixels(dlg, 20, 70, 310, 298);
        const QPoint centred(room.x() + (room.width() - 512) / 2, room.y() + (room.height() - 424) / 2);
        QCOMPARE(Control(dlg, IDC_PREVIEW)->geometry(), QRect(centred, QSize(512, 424)));
        QCOMPARE(Control(dlg, IDC_FILE_LIST)->geometry(), Pixels(dlg, 20, 20, 310, 40));
        QCOMPARE(Control(dlg, IDC_EXIT)->geometry(), Pixels(dlg, 280, 490, 50, 40));
        QCOMPARE(Control(dlg, IDC_METHOD_E)->geometry(), Pixels(dlg, 293, 465, 17, 10));
        QCOMPARE(Control(dlg, IDC_DITHER)->pos(), Pixels(dlg, 120, 537, 138, 100).topLeft());
        QCOMPARE(Control(dlg, IDC_COLOR_COUNT)->pos(), Pixels(dlg, 210, 510, 48, 51).topLeft());
    }

    void dialogUnitsRoundToNearest_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("baseX");
        QTest::addColumn<int>("baseY");
        QTest::addColumn<int>("pixelsX");
        QTest::addColumn<int>("pixelsY");
        QTest::newRow("whole") << 8 << 6 << 13 << 12 << 13;
        QTest::newRow("half rounds up") << 2 << 7 << 12 << 4 << 3;
        QTest::newRow("below half rounds down") << 351 << 7 << 13 << 614 << 570;
        QTest::newRow("dialog height") << 550 << 7 << 13 << 963 << 894;
    }

    void dialogUnitsRoundToNearest() {
        QFETCH(int, units);
        QFETCH(int, baseX);
        QFETCH(int, baseY);
        QFETCH(int, pixelsX);
        QFETCH(int, pixelsY);
        const RECT pixels = DialogUnitsToPixels(RECT{0, 0, units, units}, baseX, baseY);
        QCOMPARE(static_cast<int>(pixels.right), pixelsX);
        QCOMPARE(static_cast<int>(pixels.bottom), pixelsY);
    }

    // Enter and Escape reach the focused control as plain keys: nothing closes,
    // nothing is pressed.
    void enterAndEscapeNeverClose_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("key");
        const std::pair<int, QByteArray> keys[] = {
            {Qt::Key_Return, "return"}, {Qt::Key_Enter, "enter"}, {Qt::Key_Escape, "escape"}};
        for (const auto& [key, name] : keys) {
            QTest::newRow(("list " + name).constData()) << IDC_FILE_LIST << key;
            QTest::newRow(("convert " + name).constData()) << IDC_CONVERT << key;
            QTest::newRow(("exit " + name).constData()) << IDC_EXIT << key;
            QTest::newRow(("radio " + name).constData()) << IDC_SCREEN8 << key;
            QTest::newRow(("combo " + name).constData()) << IDC_COLOR_COUNT << key;
        }
    }

    void enterAndEscapeNeverClose() {
        QFETCH(int, control);
        QFETCH(int, key);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        QWidget* target = control == IDC_COLOR_COUNT ? Combo(dlg)->lineEdit() : Control(dlg, control);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(dlg.ContinueModal());
        QCOMPARE(dlg.m_nModalResult, -1);
        QVERIFY(dlg.IsWindowVisible());
        QVERIFY(Boxes().empty());
        QCOMPARE(Combo(dlg)->count(), 15);
        QCOMPARE(Combo(dlg)->currentText(), QString("16"));
    }

    // The dialog manager the main dialog steps around: a plain dialog of the
    // same resource ends on Escape (Cancel) and on Enter (OK).
    void plainDialogEndsOnEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("escape") << int(Qt::Key_Escape) << IDCANCEL;
        QTest::newRow("return") << int(Qt::Key_Return) << IDOK;
    }

    void plainDialogEndsOnEnterAndEscape() {
        QFETCH(int, key);
        QFETCH(int, result);
        CDialog plain(IDD_PIXMILL_DIALOG);
        QVERIFY(plain.Create(IDD_PIXMILL_DIALOG));
        QTest::keyClick(Control(plain, IDC_FILE_LIST), Qt::Key(key));
        QCOMPARE(plain.m_nModalResult, result);
        QVERIFY(!plain.IsWindowVisible());
    }

    // "終了" confirms, the close box cancels; either ends the modal dialog at once.
    void exitAndCloseEndTheDialog_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("result");
        QTest::newRow("exit button") << false << IDOK;
        QTest::newRow("close box") << true << IDCANCEL;
    }

    void exitAndCloseEndTheDialog() {
        QFETCH(bool, closeBox);
        QFETCH(int, result);
        CPixmillDlg dlg;
        QObject scope;
        Post(&scope, [&] {
            if (closeBox) {
                dlg.GetSafeHwnd()->close();
            } else {
                Click(dlg, IDC_EXIT);
            }
        });
        Deadline(&scope, dlg);
        QCOMPARE(static_cast<int>(dlg.DoModal()), result);
        QVERIFY(dlg.GetSafeHwnd() == nullptr);
        QCOMPARE(dlg.StopRequested(), false);
        QVERIFY(Boxes().empty());
    }

    // The program is the dialog: start-up runs it and then ends, whatever it returned.
    void startUpRunsTheDialogAndEnds() {
        CWinApp* app = AfxGetApp();
        bool sawDialog = false;
        QObject scope;
        Post(&scope, [&] {
            auto* dlg = dynamic_cast<CPixmillDlg*>(app->m_pMainWnd);
            sawDialog = dlg && dlg->IsWindowVisible();
            if (dlg) Click(*dlg, IDC_EXIT);
        });
        QTimer::singleShot(20000, &scope, [app] {
            if (auto* dlg = dynamic_cast<CDialog*>(app->m_pMainWnd)) dlg->EndDialog(kDeadlineResult);
        });
        QCOMPARE(app->InitInstance(), FALSE);
        QVERIFY(sawDialog);
        QVERIFY(app->m_pMainWnd == nullptr);
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogStartTest)
#include "test_dialog_start.moc"
