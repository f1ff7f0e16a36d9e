// A run in the window as the user follows it: the count and bar, the file in
// hand selected, "変換" waiting and "停止" stopping without closing; a failure
// named in the closing box's title; the palette beside the preview equal to
// the one written to the file; the source picture on request; the classic
// input stage on request; and the files the same bytes as the command line
// writes.
#include <QProgressBar>
#include <filesystem>

#include "WindowTest.h"
#include "core/Messages.h"
#include "core/ScreenMode.h"
#include "support/CliRun.h"
#include "support/PictureFiles.h"

using namespace wintest;

namespace {

void Open(CPixmillDlg& dlg, int modeButton, const std::vector<std::string>& files) {
    QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
    Click(dlg, modeButton);
    DropPaths(dlg, files);
}

QString Text(CWnd& dlg, int id) {
    CString text;
    dlg.GetDlgItem(id)->GetWindowText(text);
    return QString::fromStdString(text.Str());
}

}  // namespace

class DialogRunTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // As each file is done: its count, the bar, the file selected, "変換"
    // greyed and "停止" usable; afterwards the other way round.
    void progressCounts() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {pictures.red, pictures.green, pictures.blue});
        struct Seen {
            QString count;
            int bar;
            int selected;
            bool convert;
            bool stop;
            bool operator==(const Seen&) const = default;
        };
        std::vector<Seen> seen;
        auto* bar = qobject_cast<QProgressBar*>(Control(dlg, IDC_PROGRESS));
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            seen.push_back({Text(dlg, IDC_PROGRESS_TEXT), value,
                            qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST))->currentRow(),
                            Control(dlg, IDC_CONVERT)->isEnabled(), Control(dlg, IDC_STOP)->isEnabled()});
        });
        QVERIFY(!Control(dlg, IDC_STOP)->isEnabled());
        Click(dlg, IDC_CONVERT);
        QCOMPARE(seen, (std::vector<Seen>{
                           {"1 / 3", 1, 0, false, true}, {"2 / 3", 2, 1, false, true}, {"3 / 3", 3, 2, false, true}}));
        QCOMPARE(bar->maximum(), 3);
        QVERIFY(Control(dlg, IDC_CONVERT)->isEnabled());
        QVERIFY(!Control(dlg, IDC_STOP)->isEnabled());
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
    }

    // During a run every control that would change it is greyed: a click on
    // another mode, option or the file buttons changes nothing, and every file
    // is written as the run began. The view controls stay; afterwards the
    // controls are as the mode wants them again.
    void controlsThatChangeTheRunWaitForIt() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {pictures.red, pictures.green, pictures.blue});
        const int locked[] = {IDC_SCREEN5,       IDC_SCREEN12, IDC_BMP_OUT_YES, IDC_DITHER,       IDC_CLASSIC_INPUT,
                              IDC_KEEP_GOING,    IDC_OPEN,     IDC_CLEAR,       IDC_TILE_ON,      IDC_COLOR_COUNT,
                              IDC_SCREEN2,       IDC_SCREEN3,  IDC_SCREEN4,     IDC_MSX1_PALETTE, IDC_FIT,
                              IDC_FILTER,        IDC_ALIGN,    IDC_BACKGROUND,  IDC_OUT_BESIDE,   IDC_OUT_FOLDER,
                              IDC_CHOOSE_FOLDER, IDC_NAMES,    IDC_FORMAT,      IDC_SAVE_AS,      IDC_TILE_SHARING,
                              IDC_BEST};
        const int usable[] = {IDC_ZOOM, IDC_SHOW_SOURCE, IDC_TV_SHAPE, IDC_STOP, IDC_EXIT};
        std::vector<int> enabledDuringRun;
        std::vector<int> disabledDuringRun;
        Post(dlg.GetSafeHwnd(), [&] {
            for (int id : locked) {
                if (Control(dlg, id)->isEnabled()) enabledDuringRun.push_back(id);
            }
            for (int id : usable) {
                if (!Control(dlg, id)->isEnabled()) disabledDuringRun.push_back(id);
            }
            Click(dlg, IDC_SCREEN5);
            Click(dlg, IDC_BMP_OUT_YES);
            Click(dlg, IDC_CLEAR);
        });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(enabledDuringRun, std::vector<int>{});
        QCOMPARE(disabledDuringRun, std::vector<int>{});
        QCOMPARE(dlg.Options().mode, ScreenMode::Screen8);
        QCOMPARE(dlg.Files().size(), size_t{3});
        for (const char* name : {"red", "green", "blue"}) {
            QVERIFY(Exists(pictures.Output(std::string(name) + ".S08")));
            QVERIFY(!Exists(pictures.Output(std::string(name) + ".S05")));
            QVERIFY(!Exists(pictures.Output(std::string("TEST_") + name + ".bmp")));
        }
        // SCREEN 8 has no palette options: those stay greyed, the rest come back.
        QVERIFY(Control(dlg, IDC_SCREEN5)->isEnabled());
        QVERIFY(Control(dlg, IDC_CLEAR)->isEnabled());
        QVERIFY(!Control(dlg, IDC_TILE_ON)->isEnabled());
    }

    // A file that cannot be converted shows why over the black preview, the
    // reason the run would give, and the palette goes; a good file then
    // shows its picture with no words over it.
    void unconvertibleFileSaysWhyInThePreview_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("classic");
        const std::vector<uint8_t> written = testpic::WritePng(testpic::Smooth(64, 32), testpic::PngKind{});
        const QByteArray png(reinterpret_cast<const char*>(written.data()), static_cast<qsizetype>(written.size()));
        QTest::newRow("text named .png") << QByteArray("just some text\n") << "notes.png" << false;
        QTest::newRow("cut-off PNG") << png.left(png.size() / 2) << "cut.png" << false;
        QTest::newRow("JPEG under the classic input") << QByteArray("\xFF\xD8\xFF\xE0") << "photo.jpg" << true;
    }

    void unconvertibleFileSaysWhyInThePreview() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, classic);
        testbmp::ScratchDir dir;
        const std::string bad = (dir / name.toStdString()).string();
        testbmp::WriteFile(bad, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        const std::string good = FlatPicture(dir, "good.bmp", {0, 0, 0});
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN5);
        if (classic) Click(dlg, IDC_CLASSIC_INPUT);
        DropPaths(dlg, {bad, good});
        ConvertOptions options = dlg.Options();
        const std::string reason = LoadFilePicture(bad, options).message;
        QVERIFY(!reason.empty());
        QCOMPARE(dlg.PreviewMessage(), reason);
        QVERIFY(ShowsRefusal(dlg));
        QVERIFY(!Control(dlg, IDC_PALETTE)->isVisible());
        // The run says the same of it.
        Click(dlg, IDC_CONVERT);
        QCOMPARE(BoxTexts().size(), size_t{1});
        QVERIFY(BoxTexts()[0].starts_with(reason));
        QCOMPARE(dlg.PreviewMessage(), reason);
        if (classic) Click(dlg, IDC_CLASSIC_INPUT);
        qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST))->setCurrentRow(1);
        QVERIFY(dlg.PreviewMessage().empty());
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 0)));
    }

    // "停止" ends the run after the file in hand with "停止しました"; the
    // window stays open and can run again.
    void stopButtonStopsWithoutClosing() {
        Pictures pictures;
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {pictures.red, pictures.green, pictures.blue});
        Post(dlg.GetSafeHwnd(), [&] { Click(dlg, IDC_STOP); });
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kStopped});
        QVERIFY(dlg.ContinueModal());
        QVERIFY(dlg.IsWindowVisible());
        QCOMPARE(dlg.m_nModalResult, -1);
        QVERIFY(Exists(pictures.Output("red.S08")));
        QVERIFY(!Exists(pictures.Output("green.S08")));
        QVERIFY(!dlg.StopRequested());
        QVERIFY(Control(dlg, IDC_CONVERT)->isEnabled());
        Boxes().clear();
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        QVERIFY(Exists(pictures.Output("blue.S08")));
    }

    // The closing box of a run that failed names the file in its title, and
    // the file stays selected; its text is the reason as before.
    void failureNamesTheFile() {
        Pictures pictures;
        const std::string broken = pictures.Output("broken.bmp");
        testbmp::WriteFile(broken, {'h', 'i'});
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {pictures.red, broken, pictures.blue});
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::Fill(msg::kNotAPicture, broken)});
        QCOMPARE(Boxes()[0].caption, std::string("broken.bmp - pixmill"));
        QCOMPARE(qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST))->currentRow(), 1);
    }

    // The swatches beside the preview show the palette the screen file holds,
    // slot for slot: 16 for SCREEN 5, 4 for SCREEN 6; none for SCREEN 8.
    void swatchesEqualThePaletteWrittenToTheFile_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QString>("file");
        QTest::newRow("SCREEN 5") << IDC_SCREEN5 << 16 << "photo.S05";
        QTest::newRow("SCREEN 6") << IDC_SCREEN6 << 4 << "photo.S60";
    }

    void swatchesEqualThePaletteWrittenToTheFile() {
        QFETCH(int, button);
        QFETCH(int, slotCount);
        QFETCH(QString, file);
        testbmp::ScratchDir dir;
        const std::string photo = (dir / "photo.bmp").string();
        testbmp::WriteFile(photo, testbmp::PhotoLikeBmp(256, 212, 7));
        CPixmillDlg dlg;
        Open(dlg, button, {photo});
        Click(dlg, IDC_MID_COLOR_ON);
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        const std::vector<uint8_t> bytes = testbmp::ReadFile(dir / file.toStdString());
        const ModeFacts& facts = Facts(dlg.Options().mode);
        QWidget* strip = Control(dlg, IDC_PALETTE);
        QVERIFY(strip->isVisible());
        const QImage shown = dlg.GetSafeHwnd()->grab().toImage().copy(strip->geometry());
        for (int slot = 0; slot < slotCount; ++slot) {
            // The palette register bytes: red * 16 + blue, then green.
            const size_t at = 7 + static_cast<size_t>(facts.paletteAddress) + 2 * static_cast<size_t>(slot);
            const QRgb written =
                qRgb((bytes[at] >> 4 & 7) * 255 / 7, (bytes[at + 1] & 7) * 255 / 7, (bytes[at] & 7) * 255 / 7);
            const QRgb swatch = shown.pixel(shown.width() * slot / slotCount + 1, 1);
            QVERIFY2((swatch & 0xFFFFFF) == (written & 0xFFFFFF), std::to_string(slot).c_str());
        }
        Click(dlg, IDC_SCREEN8);
        QVERIFY(!strip->isVisible());
    }

    // "元の画像" shows the picture as it was read, in place of the result.
    void sourcePictureOnRequest() {
        testbmp::ScratchDir dir;
        const std::string grey = FlatPicture(dir, "grey.bmp", {100, 100, 100});
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {grey});
        QVERIFY(!AllPixels(ShownPreview(dlg), qRgb(100, 100, 100)));
        Click(dlg, IDC_SHOW_SOURCE);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(100, 100, 100)));
        Click(dlg, IDC_SHOW_SOURCE);
        QVERIFY(!AllPixels(ShownPreview(dlg), qRgb(100, 100, 100)));
    }

    // "Classic input" keeps the classic input stage: a picture 254 wide is
    // refused for its width, where by default it is padded to 256 and converted.
    void classicInputRefusesWhatItRefuses() {
        testbmp::ScratchDir dir;
        const std::string narrow = (dir / "narrow.bmp").string();
        testbmp::WriteFile(narrow, testbmp::FlatBmp(254, 212, {200, 40, 40}));
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN8, {narrow});
        QVERIFY(!Button(dlg, IDC_CLASSIC_INPUT)->isChecked());
        Click(dlg, IDC_BMP_OUT_YES);
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        const int columns = Facts(ScreenMode::Screen8).previewColumns;  // the test bitmap's pixels a dot
        QCOMPARE(testbmp::GetLe32(testbmp::ReadFile(dir / "TEST_narrow.bmp"), 18), 256u * columns);
        std::filesystem::remove(dir / "narrow.S08");
        std::filesystem::remove(dir / "TEST_narrow.bmp");

        Boxes().clear();
        Click(dlg, IDC_CLASSIC_INPUT);
        QVERIFY(dlg.Options().input.classic);
        QVERIFY(ShowsRefusal(dlg));  // the preview too is refused, and says why
        QCOMPARE(dlg.PreviewMessage(), std::string(msg::kWidthNotMultipleOf4));
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kWidthNotMultipleOf4});
        QCOMPARE(Boxes()[0].caption, std::string("narrow.bmp - pixmill"));
        QVERIFY(!Exists((dir / "narrow.S08").string()));
        QVERIFY(!Exists((dir / "TEST_narrow.bmp").string()));
    }

    // The window's run writes what the command line writes with the same
    // options, byte for byte.
    void batchWritesWhatTheCommandLineWrites() {
        testbmp::ScratchDir window;
        testbmp::ScratchDir cli;
        std::vector<std::string> sources;
        for (unsigned seed : {3u, 4u}) {
            const std::string name = "photo" + std::to_string(seed) + ".bmp";
            testbmp::WriteFile(window / name, testbmp::PhotoLikeBmp(512, 212, seed));
            testbmp::WriteFile(cli / name, testbmp::PhotoLikeBmp(512, 212, seed));
            sources.push_back((window / name).string());
        }
        CPixmillDlg dlg;
        Open(dlg, IDC_SCREEN7, sources);
        for (int id : {IDC_MID_COLOR_ON, IDC_TILE_ON, IDC_METHOD_C, IDC_BMP_OUT_YES, IDC_INTERLACE_OFF}) Click(dlg, id);
        Combo(dlg)->setCurrentIndex(7);
        emit Combo(dlg)->activated(7);  // 9 colours
        Click(dlg, IDC_CONVERT);
        QCOMPARE(RunEnds(), std::vector<std::string>{msg::kFinished});
        const CliRun run = RunCli("-s 7 -c 9 -m C --mid-color --tile --no-interlace --test-bmp " +
                                      Quote((cli / "photo3.bmp").string()) + " " + Quote((cli / "photo4.bmp").string()),
                                  cli);
        QCOMPARE(run.status, 0);
        int compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(window.path())) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".bmp") && !name.starts_with("TEST_")) continue;
            QVERIFY2(testbmp::ReadFile(entry.path()) == testbmp::ReadFile(cli / name), name.c_str());
            ++compared;
        }
        QCOMPARE(compared, 4);  // two .S70 and two test bitmaps
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogRunTest)
#include "test_dialog_run.moc"
