// The widgets behind window handles, control ids, and the Qt application that
// pre-translates key presses.
#include "platform/window/QtBridge.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/DropFiles.h"
#include "platform/window/Wnd.h"

namespace {

constexpr const char* kIdProperty = "pixmill.id";

const QKeyEvent* g_currentKey = nullptr;  // the key press being pre-translated
const QEvent* g_deliveredKey = nullptr;   // a key press handed on past pre-translation

WPARAM VirtualKeyOf(const QKeyEvent& key) {
    const int code = key.key();
    switch (code) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_F1: return VK_F1;
        case Qt::Key_F2: return VK_F2;
        case Qt::Key_F5: return VK_F5;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Shift: return VK_SHIFT;
        default: break;
    }
    if ((code >= Qt::Key_0 && code <= Qt::Key_9) || (code >= Qt::Key_A && code <= Qt::Key_Z)) {
        return static_cast<WPARAM>(code);
    }
    return 0;
}

// Offers a key press (WM_KEYDOWN) or release (WM_KEYUP) to the
// PreTranslateMessage of the target and its parents up to its window; true
// when one of them handled it.
bool PreTranslateKey(QWidget* target, const QKeyEvent& key, UINT message) {
    MSG msg = {target, message, VirtualKeyOf(key), 1, 0, {0, 0}};
    const QKeyEvent* outer = g_currentKey;
    g_currentKey = &key;
    BOOL handled = FALSE;
    for (QWidget* widget = target; widget && !handled; widget = widget->parentWidget()) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(widget)) handled = wnd->PreTranslateMessage(&msg);
        if (widget->isWindow()) break;
    }
    g_currentKey = outer;
    return handled != FALSE;
}

}  // namespace

int ControlIdOf(const QWidget* widget) {
    const QVariant id = widget ? widget->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : IDC_STATIC;
}

void SetControlId(QWidget* widget, int id) { widget->setProperty(kIdProperty, id); }

QWidget* FindControl(const QWidget* parent, int id) {
    if (!parent || id == IDC_STATIC) return nullptr;
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType()) continue;
        auto* widget = static_cast<QWidget*>(child);
        if (ControlIdOf(widget) == id) return widget;
    }
    return nullptr;
}

void NotifyParent(QWidget* control, WORD code) {
    CWnd* owner = CWnd::FromHandlePermanent(control->window());
    if (!owner) return;
    const WORD id = static_cast<WORD>(ControlIdOf(control));
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

DialogWindow::DialogWindow() : QWidget(nullptr) {}

void DialogWindow::paintEvent(QPaintEvent*) {
    CWnd* wnd = CWnd::FromHandlePermanent(this);
    if (!wnd) return;
    m_painting = true;
    wnd->SendMessage(WM_PAINT);
    m_painting = false;
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CWnd* wnd = CWnd::FromHandlePermanent(this);
    if (!wnd) return;
    const QSize size = event->size();
    wnd->SendMessage(WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(std::clamp(size.width(), 0, 0xFFFF)),
                                static_cast<WORD>(std::clamp(size.height(), 0, 0xFFFF))));
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The handler of WM_CLOSE decides whether the window goes.
    event->ignore();
    if (CWnd* wnd = CWnd::FromHandlePermanent(this)) wnd->SendMessage(WM_CLOSE);
}

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrops() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DialogWindow::dropEvent(QDropEvent* event) {
    // Only files of the local file system make a file drop.
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toUtf8().toStdString());
    }
    CWnd* wnd = CWnd::FromHandlePermanent(this);
    if (!wnd || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    CDropFileList drop(std::move(paths));
    wnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(static_cast<CDropFiles*>(&drop)));
}

FrameControl::FrameControl(QWidget* parent) : QWidget(parent) {
    // The frame paints every pixel it owns, so its parent is never repainted
    // underneath it when only the surface changed.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& FrameControl::Surface() {
    if (m_surface.size() != size()) {
        m_surface = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_surface.fill(Qt::transparent);
    }
    return m_surface;
}

void FrameControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_surface.isNull()) painter.drawImage(QPoint(0, 0), m_surface);
}

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
    // Clicks go through to whatever lies under the frame's empty inside.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupFrame::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    // An etched line: dark, with a light line below and to the right.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    if (m_caption.isEmpty()) return;
    const int left = metrics.averageCharWidth();
    const QRect text(left, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    painter.fillRect(text, palette().window());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, m_caption);
}

namespace {

// The platform's radio buttons: a 13-pixel circle 3 pixels from its caption,
// so that short captions fit the narrow buttons of a dialog.
class DialogControlStyle : public QProxyStyle {
   public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return 13;
            case PM_RadioButtonLabelSpacing: return 3;
            default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

}  // namespace

CQtApplication::CQtApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Dialogs end through EndDialog, never because a window was closed.
    setQuitOnLastWindowClosed(false);
    setStyle(new DialogControlStyle);
}

bool CQtApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::KeyPress && event != g_deliveredKey && receiver->isWidgetType()) {
        if (PreTranslateKey(static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event), WM_KEYDOWN)) return true;
    }
    // A key held down repeats as releases and presses; only the last release lets go.
    if (event->type() == QEvent::KeyRelease && receiver->isWidgetType() &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        if (PreTranslateKey(static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event), WM_KEYUP)) return true;
    }
    return QApplication::notify(receiver, event);
}

const QKeyEvent* CurrentKeyEvent() { return g_currentKey; }

SHORT GetKeyState(int nVirtKey) {
    // While a key press is pre-translated, the modifiers it came with.
    const Qt::KeyboardModifiers held =
        g_currentKey ? g_currentKey->modifiers() : QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifier modifier = Qt::NoModifier;
    if (nVirtKey == static_cast<int>(VK_CONTROL)) modifier = Qt::ControlModifier;
    if (nVirtKey == static_cast<int>(VK_SHIFT)) modifier = Qt::ShiftModifier;
    return modifier != Qt::NoModifier && (held & modifier) ? static_cast<SHORT>(-0x8000) : 0;
}

void DeliverKeyPress(QWidget* target, const QKeyEvent& key) {
    QKeyEvent press(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
    const QEvent* outer = g_deliveredKey;
    g_deliveredKey = &press;
    QCoreApplication::sendEvent(target, &press);
    g_deliveredKey = outer;
}
