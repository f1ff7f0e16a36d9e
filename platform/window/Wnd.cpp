// CWnd over Qt widgets: the handle map, messages, enabling, texts, icons,
// drop acceptance, device contexts outside painting and message boxes.
#include "platform/window/Wnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <unordered_map>

#include "platform/window/DropFiles.h"
#include "platform/window/Gdi.h"
#include "platform/window/QtBridge.h"

namespace {

std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

MSG g_currentMessage = {};
MessageBoxHook g_messageBoxHook = nullptr;

// Forgets a widget that Qt destroys, so its CWnd never reaches a dead widget.
void TrackDestruction(HWND hWnd) {
    if (hWnd->property("pixmill.tracked").toBool()) return;
    hWnd->setProperty("pixmill.tracked", true);
    QObject::connect(hWnd, &QObject::destroyed, [hWnd]() {
        auto& map = PermanentMap();
        const auto it = map.find(hWnd);
        if (it == map.end()) return;
        it->second->m_hWnd = nullptr;
        map.erase(it);
    });
}

}  // namespace

CWnd::~CWnd() { Detach(); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    const auto& map = PermanentMap();
    const auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!hWnd) return FALSE;
    Detach();
    if (CWnd* before = FromHandlePermanent(hWnd)) before->m_hWnd = nullptr;
    PermanentMap()[hWnd] = this;
    m_hWnd = hWnd;
    TrackDestruction(hWnd);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto& map = PermanentMap();
        const auto it = map.find(hWnd);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd) return FALSE;
    return Attach(FindControl(pParent->m_hWnd, static_cast<int>(nID)));
}

int CWnd::GetDlgCtrlID() const { return m_hWnd ? ControlIdOf(m_hWnd) : 0; }

CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_hWnd) return nullptr;
    return FromHandlePermanent(FindControl(m_hWnd, nID));
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    if (!m_hWnd) return BST_UNCHECKED;
    const auto* button = qobject_cast<QAbstractButton*>(FindControl(m_hWnd, nIDButton));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd) return FALSE;
    const BOOL wasDisabled = m_hWnd->isEnabled() ? FALSE : TRUE;
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->isEnabled() ? TRUE : FALSE; }

BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible() ? TRUE : FALSE; }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

void CWnd::SetWindowText(LPCSTR text) {
    if (!m_hWnd) return;
    const QString value = ToQString(text);
    if (auto* combo = qobject_cast<QComboBox*>(m_hWnd)) {
        if (combo->lineEdit()) combo->lineEdit()->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(m_hWnd)) {
        label->setText(value);
    } else if (auto* group = dynamic_cast<GroupFrame*>(m_hWnd)) {
        group->SetCaption(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd)) {
        edit->setText(value);
    } else {
        m_hWnd->setWindowTitle(value);
    }
}

void CWnd::GetWindowText(CString& text) const {
    text.Empty();
    if (!m_hWnd) return;
    QString value;
    if (const auto* combo = qobject_cast<QComboBox*>(m_hWnd)) {
        value = combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText();
    } else if (const auto* button = qobject_cast<QAbstractButton*>(m_hWnd)) {
        value = button->text();
    } else if (const auto* label = qobject_cast<QLabel*>(m_hWnd)) {
        value = label->text();
    } else if (const auto* group = dynamic_cast<const GroupFrame*>(m_hWnd)) {
        value = group->Caption();
    } else if (const auto* edit = qobject_cast<QLineEdit*>(m_hWnd)) {
        value = edit->text();
    } else {
        value = m_hWnd->windowTitle();
    }
    text = CString(value.toUtf8().toStdString());
}

void CWnd::GetClientRect(RECT* rect) const {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::GetWindowRect(RECT* rect) const {
    if (!rect) return;
    if (!m_hWnd) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    const QRect place =
        m_hWnd->isWindow() ? m_hWnd->frameGeometry() : QRect(m_hWnd->mapToGlobal(QPoint(0, 0)), m_hWnd->size());
    *rect = RECT{place.left(), place.top(), place.left() + place.width(), place.top() + place.height()};
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

void CWnd::Invalidate() {
    if (m_hWnd) m_hWnd->update();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    HICON& slot = m_icons[bBigIcon ? 1 : 0];
    HICON before = slot;
    slot = hIcon;
    // Qt keeps one icon per window and picks its sizes itself: the big one leads.
    HICON shown = m_icons[1] ? m_icons[1] : m_icons[0];
    if (m_hWnd) m_hWnd->setWindowIcon(shown ? QIcon(QPixmap::fromImage(shown->image)) : QIcon());
    return before;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const { return m_icons[bBigIcon ? 1 : 0]; }

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) { return MessageBoxA(m_hWnd, text, caption, type); }

CDC* CWnd::GetDC() {
    auto* dc = new CDC;
    dc->m_hDC = new DeviceContext;
    dc->m_hDC->widget = m_hWnd;
    if (auto* frame = dynamic_cast<FrameControl*>(m_hWnd)) {
        dc->m_hDC->painter = std::make_unique<QPainter>(&frame->Surface());
    }
    return dc;
}

int CWnd::ReleaseDC(CDC* pDC) {
    if (!pDC) return 0;
    if (pDC->m_hDC) {
        if (pDC->m_hDC->painter) pDC->m_hDC->painter->end();
        if (pDC->m_hDC->widget) pDC->m_hDC->widget->update();
    }
    delete pDC;
    return 1;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG outer = g_currentMessage;
    g_currentMessage = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    g_currentMessage = outer;
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

const MSG* CWnd::GetCurrentMessage() { return &g_currentMessage; }

BOOL CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_PAINT: {
            CPaintDC validate(this);
            return 0;
        }
        case WM_DROPFILES: DragFinish(reinterpret_cast<HDROP>(wParam)); return 0;
        default: return 0;
    }
}

LRESULT CWnd::Default() {
    const MSG& current = g_currentMessage;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL IsIconic(HWND hWnd) { return hWnd && hWnd->isMinimized() ? TRUE : FALSE; }

void DragAcceptFiles(HWND hWnd, BOOL bAccept) {
    if (hWnd) hWnd->setAcceptDrops(bAccept != FALSE);
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    if (!hWnd) return FALSE;
    const QRect place(x, y, std::max(0, nWidth), std::max(0, nHeight));
    if (hWnd->isWindow()) {
        hWnd->move(place.topLeft());
        hWnd->resize(place.size());
    } else if (hWnd->geometry() != place) {
        hWnd->setGeometry(place);
    }
    if (bRepaint) hWnd->update();
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect) {
    if (!hWnd || !rect) return FALSE;
    *rect = RECT{0, 0, hWnd->width(), hWnd->height()};
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    if (!hWnd) return FALSE;
    const BOOL wasVisible = hWnd->isVisible() ? TRUE : FALSE;
    hWnd->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

HWND GetWindow(HWND hWnd, UINT cmd) {
    if (!hWnd) return nullptr;
    // Message boxes and other windows owned by a window are not its controls.
    const auto isControl = [](QObject* child) {
        return child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow();
    };
    if (cmd == GW_CHILD) {
        for (QObject* child : hWnd->children()) {
            if (isControl(child)) return static_cast<QWidget*>(child);
        }
        return nullptr;
    }
    if (cmd != GW_HWNDNEXT || !hWnd->parentWidget()) return nullptr;
    const QObjectList& siblings = hWnd->parentWidget()->children();
    auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    if (at == siblings.end()) return nullptr;
    for (++at; at != siblings.end(); ++at) {
        if (isControl(*at)) return static_cast<QWidget*>(*at);
    }
    return nullptr;
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD) {
    QScreen* screen = hWnd ? hWnd->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

BOOL GetMonitorInfoA(HMONITOR hMonitor, MONITORINFO* info) {
    if (!hMonitor || !info) return FALSE;
    const auto toRect = [](const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; };
    info->rcMonitor = toRect(hMonitor->geometry());
    info->rcWork = toRect(hMonitor->availableGeometry());
    info->dwFlags = hMonitor == QGuiApplication::primaryScreen() ? 1 : 0;
    return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The platform's title when the caller names none.
    if (!caption) caption = "Error";
    if (g_messageBoxHook) return g_messageBoxHook(owner, text, caption, type);
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok, owner);
    // QMessageBox sizes itself from its text alone; a spacer across its grid
    // holds it wide enough for the title bar to show the whole title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = MessageBoxMinimumWidth(box.font(), ToQString(caption));
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    return IDOK;
}

int MessageBoxMinimumWidth(const QFont& font, const QString& caption) {
    // The title in a bold face, with room for the window manager's buttons
    // and frame on either side of it.
    QFont title = font;
    title.setBold(true);
    constexpr int kTitleBarButtonsAndFrame = 160;
    constexpr int kNarrowest = 240;
    return std::max(kNarrowest, QFontMetrics(title).horizontalAdvance(caption) + kTitleBarButtonsAndFrame);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook before = g_messageBoxHook;
    g_messageBoxHook = hook;
    return before;
}
