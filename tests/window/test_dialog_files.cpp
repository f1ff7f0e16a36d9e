// Files in: "開く..." and Ctrl+O add what the file dialog chose, a dropped
// folder adds the pictures in it, a file is listed once, "クリア" and Delete
// take files out, a click on an entry previews it, and the 100,000 limit
// holds for additions.
#include <QProgressBar>
#include <filesystem>

#include "WindowTest.h"
#include "core/Messages.h"

using namespace wintest;

namespace {

std::vector<std::string> g_offered;
std::string g_openedIn;
std::vector<std::string> OfferFiles(HWND, const std::string& folder, bool) {
    g_openedIn = folder;
    return g_offered;
}

// A SCREEN 8 dialog whose file dialogs answer with g_offered.
struct FilesDialog {
    CPixmillDlg dlg;
    FileDialogHook before = SetFileDialogHook(OfferFiles);
    FilesDialog() {
        dlg.Create(IDD_PIXMILL_DIALOG);
        Click(dlg, IDC_SCREEN8);
    }
    ~FilesDialog() { SetFileDialogHook(before); }
};

QListWidget* List(CWnd& dlg) { return qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST)); }

QString Text(CWnd& dlg, int id) {
    CString text;
    dlg.GetDlgItem(id)->GetWindowText(text);
    return QString::fromStdString(text.Str());
}

}  // namespace

class DialogFilesTest : public QObject {
    Q_OBJECT

   private slots:
    void init() {
        ResetProgram();
        g_offered.clear();
        g_openedIn.clear();
    }

    // "開く..." and Ctrl+O add the chosen files after those listed, and open
    // in the folder of the last files added; drops add too, and preview the
    // first file they bring; a file already listed is not listed again.
    void openAndAdd() {
        testbmp::ScratchDir dir;
        const std::string red = FlatPicture(dir, "red.bmp", {255, 0, 0});
        const std::string green = FlatPicture(dir, "green.bmp", {0, 255, 0});
        const std::string blue = FlatPicture(dir, "blue.bmp", {0, 0, 255});
        FilesDialog f;
        g_offered = {red, green};
        Click(f.dlg, IDC_OPEN);
        QCOMPARE(f.dlg.Files(), (std::vector<std::string>{red, green}));
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(255, 0, 0)));
        DropPaths(f.dlg, {blue, red});
        QCOMPARE(f.dlg.Files(), (std::vector<std::string>{red, green, blue}));
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(0, 0, 255)));
        g_offered = {green};
        QTest::keyClick(Control(f.dlg, IDC_FILE_LIST), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(g_openedIn, dir.path().string());
        QCOMPARE(ListItems(f.dlg), (std::vector<std::string>{red, green, blue}));
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(0, 255, 0)));
        g_offered.clear();
        Click(f.dlg, IDC_OPEN);
        QCOMPARE(f.dlg.Files().size(), size_t(3));
        QVERIFY(Boxes().empty());
    }

    // A dropped folder adds the pictures directly in it, sorted by name.
    void droppedFolderAddsItsPictures() {
        testbmp::ScratchDir dir;
        std::filesystem::create_directory(dir / "shots");
        std::filesystem::create_directory(dir / "shots" / "older");
        const std::string b = FlatPicture(dir, "shots/b.bmp", {0, 0, 255});
        const std::string a = FlatPicture(dir, "shots/a.BMP", {255, 0, 0});
        FlatPicture(dir, "shots/older/c.bmp", {0, 255, 0});
        testbmp::WriteFile(dir / "shots" / "notes.txt", {'x'});
        const std::string single = FlatPicture(dir, "single.bmp", {9, 9, 9});
        FilesDialog f;
        DropPaths(f.dlg, {single, (dir / "shots").string()});
        QCOMPARE(f.dlg.Files(), (std::vector<std::string>{single, a, b}));
        QCOMPARE(ListItems(f.dlg), f.dlg.Files());
        QVERIFY(Boxes().empty());
    }

    // "クリア" empties the list; Delete on the list removes the selected entries.
    void clearAndDelete() {
        FilesDialog f;
        DropPaths(f.dlg, {"/p/a.bmp", "/p/b.bmp", "/p/c.bmp", "/p/d.bmp"});
        QListWidget* list = List(f.dlg);
        list->item(1)->setSelected(true);
        list->item(3)->setSelected(true);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f.dlg.Files(), (std::vector<std::string>{"/p/a.bmp", "/p/c.bmp"}));
        QCOMPARE(ListItems(f.dlg), f.dlg.Files());
        Click(f.dlg, IDC_CLEAR);
        QVERIFY(f.dlg.Files().empty());
        QVERIFY(ListItems(f.dlg).empty());
        DropPaths(f.dlg, {"/p/e.bmp"});
        QCOMPARE(ListItems(f.dlg), std::vector<std::string>{"/p/e.bmp"});
    }

    // Taking the shown file out of the list (Delete, or "クリア") clears the
    // preview, its palette and the last run's counts: an option click then
    // converts nothing. Taking out another file keeps the preview.
    void removingTheShownFileClearsThePreview_data() {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Delete, the shown file") << false << 0 << false;
        QTest::newRow("Delete, another file") << false << 1 << true;
        QTest::newRow("Clear") << true << -1 << false;
    }

    void removingTheShownFileClearsThePreview() {
        QFETCH(bool, clear);
        QFETCH(int, removed);
        QFETCH(bool, kept);
        Pictures pictures;
        FilesDialog f;
        Click(f.dlg, IDC_SCREEN5);
        DropPaths(f.dlg, {pictures.red, pictures.blue});
        Click(f.dlg, IDC_CONVERT);
        QVERIFY(!Text(f.dlg, IDC_PROGRESS_TEXT).isEmpty());
        Click(f.dlg, IDC_SCREEN8);
        QListWidget* list = List(f.dlg);
        list->setCurrentRow(0);  // the user clicks red
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(255, 0, 0)));
        if (clear) {
            Click(f.dlg, IDC_CLEAR);
        } else {
            list->clearSelection();
            list->item(removed)->setSelected(true);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
        }
        QVERIFY(Text(f.dlg, IDC_PROGRESS_TEXT).isEmpty());
        QCOMPARE(qobject_cast<QProgressBar*>(Control(f.dlg, IDC_PROGRESS))->value(), 0);
        QCOMPARE(f.dlg.PreviewSource(), kept ? pictures.red : std::string());
        Click(f.dlg, IDC_SCREEN5);
        QCOMPARE(AllPixels(ShownPreview(f.dlg), qRgb(0, 0, 0)), !kept);
        QCOMPARE(Control(f.dlg, IDC_PALETTE)->isVisible(), kept);
    }

    // Clicking an entry shows that file; option changes then preview it again.
    void clickedEntryIsPreviewed() {
        testbmp::ScratchDir dir;
        const std::string red = FlatPicture(dir, "red.bmp", {255, 0, 0});
        const std::string blue = FlatPicture(dir, "blue.bmp", {0, 0, 255});
        FilesDialog f;
        DropPaths(f.dlg, {red, blue});
        QListWidget* list = List(f.dlg);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(0, 0, 255)));
        Click(f.dlg, IDC_MID_COLOR_ON);
        QVERIFY(AllPixels(ShownPreview(f.dlg), qRgb(0, 0, 255)));
        QCOMPARE(f.dlg.PreviewSource(), blue);
    }

    // An addition that would make the list 100,000 files or more is refused
    // with the message and empties the list, as a drop of that many does.
    void limitHoldsForAdditions() {
        FilesDialog f;
        DropPaths(f.dlg, {"/p/a.bmp", "/p/b.bmp"});
        CountedDrop drop(99998);
        DropHandle(f.dlg, drop);
        QCOMPARE(BoxTexts(), std::vector<std::string>{msg::kTooManyFiles});
        QVERIFY(f.dlg.Files().empty());
        QVERIFY(ListItems(f.dlg).empty());
    }
};

PIXMILL_WINDOW_TEST_MAIN(DialogFilesTest)
#include "test_dialog_files.moc"
