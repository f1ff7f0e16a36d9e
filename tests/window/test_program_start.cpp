// The program as the desktop starts it: the files named on its command line
// listed, --help and --version answered on the terminal, one clear line and
// status 1 without a display; and its habits once open: the About box, the
// keys of the run (F5, Ctrl+Enter, Esc) and the order Tab takes.
#include <QProcess>

#include "WindowTest.h"
#include "app/WindowCommandLine.h"
#include "core/Messages.h"

using namespace wintest;

namespace {

struct Ran {
    int status;
    QString out;
    QString err;
};

// The window program with no display to reach, in English.
Ran RunWindowProgram(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES", "LANG"}) {
        env.remove(name);
    }
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.start(PIXMILL_WINDOW_PATH, args);
    if (!process.waitForFinished(60000)) return {-2, {}, {}};
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target, key, modifiers);
}

}  // namespace

class ProgramStartTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // No display: one line that says so, status 1, not the toolkit's abort.
    void noDisplayGivesOneLine() {
        const Ran ran = RunWindowProgram({});
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.err.startsWith("pixmill: ") && ran.err.count('\n') == 1, qPrintable(ran.err));
        QVERIFY(ran.out.isEmpty());
    }

    // --help and --version answer without a window (here there is no display
    // to open one on); an unknown option is bad usage.
    void terminalAnswers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString::fromStdString(WindowUsageText()) << QString();
        QTest::newRow("-h after a file") << QStringList{"a.png", "-h"} << 0 << QString::fromStdString(WindowUsageText())
                                         << QString();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QString::fromStdString(WindowVersionText())
                                 << QString();
        // Bad usage: the error, the usage line and where the help is, not the whole help.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                        << QString::fromStdString(
                                               "pixmill: unknown option: --bogus\nUsage: pixmill [FILE or FOLDER]...\n"
                                               "try 'pixmill --help'\n");
    }

    void terminalAnswers() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Ran ran = RunWindowProgram(args);
        QCOMPARE(ran.status, status);
        QCOMPARE(ran.out, out);
        QCOMPARE(ran.err, err);
        QVERIFY(WindowVersionText().starts_with("pixmill ") && WindowVersionText().size() > 9);
    }

    void commandLineWords_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        using A = WindowCommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(A::Open) << QStringList{};
        QTest::newRow("files and a folder")
            << QStringList{"a.png", "pictures"} << int(A::Open) << QStringList{"a.png", "pictures"};
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << int(A::Open) << QStringList{"-"};
        QTest::newRow("after --, a dash too") << QStringList{"--", "-x.png"} << int(A::Open) << QStringList{"-x.png"};
        QTest::newRow("version") << QStringList{"a.png", "--version"} << int(A::Version) << QStringList{"a.png"};
        QTest::newRow("unknown") << QStringList{"-x"} << int(A::Error) << QStringList{};
    }

    void commandLineWords() {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        std::vector<std::string> words;
        for (const QString& arg : args) words.push_back(arg.toStdString());
        const WindowCommandLine line = ParseWindowCommandLine(words);
        QCOMPARE(int(line.action), action);
        QStringList got;
        for (const std::string& file : line.files) got.push_back(QString::fromStdString(file));
        QCOMPARE(got, files);
    }

    // The files named are listed as full paths (a folder: its pictures) and
    // the first one is previewed.
    void namedFilesAreListed() {
        Pictures pictures;
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(pictures.dir.path());
        CPixmillDlg dlg;
        dlg.m_startFiles = {"red.bmp", pictures.dir.path().string()};
        const bool created = dlg.Create(IDD_PIXMILL_DIALOG);
        std::filesystem::current_path(before);
        QVERIFY(created);
        QCOMPARE(ListItems(dlg), (std::vector<std::string>{pictures.red, pictures.blue, pictures.green}));
        QCOMPARE(dlg.PreviewSource(), pictures.red);
    }

    // About (its button, or F1) shows the version.
    void aboutShowsTheVersion() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_ABOUT);
        PressKey(Control(dlg, IDC_FILE_LIST), Qt::Key_F1);
        QCOMPARE(Boxes().size(), size_t{2});
        for (const Box& box : Boxes()) QVERIFY(box.text.starts_with(WindowVersionText()));
    }

    // F5 and Ctrl+Enter convert wherever the focus is; Esc stops a run after
    // the file in hand (and outside a run closes nothing); the tips say so.
    void runKeys() {
        Pictures pictures;
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {pictures.red, pictures.green, pictures.blue});
        PressKey(Control(dlg, IDC_FILE_LIST), Qt::Key_F5);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        Boxes().clear();
        PressKey(Control(dlg, IDC_SCREEN8), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        Boxes().clear();
        std::filesystem::remove(pictures.Output("green.S08"));
        Post(dlg.GetSafeHwnd(), [&] { PressKey(Control(dlg, IDC_FILE_LIST), Qt::Key_Escape); });
        PressKey(Control(dlg, IDC_FILE_LIST), Qt::Key_F5);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kStopped});
        QVERIFY(!Exists(pictures.Output("green.S08")));
        PressKey(Control(dlg, IDC_FILE_LIST), Qt::Key_Escape);
        QVERIFY(dlg.ContinueModal());
        const std::pair<int, const char*> keys[] = {{IDC_CONVERT, "F5"},   {IDC_CONVERT, "Ctrl+Enter"},
                                                    {IDC_STOP, "Esc"},     {IDC_OPEN, "Ctrl+O"},
                                                    {IDC_CLEAR, "Delete"}, {IDC_ABOUT, "F1"}};
        for (const auto& [id, key] : keys) QVERIFY2(Control(dlg, id)->toolTip().contains(key), key);
    }

    // Tab goes from the files through the mode and the options to the run;
    // "終了" comes last.
    void tabOrder() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        std::vector<int> order;
        QWidget* start = Control(dlg, IDC_FILE_LIST);
        for (QWidget* at = start; order.size() < 100;) {
            if (ControlIdOf(at) != IDC_STATIC) order.push_back(ControlIdOf(at));
            at = at->nextInFocusChain();
            if (at == start) break;
        }
        const auto place = [&](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
        QVERIFY(place(IDC_OPEN) < place(IDC_SCREEN5));
        QVERIFY(place(IDC_SCREEN12) < place(IDC_MID_COLOR_ON));
        QVERIFY(place(IDC_DITHER) < place(IDC_CONVERT));
        QVERIFY(place(IDC_CONVERT) < place(IDC_EXIT));
        QVERIFY(place(IDC_ABOUT) < place(IDC_EXIT));
        QVERIFY(place(IDC_EXIT) < static_cast<long>(order.size()));
    }
};

PIXMILL_WINDOW_TEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
