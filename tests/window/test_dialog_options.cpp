// The option controls: the value each button stores, the controls each mode
// allows, and the colour count chosen from the list or typed.
#include <climits>

#include "WindowTest.h"
#include "app/TypedNumber.h"
#include "core/Messages.h"

using namespace wintest;

namespace {

constexpr int kInterlaceIds[] = {IDC_INTERLACE_ON, IDC_INTERLACE_OFF};
constexpr int kPaletteIds[] = {IDC_FORCE_WHITE_NO, IDC_FORCE_WHITE_YES, IDC_TILE_OFF, IDC_TILE_ON,
                               IDC_BLACK0_YES,     IDC_BLACK0_NO,       IDC_METHOD_A, IDC_METHOD_B,
                               IDC_METHOD_C,       IDC_METHOD_D,        IDC_METHOD_E, IDC_COLOR_COUNT};

template <size_t N>
bool In(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// What Qt does when the user picks an item of the drop-down list.
void ChooseFromList(CWnd& dlg, int index) {
    Combo(dlg)->setCurrentIndex(index);
    emit Combo(dlg)->activated(index);
}

// Types into the focused edit box, then moves the focus on, which ends the edit.
void Type(CWnd& dlg, const QString& text) {
    QLineEdit* edit = Combo(dlg)->lineEdit();
    QApplication::setActiveWindow(dlg.GetSafeHwnd());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    Control(dlg, IDC_CONVERT)->setFocus();
}

QString ComboText(CWnd& dlg) { return Combo(dlg)->lineEdit()->text(); }

}  // namespace

class DialogOptionsTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // Each button stores its value and converts file 0 again (here there is
    // none, so the preview turns black); the BMP output pair only keeps its state.
    void buttonsStoreTheirValueAndPreview() {
        // The option a button sets, as a number, read from the dialog's model.
        using Value = int (*)(const ConvertOptions&);
        const Value interlace = [](const ConvertOptions& o) { return int(o.interlace); };
        const Value forceWhite = [](const ConvertOptions& o) { return int(o.forceWhite); };
        const Value midColor = [](const ConvertOptions& o) { return int(o.midColor); };
        const Value tile = [](const ConvertOptions& o) { return int(o.tile); };
        const Value black0 = [](const ConvertOptions& o) { return int(o.color0Black); };
        const Value method = [](const ConvertOptions& o) { return static_cast<int>(o.method); };
        struct Row {
            int id;
            Value value;
            int expected;
        };
        const Row rows[] = {
            {IDC_INTERLACE_OFF, interlace, 0},
            {IDC_INTERLACE_ON, interlace, 1},
            {IDC_FORCE_WHITE_YES, forceWhite, 1},
            {IDC_FORCE_WHITE_NO, forceWhite, 0},
            {IDC_MID_COLOR_ON, midColor, 1},
            {IDC_MID_COLOR_OFF, midColor, 0},
            {IDC_TILE_ON, tile, 1},
            {IDC_TILE_OFF, tile, 0},
            {IDC_BLACK0_NO, black0, 0},
            {IDC_BLACK0_YES, black0, 1},
            {IDC_METHOD_B, method, 1},
            {IDC_METHOD_C, method, 2},
            {IDC_METHOD_D, method, 3},
            {IDC_METHOD_E, method, 4},
            {IDC_METHOD_A, method, 0},
        };
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        for (const Row& row : rows) {
            MarkPreview(dlg);
            Click(dlg, row.id);
            QVERIFY2(row.value(dlg.Options()) == row.expected, std::to_string(row.id).c_str());
            QVERIFY2(!PreviewMarked(dlg), std::to_string(row.id).c_str());
            QVERIFY(Button(dlg, row.id)->isChecked());
        }
        for (int id : {IDC_BMP_OUT_YES, IDC_BMP_OUT_NO}) {
            MarkPreview(dlg);
            Click(dlg, id);
            QVERIFY(PreviewMarked(dlg));
            QVERIFY(Button(dlg, id)->isChecked());
        }
        QVERIFY(Boxes().empty());
    }

    void modeSwitchesItsControls_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("interlace");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<QString>("count");
        QTest::newRow("S05") << IDC_SCREEN5 << 5 << false << true << "10";
        QTest::newRow("S06") << IDC_SCREEN6 << 6 << true << true << "3";
        QTest::newRow("S07") << IDC_SCREEN7 << 7 << true << true << "10";
        QTest::newRow("S08") << IDC_SCREEN8 << 8 << false << false << "12";
        QTest::newRow("S10") << IDC_SCREEN10 << 10 << false << false << "12";
        QTest::newRow("S12") << IDC_SCREEN12 << 12 << false << false << "12";
    }

    // From a state where every switched control is disabled (SCREEN 8) and the
    // combo shows a count of neither mode, each mode button sets the controls
    // it allows and the count of its mode; the rest are never touched.
    void modeSwitchesItsControls() {
        QFETCH(int, button);
        QFETCH(int, screen);
        QFETCH(bool, interlace);
        QFETCH(bool, palette);
        QFETCH(QString, count);
        CPixmillDlg dlg;
        dlg.Options().colors = 10;
        dlg.Options().colors6 = 3;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        ChooseFromList(dlg, 10);  // "12"
        Click(dlg, IDC_SCREEN8);
        QCOMPARE(dlg.Options().colors, 12);
        dlg.Options().colors = 10;
        MarkPreview(dlg);
        Click(dlg, button);
        QCOMPARE(Facts(dlg.Options().mode).number, screen);
        QVERIFY(!PreviewMarked(dlg));
        for (int id = IDC_FILE_LIST; id <= IDC_DITHER; ++id) {
            if (id >= IDC_ZOOM && id <= IDC_STOP) continue;  // the preview's and the run's own
            const bool expected = In(kInterlaceIds, id) ? interlace : In(kPaletteIds, id) ? palette : true;
            QVERIFY2(dlg.GetDlgItem(id)->IsWindowEnabled() == expected, std::to_string(id).c_str());
        }
        QCOMPARE(ComboText(dlg), count);
    }

    // A greyed control takes no click.
    void greyedControlsIgnoreClicks() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        Click(dlg, IDC_INTERLACE_OFF);
        Click(dlg, IDC_METHOD_D);
        QCOMPARE(dlg.Options().interlace, true);
        QCOMPARE(dlg.Options().method, PaletteMethod::A);
        Click(dlg, IDC_MID_COLOR_ON);
        QCOMPARE(dlg.Options().midColor, true);
    }

    // Each item of the dither box sets its dither, in every mode, and previews;
    // the intermediate colours choice is kept for when the box follows it again.
    void ditherBoxSetsTheDither() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        QCOMPARE(DitherBox(dlg)->currentIndex(), 0);
        QCOMPARE(DitherBox(dlg)->count(), static_cast<int>(Dither::Bayer8) + 1);
        Click(dlg, IDC_MID_COLOR_ON);
        for (int screen : {IDC_SCREEN8, IDC_SCREEN5}) {
            Click(dlg, screen);
            QVERIFY(DitherBox(dlg)->isEnabled());
            for (int index : {3, 6, 1, 0}) {
                MarkPreview(dlg);
                DitherBox(dlg)->setCurrentIndex(index);
                emit DitherBox(dlg)->activated(index);
                QCOMPARE(dlg.Options().dither, static_cast<Dither>(index));
                QVERIFY(!PreviewMarked(dlg));
            }
        }
        QCOMPARE(dlg.Options().DitherInUse(), Dither::Carry);
    }

    // SCREEN 6 has four palette slots: a larger count from the list shows "4".
    void screen6ClampsTheListChoice() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN6);
        QCOMPARE(ComboText(dlg), QString("4"));
        MarkPreview(dlg);
        ChooseFromList(dlg, 8);  // "10"
        QCOMPARE(ComboText(dlg), QString("4"));
        QCOMPARE(Combo(dlg)->currentIndex(), 2);
        QCOMPARE(dlg.Options().colors6, 4);
        QCOMPARE(dlg.Options().colors, 16);
        QVERIFY(!PreviewMarked(dlg));
        ChooseFromList(dlg, 1);  // "3"
        QCOMPARE(dlg.Options().colors6, 3);
        Click(dlg, IDC_SCREEN7);
        QCOMPARE(ComboText(dlg), QString("16"));
        ChooseFromList(dlg, 3);  // "5"
        QCOMPARE(dlg.Options().colors, 5);
        QCOMPARE(dlg.Options().colors6, 3);
    }

    void typedCount_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("colors");
        QTest::addColumn<int>("colors6");
        QTest::addColumn<bool>("previewed");
        QTest::addColumn<QString>("refusal");  // the command line's words, empty when taken
        const auto wide = [](const char* typed) {
            return QString::fromStdString(msg::Fill(msg::kColorsOutOfRange, typed));
        };
        const auto six = [](const char* typed) {
            return QString::fromStdString(msg::Fill(msg::kScreen6ColorsOutOfRange, typed));
        };
        QTest::newRow("1 is too few") << IDC_SCREEN7 << "1" << 16 << 4 << false << wide("1");
        QTest::newRow("17 is too many") << IDC_SCREEN7 << "17" << 16 << 4 << false << wide("17");
        // "4" on the way is taken; "40" is refused, and the box then shows the 4 in use.
        QTest::newRow("40 is not 4") << IDC_SCREEN5 << "40" << 4 << 4 << true << wide("40");
        QTest::newRow("abc is no number") << IDC_SCREEN7 << "abc" << 16 << 4 << false << wide("abc");
        QTest::newRow("-3 is negative") << IDC_SCREEN5 << "-3" << 16 << 4 << false << wide("-3");
        QTest::newRow("12 in SCREEN 5") << IDC_SCREEN5 << "12" << 12 << 4 << true << QString();
        QTest::newRow("blanks and trailing text") << IDC_SCREEN7 << " 5x" << 5 << 4 << true << QString();
        QTest::newRow("3 in SCREEN 6") << IDC_SCREEN6 << "3" << 16 << 3 << true << QString();
        QTest::newRow("5 is too many in SCREEN 6") << IDC_SCREEN6 << "5" << 16 << 4 << false << six("5");
        QTest::newRow("an item's text too many in SCREEN 6") << IDC_SCREEN6 << "10" << 16 << 4 << false << six("10");
        QTest::newRow("wraps to 2 if read carelessly")
            << IDC_SCREEN7 << "17179869186" << 16 << 4 << false << wide("17179869186");
    }

    // Every keystroke is read; a count the mode takes is used at once. One it
    // does not take changes nothing and runs no preview; when the edit ends
    // it is refused with the command line's message and the box shows the
    // count in use again, so it never shows one number and converts with another.
    void typedCount() {
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(int, colors);
        QFETCH(int, colors6);
        QFETCH(bool, previewed);
        QFETCH(QString, refusal);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, button);
        MarkPreview(dlg);
        Type(dlg, typed);
        QVERIFY(!Combo(dlg)->lineEdit()->hasFocus());
        QCOMPARE(dlg.Options().colors, colors);
        QCOMPARE(dlg.Options().colors6, colors6);
        QCOMPARE(!PreviewMarked(dlg), previewed);
        if (refusal.isEmpty()) {
            QCOMPARE(ComboText(dlg), typed);
            QVERIFY(Boxes().empty());
        } else {
            QCOMPARE(ComboText(dlg), QString::number(dlg.Options().ColorCount()));
            QCOMPARE(BoxTexts(), std::vector<std::string>{refusal.toStdString()});
        }
    }

    // "変換" (F5 here, which leaves the focus in the box) refuses a count the
    // mode does not take instead of running with the one before it.
    void convertRefusesATypedCountOutOfRange() {
        Pictures pictures;
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN5);
        DropPaths(dlg, {pictures.red});
        QLineEdit* edit = Combo(dlg)->lineEdit();
        QApplication::setActiveWindow(dlg.GetSafeHwnd());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "40");
        QTest::keyClick(edit, Qt::Key_F5);
        QCOMPARE(BoxTexts(), std::vector<std::string>{msg::Fill(msg::kColorsOutOfRange, "40")});
        QVERIFY(!Exists(pictures.Output("red.S05")));
        QCOMPARE(ComboText(dlg), QString::number(dlg.Options().ColorCount()));
    }

    void leadingInteger_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("digits") << QByteArray("16") << 16;
        QTest::newRow("leading blanks") << QByteArray(" \t\n\v\f\r9") << 9;
        QTest::newRow("plus") << QByteArray("+7") << 7;
        QTest::newRow("minus") << QByteArray("-3") << -3;
        QTest::newRow("sign without digits") << QByteArray("- 5") << 0;
        QTest::newRow("trailing text") << QByteArray("42abc") << 42;
        QTest::newRow("letters first") << QByteArray("a1") << 0;
        QTest::newRow("full-width digits") << QByteArray("３") << 0;
        QTest::newRow("too large") << QByteArray("99999999999999999999") << INT_MAX;
        QTest::newRow("too small") << QByteArray("-99999999999999999999") << INT_MIN;
        QTest::newRow("int minimum") << QByteArray("-2147483648") << INT_MIN;
    }

    void leadingInteger() {
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        QCOMPARE(ParseLeadingInteger(text.constData()), value);
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogOptionsTest)
#include "test_dialog_options.moc"
