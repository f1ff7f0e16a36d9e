// Dropping files: each drop added to the list, the preview of its first file,
// the 100,000-file limit, and the drop handle's answers.
#include "WindowTest.h"
#include "core/Messages.h"
#include "support/PictureFiles.h"

using namespace wintest;

class DialogDropTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // A later drop adds its files after the ones listed, in drop order.
    void laterDropAddsToTheList() {
        testbmp::ScratchDir dir;
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        std::vector<std::string> twenty;
        for (int i = 0; i < 20; ++i) twenty.push_back((dir / ("old" + std::to_string(i) + ".bmp")).string());
        DropPaths(dlg, twenty);
        QCOMPARE(static_cast<int>(dlg.Files().size()), 20);
        const std::vector<std::string> three = {(dir / "写真 1.bmp").string(), (dir / "b.BMP").string(),
                                                (dir / "a.bmp").string()};
        DropPaths(dlg, three);
        std::vector<std::string> all = twenty;
        all.insert(all.end(), three.begin(), three.end());
        QCOMPARE(dlg.Files(), all);
        QCOMPARE(ListItems(dlg), all);
        QVERIFY(Boxes().empty());
    }

    // The first file is converted at once; one that cannot be shows its
    // reason over black, without a box.
    void firstFileIsPreviewed() {
        testbmp::ScratchDir dir;
        const std::string red = FlatPicture(dir, "red.bmp", {255, 0, 0});
        const std::string notes = (dir / "notes.txt").string();
        testbmp::WriteFile(notes, {'h', 'i'});
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {red, notes});
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
        DropPaths(dlg, {notes, red});
        QVERIFY(ShowsRefusal(dlg));
        QCOMPARE(static_cast<int>(dlg.Files().size()), 2);
        QVERIFY(Boxes().empty());
    }

    // A dropped folder gives its PNG, JPEG, GIF and bitmap files, not its
    // other files; each previews at once, scaled to the mode, and the source
    // picture shown is the one the conversion took.
    void picturesOfEveryFormatFromAFolder() {
        testbmp::ScratchDir dir;
        const std::filesystem::path folder = dir / "shots";
        std::filesystem::create_directory(folder);
        // Larger than SCREEN 8 takes, in the screen's shape: scaled to fill it,
        // 256 x 212, no border around it.
        const testpic::Image red(585, 424, [](int, int) { return testpic::Rgba{255, 0, 0}; });
        testbmp::WriteFile(folder / "a.png", testpic::WritePng(red, testpic::PngKind{}));
        testbmp::WriteFile(folder / "b.jpg", testpic::WriteJpeg(red, testpic::JpegKind{}));
        testbmp::WriteFile(folder / "c.gif", testpic::WriteGif(red, testpic::GifKind{}));
        testbmp::WriteFile(folder / "d.bmp", testpic::WriteBmp(red, testpic::BmpKind{}));
        testbmp::WriteFile(folder / "notes.txt", {'h', 'i'});
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {folder.string()});
        std::vector<std::string> pictures;
        for (const char* name : {"a.png", "b.jpg", "c.gif", "d.bmp"}) pictures.push_back((folder / name).string());
        QCOMPARE(dlg.Files(), pictures);
        for (const std::string& picture : pictures) {
            DropPaths(dlg, {picture});
            QVERIFY2(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)), picture.c_str());
            // The source as decoded: the JPEG's red within its loss.
            Click(dlg, IDC_SHOW_SOURCE);
            const QImage source = ShownPreview(dlg);
            QVERIFY2(AllPixels(source, source.pixel(0, 0)) && qRed(source.pixel(0, 0)) > 245 &&
                         qGreen(source.pixel(0, 0)) < 10 && qBlue(source.pixel(0, 0)) < 10,
                     picture.c_str());
            Click(dlg, IDC_SHOW_SOURCE);
        }
        QCOMPARE(dlg.Files(), pictures);
        QVERIFY(Boxes().empty());
    }

    // An option click converts the previewed picture again as the file is
    // now: written anew, made unreadable to the input options, or gone.
    void optionClicksFollowTheFileOnDisk() {
        testbmp::ScratchDir dir;
        const auto path = dir / "shot.png";
        auto flat = [](int w, testpic::Rgba colour) {
            return testpic::WritePng(testpic::Image(w, 424, [colour](int, int) { return colour; }), testpic::PngKind{});
        };
        // Both widths fill the screen when contained: no border in the preview.
        testbmp::WriteFile(path, flat(585, {255, 0, 0}));
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {path.string()});
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
        Click(dlg, IDC_MID_COLOR_ON);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
        testbmp::WriteFile(path, flat(586, {0, 0, 255}));
        Click(dlg, IDC_MID_COLOR_OFF);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 255)));
        Click(dlg, IDC_SHOW_SOURCE);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 255)));
        Click(dlg, IDC_SHOW_SOURCE);
        // The classic input stage takes bitmaps only.
        Click(dlg, IDC_CLASSIC_INPUT);
        QVERIFY(ShowsRefusal(dlg));
        Click(dlg, IDC_CLASSIC_INPUT);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(0, 0, 255)));
        std::filesystem::remove(path);
        Click(dlg, IDC_MID_COLOR_ON);
        QVERIFY(ShowsRefusal(dlg));
        QVERIFY(Boxes().empty());
    }

    // 100,000 files or more are refused with one message: the list ends empty
    // while entry 0 keeps the last accepted drop's first path, which the next
    // option change previews again.
    void tooManyFilesEmptyTheListButKeepEntry0() {
        testbmp::ScratchDir dir;
        const std::string red = FlatPicture(dir, "red.bmp", {255, 0, 0});
        const std::string blue = FlatPicture(dir, "blue.bmp", {0, 0, 255});
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {red, blue});
        for (UINT count : {100000u, 100001u}) {
            Boxes().clear();
            MarkPreview(dlg);
            CountedDrop drop(count);
            DropHandle(dlg, drop);
            QCOMPARE(Boxes().size(), size_t(1));
            QCOMPARE(Boxes()[0].text, std::string(msg::kTooManyFiles));
            QCOMPARE(Boxes()[0].caption, std::string("pixmill"));
            QCOMPARE(Boxes()[0].type, MB_OK);
            QVERIFY(Boxes()[0].owner == dlg.GetSafeHwnd());
            QVERIFY(ListItems(dlg).empty());
            QCOMPARE(static_cast<int>(dlg.Files().size()), 0);
            QCOMPARE(dlg.PreviewSource(), red);
            QVERIFY(PreviewMarked(dlg));
        }
        Boxes().clear();
        Click(dlg, IDC_MID_COLOR_ON);
        QVERIFY(AllPixels(ShownPreview(dlg), qRgb(255, 0, 0)));
        QVERIFY(Boxes().empty());
    }

    void largestDropIsAccepted() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        CountedDrop drop(99999);
        DropHandle(dlg, drop);
        QCOMPARE(static_cast<int>(dlg.Files().size()), 99999);
        QCOMPARE(static_cast<int>(ListItems(dlg).size()), 99999);
        QCOMPARE(dlg.Files()[99998], std::string("/nowhere/picture99998.bmp"));
        QVERIFY(Boxes().empty());
    }

    // Only files of the local file system make a drop.
    void dropWithoutLocalFilesIsNoDrop() {
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        DropPaths(dlg, {"/tmp/kept.bmp"});
        QMimeData remote;
        remote.setUrls({QUrl("https://example.invalid/picture.bmp")});
        HWND window = dlg.GetSafeHwnd();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        QCOMPARE(ListItems(dlg), std::vector<std::string>{"/tmp/kept.bmp"});
        QCOMPARE(static_cast<int>(dlg.Files().size()), 1);
    }

    void dragQueryFile() {
        CDropFileList drop({"/a/写真.bmp", "/b.bmp"});
        QCOMPARE(DragQueryFileA(&drop, 0xFFFFFFFFu, nullptr, 0), 2u);
        const UINT length = DragQueryFileA(&drop, 0, nullptr, 0);
        QCOMPARE(length, static_cast<UINT>(std::string("/a/写真.bmp").size()));
        std::string whole(length + 1, 'x');
        QCOMPARE(DragQueryFileA(&drop, 0, whole.data(), length + 1), length);
        QCOMPARE(std::string(whole.c_str()), std::string("/a/写真.bmp"));
        char shortBuffer[4] = {'x', 'x', 'x', 'x'};
        QCOMPARE(DragQueryFileA(&drop, 1, shortBuffer, 4), 3u);
        QCOMPARE(std::string(shortBuffer), std::string("/b."));
        QCOMPARE(DragQueryFileA(&drop, 1, shortBuffer, 0), 0u);
        QCOMPARE(DragQueryFileA(&drop, 2, nullptr, 0), 0u);
        QCOMPARE(DragQueryFileA(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogDropTest)
#include "test_dialog_drop.moc"
