// The window's choices beyond the palette options: the MSX1 modes and their
// palette, the picture's fit, filter, place and background, where the outputs
// go with their names and format, "Save as...", the TV shape view and the key
// that shows the source while held. Each is checked against what the
// command line makes of the matching flag.
#include <QKeyEvent>
#include <fstream>
#include <iterator>

#include "WindowTest.h"
#include "batch/BatchRun.h"
#include "cli/CommandLine.h"
#include "core/Choices.h"
#include "platform/window/FileDialog.h"
#include "screenfile/OutputFormats.h"
#include "support/CliRun.h"
#include "support/TestBitmaps.h"

using namespace wintest;

namespace {

// What the next file or folder dialog answers.
std::string g_answer;
std::vector<std::string> Answer(HWND, const std::string&, bool) {
    return g_answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{g_answer};
}

QComboBox* List(CWnd& dlg, int id) { return qobject_cast<QComboBox*>(Control(dlg, id)); }

// What Qt does when the user picks an item of a drop-down list.
void Choose(CWnd& dlg, int id, int index) {
    List(dlg, id)->setCurrentIndex(index);
    emit List(dlg, id)->activated(index);
}

// Picks a value's item: the lists are made from the choice tables.
template <typename T>
void ChooseValue(CWnd& dlg, int id, const ChoiceSet<T>& set, T value) {
    Choose(dlg, id, static_cast<int>(&ChoiceOf(set, value) - set.choices.data()));
}

void ChooseFormat(CWnd& dlg, DataFormat format) {
    const auto formats = OutputFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        if (formats[i].format == format) Choose(dlg, IDC_FORMAT, static_cast<int>(i));
    }
}

// Types into an editable list's box, then moves the focus on, which ends the edit.
void Type(CWnd& dlg, int id, const QString& text) {
    QLineEdit* edit = List(dlg, id)->lineEdit();
    QApplication::setActiveWindow(dlg.GetSafeHwnd());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    Control(dlg, IDC_CONVERT)->setFocus();
}

std::string Tip(CWnd& dlg, int id) { return Control(dlg, id)->toolTip().toStdString(); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture with detail in every block: colour ramps across and down.
std::string RampPicture(const testbmp::ScratchDir& dir, const std::string& name, int width, int height) {
    const auto path = dir / name;
    testbmp::WriteFile(path, testbmp::MakeBmp(width, height, [&](int x, int y) {
                           return testbmp::Rgb{static_cast<uint8_t>(x * 255 / width),
                                               static_cast<uint8_t>(y * 255 / height),
                                               static_cast<uint8_t>((x + y) * 127 / (width + height) + 64)};
                       }));
    return path.string();
}

// The preview image as the codec draws a conversion of path.
std::vector<uint8_t> CodecPreview(const std::string& path, const ConvertOptions& options) {
    const Engine engine;
    const FileConversion converted = ConvertFile(path, options, engine);
    std::vector<uint8_t> image;
    if (converted.conversion) PlaceConversion(*converted.conversion, image);
    return image;
}

}  // namespace

class WindowChoicesTest : public QObject {
    Q_OBJECT

   private slots:
    void init() {
        ResetProgram();
        g_answer.clear();
    }

    // Each control, used from the command line's start values, leaves the
    // options and outputs that its flag gives the command line.
    void controlsMatchTheirFlags() {
        testbmp::ScratchDir dir;
        const std::string folder = (dir / "out").string();
        struct Row {
            const char* flags;
            std::function<void(CPixmillDlg&)> use;
        };
        const Row rows[] = {
            {"-s 2", [](CPixmillDlg& d) { Click(d, IDC_SCREEN2); }},
            {"-s 3", [](CPixmillDlg& d) { Click(d, IDC_SCREEN3); }},
            {"-s 4", [](CPixmillDlg& d) { Click(d, IDC_SCREEN4); }},
            {"-s 2 --msx1-palette tms9918",
             [](CPixmillDlg& d) {
                 Click(d, IDC_SCREEN2);
                 ChooseValue(d, IDC_MSX1_PALETTE, kMsx1PaletteChoices, Msx1Palette::Tms9918);
             }},
            {"-s 4 --tiles unique",
             [](CPixmillDlg& d) {
                 Click(d, IDC_SCREEN4);
                 ChooseValue(d, IDC_TILE_SHARING, kTileChoices, TileSharing::Unique);
             }},
            {"--fit cover", [](CPixmillDlg& d) { ChooseValue(d, IDC_FIT, kFitChoices, FitMode::Cover); }},
            {"--fit none", [](CPixmillDlg& d) { ChooseValue(d, IDC_FIT, kFitChoices, FitMode::None); }},
            {"--filter nearest",
             [](CPixmillDlg& d) { ChooseValue(d, IDC_FILTER, kFilterChoices, ScaleFilter::Nearest); }},
            {"--align top-left", [](CPixmillDlg& d) { ChooseValue(d, IDC_ALIGN, kAlignChoices, Align::TopLeft); }},
            {"--background ff8000", [](CPixmillDlg& d) { Type(d, IDC_BACKGROUND, "ff8000"); }},
            {"--background FFFFFF", [](CPixmillDlg& d) { Choose(d, IDC_BACKGROUND, 1); }},
            {"--names msx", [](CPixmillDlg& d) { ChooseValue(d, IDC_NAMES, kNameSetChoices, NameSet::Msx); }},
            {"--format c", [](CPixmillDlg& d) { ChooseFormat(d, DataFormat::C); }},
            {"--format asm", [](CPixmillDlg& d) { ChooseFormat(d, DataFormat::Asm); }},
            {"-d OUT",
             [&folder](CPixmillDlg& d) {
                 g_answer = folder;
                 Click(d, IDC_OUT_FOLDER);
             }},
        };
        const FileDialogHook before = SetFileDialogHook(Answer);
        for (const Row& row : rows) {
            std::string flags = row.flags;
            if (const size_t at = flags.find("OUT"); at != std::string::npos) flags.replace(at, 3, folder);
            std::vector<std::string> args;
            for (size_t start = 0; start < flags.size();) {
                const size_t end = std::min(flags.find(' ', start), flags.size());
                args.push_back(flags.substr(start, end - start));
                start = end + 1;
            }
            const CommandLine start = ParseCommandLine({"picture.png"});
            args.push_back("picture.png");
            const CommandLine expected = ParseCommandLine(args);
            QVERIFY2(expected.action == CommandLine::Action::Convert, row.flags);

            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            dlg.Options() = start.options;
            row.use(dlg);
            QVERIFY2(dlg.Options() == expected.options, row.flags);
            QVERIFY2(dlg.Outputs() == expected.outputs, row.flags);
            g_answer.clear();
        }
        SetFileDialogHook(before);
        QVERIFY(Boxes().empty());
    }

    // A typed background that is no colour is refused in the command line's
    // words, and the box shows the colour in use again.
    void backgroundRefused() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Type(dlg, IDC_BACKGROUND, "#12345");
        QCOMPARE(BoxTexts(), std::vector<std::string>{"background must be a colour RRGGBB in hexadecimal, not #12345"});
        QCOMPARE(List(dlg, IDC_BACKGROUND)->currentText(), QString("000000"));
        QCOMPARE(dlg.Options().input.background, (std::array<uint8_t, 3>{0, 0, 0}));
    }

    // The new choices come back in the next window, shown in their controls;
    // the folder stays chosen even while the outputs go beside the sources.
    void keptAcrossARestart() {
        testbmp::ScratchDir dir;
        const FileDialogHook before = SetFileDialogHook(Answer);
        ConvertOptions chosen;
        OutputSettings outputs;
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            Click(dlg, IDC_SCREEN3);
            ChooseValue(dlg, IDC_MSX1_PALETTE, kMsx1PaletteChoices, Msx1Palette::Toshiba);
            ChooseValue(dlg, IDC_TILE_SHARING, kTileChoices, TileSharing::Unique);
            ChooseValue(dlg, IDC_FIT, kFitChoices, FitMode::Stretch);
            ChooseValue(dlg, IDC_FILTER, kFilterChoices, ScaleFilter::Box);
            ChooseValue(dlg, IDC_ALIGN, kAlignChoices, Align::TopLeft);
            Type(dlg, IDC_BACKGROUND, "#A0b0C0");
            ChooseValue(dlg, IDC_NAMES, kNameSetChoices, NameSet::Msx);
            ChooseFormat(dlg, DataFormat::Raw);
            g_answer = dir.path().string();
            Click(dlg, IDC_CHOOSE_FOLDER);
            Click(dlg, IDC_KEEP_GOING);
            Click(dlg, IDC_TV_SHAPE);
            chosen = dlg.Options();
            outputs = dlg.Outputs();
            dlg.DestroyWindow();
        }
        QCOMPARE(outputs.folder, dir.path().string());
        QCOMPARE(chosen.input.background, (std::array<uint8_t, 3>{0xA0, 0xB0, 0xC0}));
        {
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            // The palette modes' count comes back too; SCREEN 3 takes none.
            ConvertOptions back = dlg.Options();
            back.colors = chosen.colors;
            QVERIFY(back == chosen);
            QVERIFY(dlg.Outputs() == outputs);
            QVERIFY(dlg.TvShape());
            QVERIFY(Button(dlg, IDC_KEEP_GOING)->isChecked());
            QVERIFY(Button(dlg, IDC_SCREEN3)->isChecked());
            QVERIFY(Button(dlg, IDC_OUT_FOLDER)->isChecked());
            QCOMPARE(List(dlg, IDC_BACKGROUND)->currentText(), QString("A0B0C0"));
            QCOMPARE(List(dlg, IDC_FIT)->currentText().toStdString(),
                     std::string(msg::Tr(ChoiceOf(kFitChoices, FitMode::Stretch).caption)));
            // Back beside the sources: the next window keeps the folder to go back to.
            Click(dlg, IDC_OUT_BESIDE);
            QCOMPARE(dlg.Outputs().folder, std::string());
            dlg.DestroyWindow();
        }
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        QVERIFY(Button(dlg, IDC_OUT_BESIDE)->isChecked());
        g_answer.clear();
        Click(dlg, IDC_OUT_FOLDER);
        QCOMPARE(dlg.Outputs().folder, dir.path().string());
        SetFileDialogHook(before);
    }

    // SCREEN 2, 3 and 4 grey the palette controls with a tip saying why and
    // offer the MSX1 palette; the palette modes the other way round.
    void msx1ModesGreyThePaletteControls() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        for (int id : {IDC_SCREEN2, IDC_SCREEN3, IDC_SCREEN4}) {
            Click(dlg, id);
            for (int off : {IDC_COLOR_COUNT, IDC_METHOD_E, IDC_FORCE_WHITE_YES, IDC_INTERLACE_ON}) {
                QVERIFY(!Control(dlg, off)->isEnabled());
                QVERIFY2(
                    Tip(dlg, off).starts_with("Not used in SCREEN " + std::to_string(Facts(dlg.Options().mode).number)),
                    Tip(dlg, off).c_str());
            }
            QVERIFY(Control(dlg, IDC_MSX1_PALETTE)->isEnabled());
            QVERIFY(Control(dlg, IDC_DITHER)->isEnabled());
            // Tiles to share only where a name table places patterns.
            QCOMPARE(Control(dlg, IDC_TILE_SHARING)->isEnabled(), id != IDC_SCREEN3);
        }
        Click(dlg, IDC_SCREEN5);
        QVERIFY(Control(dlg, IDC_COLOR_COUNT)->isEnabled());
        QCOMPARE(Tip(dlg, IDC_COLOR_COUNT), std::string(FindStringResource(IDC_COLOR_COUNT)));
        QVERIFY(!Control(dlg, IDC_MSX1_PALETTE)->isEnabled());
        QVERIFY(Tip(dlg, IDC_MSX1_PALETTE).starts_with("Not used in SCREEN 5"));
    }

    // "Best" sets the mode's best set in the options and their controls, as
    // --best does from the same start (over a method, tiles and dither the
    // user chose before), and previews it; the set stays the user's to change.
    // SCREEN 2 has no set: the button is greyed, saying why.
    void bestSetsTheModesBestSet() {
        testbmp::ScratchDir dir;
        const std::string picture = RampPicture(dir, "ramp.bmp", 64, 48);
        struct Row {
            int button;
            const char* number;
            PaletteMethod method;
        };
        for (const Row& row : {Row{IDC_SCREEN5, "5", PaletteMethod::E}, Row{IDC_SCREEN8, "8", PaletteMethod::A}}) {
            const CommandLine expected = ParseCommandLine({"--best", "-s", row.number, "picture.png"});
            CPixmillDlg dlg;
            QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
            dlg.Options() = ParseCommandLine({"picture.png"}).options;
            DropPaths(dlg, {picture});
            Click(dlg, IDC_SCREEN5);
            Click(dlg, IDC_METHOD_B);
            Click(dlg, IDC_TILE_ON);
            ChooseValue(dlg, IDC_DITHER, kDitherChoices, Dither::Bayer8);
            Click(dlg, row.button);
            QCOMPARE(Tip(dlg, IDC_BEST), std::string(FindStringResource(IDC_BEST)));
            Click(dlg, IDC_BEST);
            QVERIFY2(dlg.Options() == expected.options, row.number);
            QCOMPARE(dlg.Options().method, row.method);
            QCOMPARE(dlg.Options().dither, Dither::Floyd);
            QVERIFY(!dlg.Options().tile);
            QVERIFY(Button(dlg, row.method == PaletteMethod::E ? IDC_METHOD_E : IDC_METHOD_A)->isChecked());
            QVERIFY(!Button(dlg, IDC_METHOD_B)->isChecked());
            QVERIFY(Button(dlg, IDC_TILE_OFF)->isChecked() && !Button(dlg, IDC_TILE_ON)->isChecked());
            QCOMPARE(List(dlg, IDC_DITHER)->currentText().toStdString(), std::string("Floyd-Steinberg"));
            QVERIFY(dlg.PreviewImage() == CodecPreview(picture, dlg.Options()));
            ChooseValue(dlg, IDC_DITHER, kDitherChoices, Dither::Sierra);
            QCOMPARE(dlg.Options().dither, Dither::Sierra);
        }
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN2);
        const ConvertOptions before = dlg.Options();
        QVERIFY(!Control(dlg, IDC_BEST)->isEnabled());
        QVERIFY2(Tip(dlg, IDC_BEST).starts_with("Not used in SCREEN 2"), Tip(dlg, IDC_BEST).c_str());
        Click(dlg, IDC_BEST);
        QVERIFY(dlg.Options() == before);
        Click(dlg, IDC_SCREEN6);
        QVERIFY(Control(dlg, IDC_BEST)->isEnabled());
    }

    // The SCREEN 2 button converts the file shown: the preview is the one the
    // codec draws, and "Convert" writes the file the conversion packs.
    void screen2ConvertsAndPreviews() {
        testbmp::ScratchDir dir;
        const std::string picture = RampPicture(dir, "ramp.bmp", 300, 200);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        DropPaths(dlg, {picture});
        QVERIFY(!Control(dlg, IDC_PALETTE)->isHidden());
        Click(dlg, IDC_SCREEN2);
        ChooseValue(dlg, IDC_MSX1_PALETTE, kMsx1PaletteChoices, Msx1Palette::Tms9918);
        // Fixed colours: no palette strip of the picture's own, unless chosen for it.
        QVERIFY(Control(dlg, IDC_PALETTE)->isHidden());
        ChooseValue(dlg, IDC_MSX1_PALETTE, kMsx1PaletteChoices, Msx1Palette::Picture);
        QVERIFY(!Control(dlg, IDC_PALETTE)->isHidden());
        ChooseValue(dlg, IDC_MSX1_PALETTE, kMsx1PaletteChoices, Msx1Palette::Tms9918);
        QCOMPARE(dlg.Options().mode, ScreenMode::Screen2);
        QVERIFY(dlg.PreviewMessage().empty());
        QVERIFY(dlg.PreviewImage() == CodecPreview(picture, dlg.Options()));

        QObject scope;
        Post(&scope, [&] { Click(dlg, IDC_CONVERT); });
        QTRY_VERIFY(Exists((dir / "ramp.SC2").string()));
        QTRY_VERIFY(!dlg.Busy());
        const Engine engine;
        const FileConversion converted = ConvertFile(picture, dlg.Options(), engine);
        QVERIFY(converted.conversion);
        const std::vector<NamedFile> files = BuildOutputs(picture, *converted.conversion, OutputSettings());
        QCOMPARE(files.size(), size_t{1});
        QVERIFY(ReadBytes((dir / "ramp.SC2").string()) == files[0].bytes);
    }

    // "Save as..." writes the file shown under the chosen name, the same
    // bytes the command line writes with -o and the matching flags.
    void saveAsWritesWhatTheCommandLineWrites() {
        testbmp::ScratchDir dir;
        const std::string picture = RampPicture(dir, "ramp.bmp", 640, 400);
        const std::string chosen = (dir / "saved" / "mine.SC5").string();
        std::filesystem::create_directories(dir / "saved");
        std::filesystem::create_directories(dir / "cli");
        const FileDialogHook before = SetFileDialogHook(Answer);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        // With no file shown there is nothing to save.
        QVERIFY(!dlg.GetDlgItem(IDC_SAVE_AS)->IsWindowEnabled());
        DropPaths(dlg, {picture});
        QVERIFY(dlg.GetDlgItem(IDC_SAVE_AS)->IsWindowEnabled());
        Click(dlg, IDC_SCREEN5);
        ChooseValue(dlg, IDC_FIT, kFitChoices, FitMode::Cover);
        ChooseValue(dlg, IDC_FILTER, kFilterChoices, ScaleFilter::Box);
        ChooseValue(dlg, IDC_NAMES, kNameSetChoices, NameSet::Msx);
        g_answer = chosen;
        Click(dlg, IDC_SAVE_AS);
        SetFileDialogHook(before);
        QVERIFY(Exists(chosen));
        QVERIFY(!Exists((dir / "ramp.SC5").string()));
        QCOMPARE(dlg.Outputs().output, std::string());  // the next run names its outputs again
        QCOMPARE(RunEnds(), std::vector<std::string>{"finished"});

        const std::string cliOut = (dir / "cli" / "mine.SC5").string();
        const CliRun run =
            RunCli("-s 5 --fit cover --filter box --names msx -o " + Quote(cliOut) + " " + Quote(picture), dir);
        QCOMPARE(run.status, 0);
        QVERIFY(ReadBytes(chosen) == ReadBytes(cliOut));

        Click(dlg, IDC_CLEAR);
        QVERIFY(!dlg.GetDlgItem(IDC_SAVE_AS)->IsWindowEnabled());
    }

    // "TV shape" widens the preview by the pixels' shape, 8:7, its height kept;
    // turned off, the pixels are square again.
    void tvShapeWidensThePreview() {
        testbmp::ScratchDir dir;
        const std::string picture = RampPicture(dir, "ramp.bmp", 256, 192);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        dlg.GetSafeHwnd()->resize(1800, 1100);
        Choose(dlg, IDC_ZOOM, 2);  // 1x, which leaves room for the wider preview
        for (int mode : {IDC_SCREEN2, IDC_SCREEN7}) {
            DropPaths(dlg, {picture});
            Click(dlg, mode);
            const QRect square = Control(dlg, IDC_PREVIEW)->geometry();
            Click(dlg, IDC_TV_SHAPE);
            const QRect tv = Control(dlg, IDC_PREVIEW)->geometry();
            QCOMPARE(tv.height(), square.height());
            QVERIFY2(std::abs(tv.width() * 7 - square.width() * 8) <= 7,
                     (std::to_string(square.width()) + " -> " + std::to_string(tv.width())).c_str());
            Click(dlg, IDC_TV_SHAPE);
            QCOMPARE(Control(dlg, IDC_PREVIEW)->geometry(), square);
        }
    }

    // Holding the source key shows the source picture, as "Source" does;
    // letting go shows the result again.
    void holdKeyShowsTheSource() {
        testbmp::ScratchDir dir;
        const std::string picture = RampPicture(dir, "ramp.bmp", 256, 212);
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        dlg.GetSafeHwnd()->show();
        DropPaths(dlg, {picture});
        Click(dlg, IDC_SCREEN3);
        const QImage result = ShownPreview(dlg);
        Click(dlg, IDC_SHOW_SOURCE);
        const QImage source = ShownPreview(dlg);
        Click(dlg, IDC_SHOW_SOURCE);
        QVERIFY(source != result);
        QCOMPARE(ShownPreview(dlg), result);

        QWidget* focus = Control(dlg, IDC_FILE_LIST);
        QTest::keyPress(focus, Qt::Key_F2);
        QVERIFY(dlg.PeekingAtSource());
        QCOMPARE(ShownPreview(dlg), source);
        // A held key repeats: the repeated releases let nothing go.
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(focus, &repeat);
        QCOMPARE(ShownPreview(dlg), source);
        QTest::keyRelease(focus, Qt::Key_F2);
        QVERIFY(!dlg.PeekingAtSource());
        QCOMPARE(ShownPreview(dlg), result);
    }
};

PIXMILL_WINDOW_TEST_MAIN(WindowChoicesTest)
#include "test_window_choices.moc"
