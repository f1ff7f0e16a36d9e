// Builds a dialog's window and controls from its resource: the dialog font,
// its base units, dialog units to pixels, radio groups and the notifications
// each control sends its dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/window/Dialog.h"
#include "platform/window/QtBridge.h"
#include "platform/window/Resources.h"

namespace {

// Faces a resource may name that this system lacks, and what stands in for them.
void RegisterFaceSubstitutes() {
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList japaneseGothic = {"IPAPGothic",       "IPA Pゴシック", "IPAGothic",
                                        "Noto Sans CJK JP", "VL PGothic",    "TakaoPGothic"};
    QFont::insertSubstitutions("MS UI Gothic", japaneseGothic);
    QFont::insertSubstitutions("MS Shell Dlg", japaneseGothic);
}

QRect PixelRect(const ControlResource& control, int baseUnitX, int baseUnitY) {
    const RECT units = {control.x, control.y, control.x + control.cx, control.y + control.cy};
    const RECT pixels = DialogUnitsToPixels(units, baseUnitX, baseUnitY);
    return QRect(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
}

// Items no wider than the list, so that a long text is elided instead of cut.
class ListItemDelegate : public QStyledItemDelegate {
   public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(parent())) {
            hint.setWidth(std::min(hint.width(), view->viewport()->width()));
        }
        return hint;
    }
};

QWidget* MakeListBox(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setItemDelegate(new ListItemDelegate(list));
    list->setResizeMode(QListView::Adjust);
    list->setFrameShape(QFrame::StyledPanel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long path loses its middle, so the file name at its end stays in view.
    list->setTextElideMode(Qt::ElideMiddle);
    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list]() { NotifyParent(list, LBN_SELCHANGE); });
    return list;
}

QWidget* MakePushButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    // Enter is the dialog manager's, not the focused button's.
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [button]() { NotifyParent(button, BN_CLICKED); });
    return button;
}

QWidget* MakeCheckBox(QWidget* parent, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    QObject::connect(check, &QAbstractButton::clicked, check, [check]() { NotifyParent(check, BN_CLICKED); });
    return check;
}

QWidget* MakeProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QWidget* MakeRadioButton(QWidget* parent, const QString& caption) {
    auto* radio = new QRadioButton(caption, parent);
    QObject::connect(radio, &QAbstractButton::clicked, radio, [radio]() { NotifyParent(radio, BN_CLICKED); });
    return radio;
}

QWidget* MakeDropDownCombo(QWidget* parent, const ControlResource& control, const QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // A plain edit box: no completion, no new items from typed text, and
    // neither Enter nor leaving it turns the typed text into a choice from the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setAcceptDrops(false);
    QObject::disconnect(combo->lineEdit(), SIGNAL(returnPressed()), combo, nullptr);
    QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
    for (int i = 0; i < control.nItems; ++i) combo->addItem(ToQString(control.items[i]));
    combo->setCurrentIndex(-1);
    // The resource's height includes the dropped-down list.
    const int fieldHeight = combo->sizeHint().height();
    const int itemHeight = QFontMetrics(parent->font()).height();
    combo->setMaxVisibleItems(std::max(1, (place.height() - fieldHeight) / std::max(1, itemHeight)));
    combo->setGeometry(place.x(), place.y(), place.width(), fieldHeight);
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int) { NotifyParent(combo, CBN_SELCHANGE); });
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [combo](const QString&) { NotifyParent(combo, CBN_EDITCHANGE); });
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo,
                     [combo]() { NotifyParent(combo, CBN_KILLFOCUS); });
    return combo;
}

QWidget* MakeDropDownList(QWidget* parent, const ControlResource& control, const QRect& place) {
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < control.nItems; ++i) combo->addItem(ToQString(control.items[i]));
    combo->setCurrentIndex(-1);
    combo->setGeometry(place.x(), place.y(), place.width(), combo->sizeHint().height());
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int) { NotifyParent(combo, CBN_SELCHANGE); });
    return combo;
}

}  // namespace

QFont DialogFont(const DialogResource& resource) {
    RegisterFaceSubstitutes();
    QFont font(ToQString(resource.fontFace));
    font.setPointSize(resource.pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void DialogBaseUnits(const QFont& font, int& baseUnitX, int& baseUnitY) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half the width of the 52 letters over 26, rounded: the average character width.
    baseUnitX = std::max(1, (letters / 26 + 1) / 2);
    baseUnitY = std::max(1, metrics.height());
}

DialogWindow* BuildDialogWindow(const DialogResource& resource, int& baseUnitX, int& baseUnitY) {
    auto* window = new DialogWindow;
    window->setWindowTitle(ToQString(resource.caption));
    // Title bar with a close box only; a sizing frame when the resource asks for one.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    const QFont font = DialogFont(resource);
    window->setFont(font);
    DialogBaseUnits(font, baseUnitX, baseUnitY);
    const RECT client = DialogUnitsToPixels(RECT{0, 0, resource.cx, resource.cy}, baseUnitX, baseUnitY);
    if (resource.resizable) {
        window->resize(client.right, client.bottom);
    } else {
        window->setFixedSize(client.right, client.bottom);
    }

    QButtonGroup* radioGroup = nullptr;
    for (int i = 0; i < resource.nControls; ++i) {
        const ControlResource& control = resource.controls[i];
        const QRect place = PixelRect(control, baseUnitX, baseUnitY);
        const QString caption = ToQString(control.caption);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::ListBox: widget = MakeListBox(window); break;
            case ControlKind::StaticText: widget = new QLabel(caption, window); break;
            case ControlKind::BlackFrame: widget = new FrameControl(window); break;
            case ControlKind::PushButton: widget = MakePushButton(window, caption); break;
            case ControlKind::GroupBox: widget = new GroupFrame(caption, window); break;
            case ControlKind::AutoRadioButton: widget = MakeRadioButton(window, caption); break;
            case ControlKind::DropDownCombo: widget = MakeDropDownCombo(window, control, place); break;
            case ControlKind::DropDownList: widget = MakeDropDownList(window, control, place); break;
            case ControlKind::AutoCheckBox: widget = MakeCheckBox(window, caption); break;
            case ControlKind::ProgressBar: widget = MakeProgressBar(window); break;
        }
        if (control.kind == ControlKind::AutoRadioButton) {
            if (control.groupStart || !radioGroup) {
                radioGroup = new QButtonGroup(window);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(static_cast<QAbstractButton*>(widget));
        } else {
            radioGroup = nullptr;
        }
        if (control.kind != ControlKind::DropDownCombo && control.kind != ControlKind::DropDownList) {
            widget->setGeometry(place);
        }
        SetControlId(widget, control.id);
    }
    return window;
}
