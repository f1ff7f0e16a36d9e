// The window layer's controls beyond buttons: the list box's selection and
// which of its changes notify, the progress bar, the check box, tool tips,
// the file dialog, the Control key and drawing text and colour.
#include "WindowTest.h"

using namespace wintest;

namespace {

// The main dialog's resource on a plain dialog that records its WM_COMMANDs.
class CRecordingDialog : public CDialog {
   public:
    CRecordingDialog() : CDialog(IDD_PIXMILL_DIALOG) {}
    std::vector<std::pair<int, int>> commands;  // (control, notification)
    std::vector<std::pair<WPARAM, bool>> keys;  // (virtual key, Control held)

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) keys.emplace_back(pMsg->wParam, GetKeyState(VK_CONTROL) < 0);
        return CDialog::PreTranslateMessage(pMsg);
    }

   protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (message == WM_COMMAND) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnWndMsg(message, wParam, lParam, pResult);
    }
};

std::vector<std::string> g_offered;
std::string g_openedIn;
bool g_multiple = false;
std::vector<std::string> OfferFiles(HWND, const std::string& folder, bool multiple) {
    g_openedIn = folder;
    g_multiple = multiple;
    return g_offered;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT

   private slots:
    void init() { ResetProgram(); }

    // The user's clicks notify LBN_SELCHANGE; the program's own selecting,
    // adding and removing do not. Several items can be selected.
    void listSelection() {
        CRecordingDialog dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        CListBox list;
        list.SubclassDlgItem(IDC_FILE_LIST, &dlg);
        for (const char* name : {"a", "b", "c", "d"}) list.AddString(name);
        QCOMPARE(list.SetCurSel(2), 2);
        QCOMPARE(list.SetSel(0), 0);
        QCOMPARE(list.DeleteString(3), 3);
        QCOMPARE(list.DeleteString(3), LB_ERR);
        QVERIFY(dlg.commands.empty());
        int selected[8] = {};
        QCOMPARE(list.GetSelCount(), 2);
        QCOMPARE(list.GetSelItems(8, selected), 2);
        QCOMPARE(selected[0], 0);
        QCOMPARE(selected[1], 2);
        QCOMPARE(list.GetSelItems(1, selected), 1);

        auto* widget = qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST));
        const QPoint second = widget->visualItemRect(widget->item(1)).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(dlg.commands, (std::vector<std::pair<int, int>>{{IDC_FILE_LIST, LBN_SELCHANGE}}));
        QCOMPARE(list.GetSelCount(), 1);
        QCOMPARE(list.GetCurSel(), 1);
        const QPoint third = widget->visualItemRect(widget->item(2)).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier, third);
        QCOMPARE(list.GetSelCount(), 2);
        list.ResetContent();
        QCOMPARE(list.GetCount(), 0);
        QCOMPARE(list.GetSelCount(), 0);
        QCOMPARE(static_cast<int>(dlg.commands.size()), 2);
    }

    void progressAndCheckBox() {
        CRecordingDialog dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        CProgressCtrl bar;
        bar.SubclassDlgItem(IDC_PROGRESS, &dlg);
        bar.SetRange32(0, 7);
        QCOMPARE(bar.GetPos(), 0);
        QCOMPARE(bar.SetPos(3), 0);
        QCOMPARE(bar.SetPos(99), 3);
        QCOMPARE(bar.GetPos(), 7);
        int lower = -1;
        int upper = -1;
        bar.GetRange(lower, upper);
        QCOMPARE(lower, 0);
        QCOMPARE(upper, 7);

        CButton check;
        check.SubclassDlgItem(IDC_SHOW_SOURCE, &dlg);
        QCOMPARE(check.GetCheck(), BST_UNCHECKED);
        Click(dlg, IDC_SHOW_SOURCE);
        QCOMPARE(check.GetCheck(), BST_CHECKED);
        Click(dlg, IDC_SHOW_SOURCE);
        QCOMPARE(check.GetCheck(), BST_UNCHECKED);
        QCOMPARE(dlg.commands,
                 (std::vector<std::pair<int, int>>{{IDC_SHOW_SOURCE, BN_CLICKED}, {IDC_SHOW_SOURCE, BN_CLICKED}}));
    }

    void toolTips() {
        CRecordingDialog dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        CToolTipCtrl tips;
        QVERIFY(tips.Create(&dlg));
        QVERIFY(tips.AddTool(dlg.GetDlgItem(IDC_CONVERT), "変換します"));
        CString text;
        tips.GetText(text, dlg.GetDlgItem(IDC_CONVERT));
        QCOMPARE(text.Str(), std::string("変換します"));
        QVERIFY(!tips.AddTool(nullptr, "x"));
    }

    // The chosen paths come back in order; Cancel gives none; a dialog for one
    // file gives one.
    void fileDialog() {
        CRecordingDialog dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        const FileDialogHook before = SetFileDialogHook(OfferFiles);
        g_offered = {"/p/a.bmp", "/p/写真.bmp"};
        CFileDialog several(TRUE, "bmp", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "BMP (*.bmp)|*.bmp||",
                            &dlg);
        several.m_initialDir = "/p";
        QCOMPARE(static_cast<int>(several.DoModal()), IDOK);
        QCOMPARE(g_openedIn, std::string("/p"));
        QVERIFY(g_multiple);
        std::vector<std::string> paths;
        for (POSITION at = several.GetStartPosition(); at != 0;) paths.push_back(several.GetNextPathName(at).Str());
        QCOMPARE(paths, g_offered);

        CFileDialog one(TRUE, nullptr, nullptr, 0, nullptr, &dlg);
        QCOMPARE(static_cast<int>(one.DoModal()), IDOK);
        QVERIFY(!g_multiple);
        POSITION at = one.GetStartPosition();
        QCOMPARE(one.GetNextPathName(at).Str(), std::string("/p/a.bmp"));
        QCOMPARE(at, POSITION(0));

        g_offered.clear();
        QCOMPARE(static_cast<int>(several.DoModal()), IDCANCEL);
        QCOMPARE(several.GetStartPosition(), POSITION(0));
        SetFileDialogHook(before);
    }

    // A key press reaches PreTranslateMessage with the state of Control.
    void controlKeyHeld() {
        CRecordingDialog dlg;
        QVERIFY(dlg.Create(IDD_PIXMILL_DIALOG));
        QWidget* list = Control(dlg, IDC_FILE_LIST);
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(dlg.keys, (std::vector<std::pair<WPARAM, bool>>{{VK_CONTROL, true}, {'O', true}, {VK_DELETE, false}}));
    }

    // Solid colour and text land where they are drawn, in their colours.
    void fillAndText() {
        FrameControl frame(nullptr);
        frame.resize(40, 20);
        CWnd wnd;
        wnd.Attach(&frame);
        CDC* dc = wnd.GetDC();
        const RECT left = {0, 0, 20, 20};
        const RECT right = {20, 0, 40, 20};
        dc->FillSolidRect(&left, RGB(255, 0, 0));
        dc->FillSolidRect(&right, RGB(0, 0, 255));
        dc->SetTextColor(RGB(255, 255, 255));
        RECT text = right;
        QVERIFY(dc->DrawText("8", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE) > 0);
        wnd.ReleaseDC(dc);
        const QImage shown = frame.Surface().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(shown.pixel(21, 1) & 0xFFFFFF, 0x0000FFu);
        bool white = false;
        for (int y = 0; y < 20; ++y) {
            for (int x = 20; x < 40; ++x) white = white || (shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        }
        QVERIFY(white);
        wnd.Detach();
    }
};

PIXMILL_WINDOW_TEST_MAIN(ControlsTest)
#include "test_controls.moc"
