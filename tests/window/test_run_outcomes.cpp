// What a run leaves the user to read: each list entry's state (waiting,
// converted, failed with its reason as a tip, skipped), the closing box's
// counts and outputs' folder, "Keep going" past failures, and the test
// bitmaps of an earlier run left out when their folder is added again.
#include <filesystem>

#include "WindowTest.h"
#include "core/Messages.h"

using namespace wintest;

namespace {

std::vector<FileState> States(const CPixmillDlg& dlg) {
    std::vector<FileState> states;
    for (const FileOutcome& outcome : dlg.Outcomes()) states.push_back(outcome.state);
    return states;
}

QListWidgetItem* Item(CPixmillDlg& dlg, int index) {
    return qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST))->item(index);
}

}  // namespace

Q_DECLARE_METATYPE(FileState)

class RunOutcomesTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // A broken file in the middle of the list: by default the run ends at it
    // and the file after it is skipped; with "Keep going" the rest is
    // converted. Each entry says how it ended, the failure's tip its reason,
    // and the closing box counts and names the folder the outputs went to.
    void brokenFileInTheMiddle_data() {
        QTest::addColumn<bool>("keepGoing");
        QTest::newRow("first failure ends the run") << false;
        QTest::newRow("keep going") << true;
    }

    void brokenFileInTheMiddle() {
        QFETCH(bool, keepGoing);
        Pictures pictures;
        const std::string broken = pictures.Output("broken.png");
        testbmp::WriteFile(broken, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {pictures.red, broken, pictures.green, pictures.blue});
        QCOMPARE(States(dlg), std::vector<FileState>(4, FileState::Waiting));
        QCOMPARE(Item(dlg, 2)->toolTip(), QString::fromStdString(pictures.green + "\nwaiting"));
        if (keepGoing) Click(dlg, IDC_KEEP_GOING);
        Click(dlg, IDC_CONVERT);

        const std::string reason = msg::Fill(msg::kNotAPicture, broken);
        const FileState after = keepGoing ? FileState::Converted : FileState::Skipped;
        QCOMPARE(States(dlg), (std::vector<FileState>{FileState::Converted, FileState::Failed, after, after}));
        QCOMPARE(dlg.Outcomes()[1].reason, reason);
        // The list shows each state as a mark; the tip holds the path and the reason.
        for (int i = 0; i < 4; ++i) QVERIFY(!Item(dlg, i)->icon().isNull());
        QCOMPARE(Item(dlg, 1)->toolTip(), QString::fromStdString(broken + "\n" + msg::Fill("failed: %1", reason)));
        QVERIFY(Item(dlg, 0)->icon().pixmap(8).toImage() != Item(dlg, 1)->icon().pixmap(8).toImage());

        QVERIFY(Exists(pictures.Output("red.S08")));
        QVERIFY(!Exists(pictures.Output("broken.S08")));
        QCOMPARE(Exists(pictures.Output("green.S08")), keepGoing);
        QCOMPARE(Exists(pictures.Output("blue.S08")), keepGoing);

        const std::string counts = keepGoing ? msg::Fill("%1 converted, %2 failed, %3 skipped", "3", "1", "0")
                                             : msg::Fill("%1 converted, %2 failed, %3 skipped", "1", "1", "2");
        const std::string first = keepGoing ? msg::Fill(msg::kFinishedWithFailures, "1", "4") : reason;
        const std::string folder = std::filesystem::path(pictures.red).parent_path().string();
        QCOMPARE(BoxTexts(),
                 std::vector<std::string>{first + "\n" + counts + "\n" + msg::Fill("Outputs in %1", folder)});
        // Only a run that ended on the failure names that file in its title.
        QCOMPARE(Boxes()[0].caption, keepGoing ? std::string("pixmill") : std::string("broken.png - pixmill"));

        // The next run starts every entry waiting again.
        Boxes().clear();
        Click(dlg, IDC_CLEAR);
        QVERIFY(dlg.Outcomes().empty());
    }

    // Files in two folders: the closing box says the outputs went beside each.
    void outputsInSeveralFolders() {
        Pictures one;
        Pictures two;
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        DropPaths(dlg, {one.red, two.blue});
        Click(dlg, IDC_CONVERT);
        QCOMPARE(BoxTexts(), std::vector<std::string>{std::string(msg::kFinished) + "\n" +
                                                      msg::Fill("%1 converted, %2 failed, %3 skipped", "2", "0", "0") +
                                                      "\nOutputs beside each source file"});
    }

    // A folder added again after a run with "BMP出力" brings its pictures
    // back, not the TEST_ bitmaps the run wrote there; one named on its own
    // is still taken.
    void addedFolderLeavesOutTestBitmaps() {
        Pictures pictures;
        CPixmillDlg dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        Click(dlg, IDC_SCREEN8);
        Click(dlg, IDC_BMP_OUT_YES);
        DropPaths(dlg, {pictures.dir.path().string()});
        Click(dlg, IDC_CONVERT);
        QVERIFY(Exists(pictures.Output("TEST_red.bmp")));
        Click(dlg, IDC_CLEAR);
        DropPaths(dlg, {pictures.dir.path().string()});
        QCOMPARE(ListItems(dlg), (std::vector<std::string>{pictures.blue, pictures.green, pictures.red}));
        DropPaths(dlg, {pictures.Output("TEST_red.bmp")});
        QCOMPARE(ListItems(dlg).back(), pictures.Output("TEST_red.bmp"));
    }
};

PIXMILL_WINDOW_TEST_MAIN(RunOutcomesTest)
#include "test_run_outcomes.moc"
