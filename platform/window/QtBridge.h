// Qt side of the window layer, shared by its units and by the tests: the
// widgets behind window handles, device contexts and icons, and the Qt
// application that shows key presses to PreTranslateMessage first.
#pragma once

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/window/WinTypes.h"

struct DeviceContext {
    QWidget* widget = nullptr;
    std::unique_ptr<QPainter> painter;  // null when nothing can be drawn
    COLORREF textColor = 0;
};

struct IconImage {
    QImage image;
};

// Texts are UTF-8 on the window side as in the conversion code.
inline QString ToQString(LPCSTR text) { return QString::fromUtf8(text ? text : ""); }

// The control id a widget was created with; IDC_STATIC when it has none.
int ControlIdOf(const QWidget* widget);
void SetControlId(QWidget* widget, int id);
QWidget* FindControl(const QWidget* parent, int id);

// Sends WM_COMMAND with this notification to the CWnd of the control's window.
void NotifyParent(QWidget* control, WORD code);

// Top-level widget of a dialog: its paint, close and drop events become
// WM_PAINT, WM_CLOSE and WM_DROPFILES for the CWnd attached to it.
class DialogWindow : public QWidget {
   public:
    DialogWindow();
    bool IsPainting() const { return m_painting; }

   protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

   private:
    bool m_painting = false;
};

// The static black frame. What a device context draws into it outside
// painting is kept on a surface of its size and shown over the frame.
class FrameControl : public QWidget {
   public:
    explicit FrameControl(QWidget* parent);
    QImage& Surface();

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QImage m_surface;
};

// A group box: a frame whose top line runs through the middle of its
// caption. It only draws; the controls in it are its siblings.
class GroupFrame : public QWidget {
   public:
    GroupFrame(const QString& caption, QWidget* parent);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QString m_caption;
};

// The application under the dialogs: every key press is offered to the
// PreTranslateMessage of the target control and its parents as WM_KEYDOWN
// before the widget sees it.
class CQtApplication : public QApplication {
   public:
    CQtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

struct DialogResource;

// The font a dialog resource names; faces missing here are replaced by an
// installed face with the same script (a Japanese Gothic for "MS UI Gothic").
QFont DialogFont(const DialogResource& resource);
// The font's base units: average width of the Latin letters and height, in pixels.
void DialogBaseUnits(const QFont& font, int& baseUnitX, int& baseUnitY);
// Builds the window of a dialog resource with all its controls, laid out in
// pixels from the font's base units. The caller owns the window.
DialogWindow* BuildDialogWindow(const DialogResource& resource, int& baseUnitX, int& baseUnitY);

// How wide a message box is made so that its title bar shows the whole caption.
int MessageBoxMinimumWidth(const QFont& font, const QString& caption);

// The key press being pre-translated, for DispatchMessageA; null otherwise.
const QKeyEvent* CurrentKeyEvent();
// Sends a key press to a widget past PreTranslateMessage.
void DeliverKeyPress(QWidget* target, const QKeyEvent& key);
