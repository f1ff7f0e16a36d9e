// Buttons, list box and combo box on their Qt widgets.
#include "platform/window/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/window/QtBridge.h"

namespace {

// Converts to UTF-8, so the lengths that GetText and GetLBText return are bytes: a single accented
// letter can count as 2.
CString FromQString(const QString& text) { return CString(text.toUtf8().toStdString()); }

// SetItemMark stores the mark under this role next to the icon, and GetItemMark reads it back from
// there.
constexpr int kMarkRole = Qt::UserRole + 1;

// A filled dot for an outcome, a ring for a file passed over; a blank of the
// same size keeps unmarked texts in line with marked ones.
QIcon MarkIcon(ItemMark mark, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap starts with undefined contents; for ItemMark::None this fill is the whole
    // picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the outline: at size 12 the circle runs from 1.5 to 10.5, and a
    // pen 1.5 wide reaches 0.75 to 11.25.
    const QRectF dot(1.5, 1.5, size - 3.0, size - 3.0);
    switch (mark) {
        case ItemMark::None: break;
        case ItemMark::Done:
            painter.setPen(QColor(0, 110, 0));
            painter.setBrush(QColor(40, 170, 40));
            painter.drawEllipse(dot);
            break;
        case ItemMark::Failed:
            painter.setPen(QColor(140, 0, 0));
            painter.setBrush(QColor(220, 30, 30));
            painter.drawEllipse(dot);
            break;
        case ItemMark::Skipped:
            painter.setPen(QPen(QColor(128, 128, 128), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot);
            break;
    }
    // The painter has to release the pixmap before the icon copies it.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

int CButton::GetCheck() const {
    // The cast gives null for a missing widget and for one of another type, so both read as
    // unchecked; the methods below rely on the same test.
    const auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    // Any value other than BST_CHECKED clears the button.
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd)) button->setChecked(nCheck == BST_CHECKED);
}

int CListBox::AddString(LPCSTR text) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list) return LB_ERR;
    auto* item = new QListWidgetItem(ToQString(text));
    // The whole text on the pointer, however the list shortens it.
    item->setToolTip(item->text());
    // The list owns the item from here on.
    list->addItem(item);
    return list->count() - 1;
}

int CListBox::DeleteString(UINT nIndex) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    // The index is unsigned, so a -1 passed by the caller turns into a huge number and is refused
    // here too.
    if (!list || nIndex >= static_cast<UINT>(list->count())) return LB_ERR;
    // Removing a selected row changes the selection, which must not reach the parent as a change
    // made by the user.
    const QSignalBlocker quiet(list);
    // takeItem hands ownership back, so the item has to be deleted here.
    delete list->takeItem(static_cast<int>(nIndex));
    return list->count();
}

void CListBox::ResetContent() {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list) return;
    const QSignalBlocker quiet(list);
    list->clear();
}

int CListBox::GetCount() const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int nIndex, CString& text) const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count()) return LB_ERR;
    text = FromQString(list->item(nIndex)->text());
    return text.GetLength();
}

int CListBox::GetSelCount() const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    return list ? static_cast<int>(list->selectionModel()->selectedRows().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    // No room for results is not an error: it gives 0, while a missing list gives LB_ERR.
    if (!list || !rgIndex || nMaxItems <= 0) return list ? 0 : LB_ERR;
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(index.row());
    // Qt does not promise the rows in ascending order.
    std::sort(rows.begin(), rows.end());
    // The cut comes after sorting, so the lowest indexes win: rows 7, 2, 5 with room for two give
    // 2 and 5.
    const int count = std::min(nMaxItems, static_cast<int>(rows.size()));
    std::copy_n(rows.begin(), count, rgIndex);
    return count;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < -1 || nIndex >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);
    if (nIndex == -1) {
        if (bSelect) {
            list->selectAll();
        } else {
            list->clearSelection();
        }
        return 0;
    }
    list->item(nIndex)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::SetCurSel(int nSelect) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nSelect < -1 || nSelect >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);
    list->clearSelection();
    // LB_ERR is also the answer to a successful -1, so it does not by itself mean failure.
    if (nSelect == -1) return LB_ERR;
    // Makes the row current and selected in one step, so GetCurSel and GetSelItems agree
    // afterwards.
    list->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(nSelect));
    return nSelect;
}

int CListBox::GetCurSel() const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    // Reads the focus row, not the selection; with several rows selected, GetSelItems lists them.
    return list && list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
}

int CListBox::SetItemMark(int nIndex, ItemMark mark, LPCSTR tip) {
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);
    QListWidgetItem* item = list->item(nIndex);
    item->setData(kMarkRole, static_cast<int>(mark));
    // The icon follows the list's font: a text height of 16 pixels gives a mark of 12.
    item->setIcon(MarkIcon(mark, QFontMetrics(list->font()).height() * 3 / 4));
    const QString more = ToQString(tip);
    // Replaces the tip as a whole, so a tip from an earlier mark does not linger.
    item->setToolTip(more.isEmpty() ? item->text() : item->text() + '\n' + more);
    return nIndex;
}

ItemMark CListBox::GetItemMark(int nIndex) const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count()) return ItemMark::None;
    // An item never marked has no data here, which toInt turns into 0; ItemMark::None must
    // therefore stay the first enumerator.
    return static_cast<ItemMark>(list->item(nIndex)->data(kMarkRole).toInt());
}

CString CListBox::GetItemTip(int nIndex) const {
    const auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count()) return CString();
    return FromQString(list->item(nIndex)->toolTip());
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    // An upper end below the lower one is raised to it: 10 and 4 give the range 10 to 10.
    if (auto* bar = qobject_cast<QProgressBar*>(m_hWnd)) bar->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    const auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    nLower = bar ? bar->minimum() : 0;
    nUpper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
    auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    if (!bar) return 0;
    // Taken through GetPos, so that a bar not moved yet reports its low end and not Qt's value
    // below it.
    const int before = GetPos();
    // QProgressBar ignores a value outside its range; clamped, 120 on a bar of 0 to 100 moves it
    // to 100.
    bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
    return before;
}

int CProgressCtrl::GetPos() const {
    const auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    // A bar not moved yet stands at its low end.
    return bar ? std::max(bar->value(), bar->minimum()) : 0;
}

int CComboBox::AddString(LPCSTR text) {
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo) return CB_ERR;
    combo->addItem(ToQString(text));
    return combo->count() - 1;
}

int CComboBox::GetCount() const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    // Qt's -1 for no selection is passed on as CB_ERR.
    return combo ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    // Unlike the list box, -1 is refused, so this method cannot clear the selection.
    if (!combo || nSelect < 0 || nSelect >= combo->count()) return CB_ERR;
    combo->setCurrentIndex(nSelect);
    // The edit box shows the selected item even when the index was already
    // selected and the user has typed over it since.
    if (combo->lineEdit() && combo->lineEdit()->text() != combo->itemText(nSelect)) {
        combo->lineEdit()->setText(combo->itemText(nSelect));
    }
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& text) const {
    const auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo || nIndex < 0 || nIndex >= combo->count()) return CB_ERR;
    text = FromQString(combo->itemText(nIndex));
    return text.GetLength();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd) {
    // No window is made for the tips, as Qt keeps them with each widget; the parent is only
    // remembered, and AddTool refuses to work without one.
    m_pParentWnd = pParentWnd;
    return pParentWnd && pParentWnd->GetSafeHwnd() ? TRUE : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR text) {
    if (!m_pParentWnd || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    pWnd->GetSafeHwnd()->setToolTip(ToQString(text));
    return TRUE;
}

void CToolTipCtrl::GetText(CString& text, CWnd* pWnd) const {
    // A control without a window empties text instead of leaving the caller's old value in it.
    text = pWnd && pWnd->GetSafeHwnd() ? FromQString(pWnd->GetSafeHwnd()->toolTip()) : CString();
}
