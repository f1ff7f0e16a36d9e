// Window test support: the Qt and application objects, message boxes captured
// instead of shown, clicks, drops, posted work for the message pump, and the
// preview as the dialog paints it.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/PixmillApp.h"
#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"
#include "platform/window/QtBridge.h"
#include "platform/window/Window.h"
#include "support/TestBitmaps.h"

namespace wintest {

// The dialog's preview image: 424 rows of 512 pixels, three bytes each.
constexpr int kWorkRows = kPreviewMaxHeight;
constexpr int kWorkCols = kPreviewMaxWidth;
constexpr int kPreviewRowBytes = kWorkCols * 3;

struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

inline std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}

inline int CaptureBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Boxes().push_back({owner, text ? text : "", caption ? caption : "", type});
    return IDOK;
}

inline std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const Box& box : Boxes()) texts.push_back(box.text);
    return texts;
}

// The first line of each box: a run's closing box says how it ended there,
// its counts and the outputs' folder below.
inline std::vector<std::string> RunEnds() {
    std::vector<std::string> lines;
    for (const Box& box : Boxes()) lines.push_back(box.text.substr(0, box.text.find('\n')));
    return lines;
}

// The settings file of the test run, in a folder of its own; never the user's.
inline void UseScratchSettings(CWinApp& app) {
    static QTemporaryDir folder;
    app.m_profileFile = CString((folder.path() + "/pixmill.ini").toStdString());
}

// The program as it starts (each dialog holds its own options, list and
// preview): no captured box, no quit waiting, nothing kept from an earlier run.
inline void ResetProgram() {
    if (CWinApp* app = AfxGetApp(); app && !app->m_profileFile.IsEmpty()) {
        std::remove(app->m_profileFile.GetString());
    }
    Boxes().clear();
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    QCoreApplication::processEvents();
}

inline QWidget* Control(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->GetSafeHwnd(); }
inline QAbstractButton* Button(CWnd& dlg, int id) { return qobject_cast<QAbstractButton*>(Control(dlg, id)); }
inline QComboBox* Combo(CWnd& dlg) { return qobject_cast<QComboBox*>(Control(dlg, IDC_COLOR_COUNT)); }
inline QComboBox* DitherBox(CWnd& dlg) { return qobject_cast<QComboBox*>(Control(dlg, IDC_DITHER)); }

// A click with the mouse, as the user makes it: disabled controls ignore it.
inline void Click(CWnd& dlg, int id) { QTest::mouseClick(Button(dlg, id), Qt::LeftButton); }

// Runs work when the message pump next dispatches Qt's events, unless the
// context object is gone by then.
inline void Post(QObject* context, std::function<void()> work) {
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

// Ends a modal dialog that is still running after a generous time, so that
// a dialog that fails to end fails its test instead of hanging it.
constexpr int kDeadlineResult = 9999;
inline void Deadline(QObject* context, CDialog& dlg) {
    QTimer::singleShot(20000, context, [&dlg] { dlg.EndDialog(kDeadlineResult); });
}

// Drops files on the dialog the way a file manager does: enter, then drop.
inline void DropPaths(CWnd& dlg, const std::vector<std::string>& paths) {
    QMimeData files;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    files.setUrls(urls);
    HWND window = dlg.GetSafeHwnd();
    const QPoint middle(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

// Delivers a drop object straight to the dialog's drop message.
inline void DropHandle(CWnd& dlg, CDropFiles& drop) { dlg.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop)); }

// A drop of count made-up paths, none of them stored anywhere.
class CountedDrop : public CDropFiles {
   public:
    explicit CountedDrop(UINT count) : m_count(count) {}
    UINT GetCount() const override { return m_count; }
    std::string GetPath(UINT index) const override { return "/nowhere/picture" + std::to_string(index) + ".bmp"; }

   private:
    UINT m_count;
};

inline std::vector<std::string> ListItems(CWnd& dlg) {
    std::vector<std::string> items;
    const auto* list = qobject_cast<QListWidget*>(Control(dlg, IDC_FILE_LIST));
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// The preview area as the dialog paints it now.
inline QImage ShownPreview(CWnd& dlg) {
    const QImage window = dlg.GetSafeHwnd()->grab().toImage();
    return window.copy(Control(dlg, IDC_PREVIEW)->geometry());
}

// True when every pixel of the image has this colour.
inline bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
        }
    }
    return true;
}

// True when the preview shows a refusal: its reason written in grey levels
// over black, no colour of any picture.
inline bool ShowsRefusal(CPixmillDlg& dlg) {
    if (dlg.PreviewMessage().empty()) return false;
    const QImage shown = ShownPreview(dlg);
    bool words = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) return false;
            words = words || qRed(pixel) > 128;
        }
    }
    return words;
}

// Fills the dialog's preview image with a byte no conversion leaves
// everywhere, so that a preview run shows as a changed image.
inline void MarkPreview(CPixmillDlg& dlg) { std::fill(dlg.PreviewImage().begin(), dlg.PreviewImage().end(), 0x55); }
inline bool PreviewMarked(CPixmillDlg& dlg) {
    for (uint8_t byte : dlg.PreviewImage()) {
        if (byte != 0x55) return false;
    }
    return true;
}

// A flat 256 x 212 picture in the scratch folder; SCREEN 8 shows these
// colours exactly.
inline std::string FlatPicture(const testbmp::ScratchDir& dir, const std::string& name, testbmp::Rgb colour) {
    const auto path = dir / name;
    testbmp::WriteFile(path, testbmp::FlatBmp(256, 212, colour));
    return path.string();
}

// Three one-colour pictures in a scratch folder, outputs beside them.
struct Pictures {
    testbmp::ScratchDir dir;
    std::string red = FlatPicture(dir, "red.bmp", {255, 0, 0});
    std::string green = FlatPicture(dir, "green.bmp", {0, 255, 0});
    std::string blue = FlatPicture(dir, "blue.bmp", {0, 0, 255});
    std::string Output(const std::string& name) const { return (dir / name).string(); }
};

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace wintest

// main of a window test: Qt on the offscreen platform unless told otherwise,
// the application object, and message boxes captured for the whole run.
#define PIXMILL_WINDOW_TEST_MAIN(TestClass)                   \
    int main(int argc, char** argv) {                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { \
            qputenv("QT_QPA_PLATFORM", "offscreen");          \
        }                                                     \
        CQtApplication qtApp(argc, argv);                     \
        CPixmillApp theApp;                                   \
        wintest::UseScratchSettings(theApp);                  \
        SetMessageBoxHook(wintest::CaptureBox);               \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
