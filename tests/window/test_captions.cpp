// The window speaks the user's language: its captions, list items, tool tips
// and closing messages are Japanese under a Japanese locale and English
// otherwise. The test runs once under each (PIXMILL_EXPECT says which).
#include <QLabel>

#include "WindowTest.h"
#include "core/Messages.h"
#include "files/MessageCatalogue.h"

using namespace wintest;

namespace {

bool ExpectJapanese() { return qgetenv("PIXMILL_EXPECT") == "ja"; }

QString Expected(const char* english, const char* japanese) {
    return QString::fromUtf8(ExpectJapanese() ? japanese : english);
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

   private slots:
    void initTestCase() { UseUsersLanguage(TextEncoding::Utf8); }

    void captionsItemsAndTips() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const struct {
            int id;
            const char* english;
            const char* japanese;
        } buttons[] = {
            {IDC_OPEN, "Open...", "開く..."},
            {IDC_CLEAR, "Clear", "クリア"},
            {IDC_CONVERT, "Convert", "変換"},
            {IDC_EXIT, "Exit", "終了"},
            {IDC_STOP, "Stop", "停止"},
            {IDC_BMP_OUT_NO, "No", "しない"},
            {IDC_MID_COLOR_ON, "On", "使用"},
            {IDC_SHOW_SOURCE, "Source", "元の画像"},
            {IDC_INTERLACE_ON, "ON", "ON"},
            {IDC_METHOD_A, "A", "A"},
            {IDC_CLASSIC_INPUT, "Classic input", "従来の入力"},
        };
        for (const auto& row : buttons) {
            QCOMPARE(Button(dlg, row.id)->text(), Expected(row.english, row.japanese));
        }
        const QStringList labels = [&] {
            QStringList texts;
            for (const QLabel* label : dlg.GetSafeHwnd()->findChildren<QLabel*>()) texts << label->text();
            return texts;
        }();
        QVERIFY(
            labels.contains(Expected("Drop files here (several at once)", "ここにファイルをDROP（複数ファイル可）")));
        QVERIFY(labels.contains(Expected("Zoom", "表示倍率")));
        QCOMPARE(qobject_cast<QComboBox*>(Control(dlg, IDC_ZOOM))->itemText(0), Expected("Auto", "自動"));
        QCOMPARE(DitherBox(dlg)->itemText(0), Expected("As mid colours", "中間色に従う"));
        QCOMPARE(Control(dlg, IDC_STOP)->toolTip(), Expected("Stops the run once the file in hand is done (Esc)",
                                                             "今のファイルを終えたところで変換を止めます（Esc）"));
    }

    // The toolkit's own texts (the file dialog's) follow the program's language.
    void toolkitTexts() {
        const bool japanese = qEnvironmentVariable("PIXMILL_EXPECT") == "ja";
        QCOMPARE(UseToolkitTranslations(), japanese);
        const QString open = QCoreApplication::translate("QFileDialog", "Look in:");
        QCOMPARE(open != "Look in:", japanese);
    }

    void closingMessage() {
        Boxes().clear();
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_CONVERT);
        QCOMPARE(BoxTexts(),
                 std::vector<std::string>{Expected("please specify files", "ファイルを指定して下さい").toStdString()});
    }
};

PIXMILL_WINDOW_TEST_MAIN(CaptionsTest)
#include "test_captions.moc"
