// The main dialog on the desktop: its size and place when it opens, the
// layout of its controls as the window is sized, the preview zoom, the tool
// tips, and the window settings kept between runs.
#include <algorithm>
#include <iterator>

#include "app/PixmillDlg.h"
#include "app/PreviewPainting.h"

namespace {

constexpr const char* kWindowSection = "Window";
constexpr int kNoPlace = -1000000;  // no place kept

int ProfileInt(LPCSTR entry, int fallback) {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetProfileInt(kWindowSection, entry, fallback) : fallback;
}

void WriteProfileInt(LPCSTR entry, int value) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kWindowSection, entry, value);
}

// The work area of the screen that shows most of the window.
RECT WorkArea(HWND window) {
    MONITORINFO monitor = {sizeof(MONITORINFO), {}, {}, 0};
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// The client size a work area has room for, after the frame and title bar.
SIZE ClientRoom(const RECT& work) {
    const int frameX = 2 * GetSystemMetrics(SM_CXFRAME);
    const int frameY = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return SIZE{work.right - work.left - frameX, work.bottom - work.top - frameY};
}

int ZoomIndexOf(int halves) {
    const auto at = std::find(std::begin(kZoomChoices), std::end(kZoomChoices), halves);
    return at == std::end(kZoomChoices) ? 0 : static_cast<int>(at - std::begin(kZoomChoices));
}

}  // namespace

void CPixmillDlg::SetUpDesktopControls() {
    m_toolTips.Create(this);
    const DialogResource* resource = FindDialogResource(IDD_PIXMILL_DIALOG);
    for (int i = 0; resource && i < resource->nControls; ++i) {
        const int id = resource->controls[i].id;
        if (id == IDC_STATIC) continue;
        if (const char* tip = FindStringResource(static_cast<UINT>(id))) m_toolTips.AddTool(GetDlgItem(id), tip);
    }
    GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    GetDlgItem(IDC_PALETTE)->ShowWindow(SW_HIDE);
    // Tab goes from the files through the mode and the options to the run,
    // "終了" last; the dialog was drawn in another order.
    static constexpr int kTabOrder[] = {IDC_FILE_LIST,       IDC_OPEN,          IDC_CLEAR,
                                        IDC_CLASSIC_INPUT,   IDC_SCREEN2,       IDC_SCREEN3,
                                        IDC_SCREEN4,         IDC_SCREEN5,       IDC_SCREEN6,
                                        IDC_SCREEN7,         IDC_SCREEN8,       IDC_SCREEN10,
                                        IDC_SCREEN12,        IDC_ZOOM,          IDC_SHOW_SOURCE,
                                        IDC_TV_SHAPE,        IDC_BMP_OUT_NO,    IDC_BMP_OUT_YES,
                                        IDC_INTERLACE_ON,    IDC_INTERLACE_OFF, IDC_FORCE_WHITE_NO,
                                        IDC_FORCE_WHITE_YES, IDC_MID_COLOR_OFF, IDC_MID_COLOR_ON,
                                        IDC_METHOD_A,        IDC_METHOD_B,      IDC_METHOD_C,
                                        IDC_METHOD_D,        IDC_METHOD_E,      IDC_TILE_OFF,
                                        IDC_TILE_ON,         IDC_BLACK0_YES,    IDC_BLACK0_NO,
                                        IDC_COLOR_COUNT,     IDC_DITHER,        IDC_BEST,
                                        IDC_MSX1_PALETTE,    IDC_TILE_SHARING,  IDC_FIT,
                                        IDC_FILTER,          IDC_ALIGN,         IDC_BACKGROUND,
                                        IDC_OUT_BESIDE,      IDC_OUT_FOLDER,    IDC_CHOOSE_FOLDER,
                                        IDC_NAMES,           IDC_FORMAT,        IDC_KEEP_GOING,
                                        IDC_CONVERT,         IDC_SAVE_AS,       IDC_STOP,
                                        IDC_ABOUT,           IDC_EXIT};
    SetTabOrder(kTabOrder, std::size(kTabOrder));
}

void CPixmillDlg::PlaceOnScreen() {
    m_zoomChoice = kZoomChoices[ZoomIndexOf(ProfileInt("Zoom", kZoomAuto))];
    m_zoom.SetCurSel(ZoomIndexOf(m_zoomChoice));

    const DialogResource* resource = FindDialogResource(IDD_PIXMILL_DIALOG);
    if (!resource) return;
    RECT units = {0, 0, 4, 8};
    MapDialogRect(&units);
    const RECT work = WorkArea(m_hWnd);
    const int frameX = 2 * GetSystemMetrics(SM_CXFRAME);
    const int frameY = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    const SIZE minimum = MinimumClientSize(*resource, units.right, units.bottom, ClientRoom(work));
    const SIZE room = {std::max(minimum.cx, work.right - work.left - frameX),
                       std::max(minimum.cy, work.bottom - work.top - frameY)};

    SIZE size = OpeningClientSize(*resource, units.right, units.bottom, room);
    const int keptWidth = ProfileInt("Width", 0);
    const int keptHeight = ProfileInt("Height", 0);
    if (keptWidth > 0 && keptHeight > 0) {
        // The size of the last run, as far as this screen has room for it.
        size =
            SIZE{std::clamp<LONG>(keptWidth, minimum.cx, room.cx), std::clamp<LONG>(keptHeight, minimum.cy, room.cy)};
    }
    int x = work.left + std::max(0, (work.right - work.left - frameX - size.cx) / 2);
    int y = work.top + std::max(0, (work.bottom - work.top - frameY - size.cy) / 2);
    const int keptX = ProfileInt("Left", kNoPlace);
    const int keptY = ProfileInt("Top", kNoPlace);
    // The place of the last run, while the whole window still fits the screen there.
    if (keptX != kNoPlace && keptY != kNoPlace && keptX >= work.left && keptY >= work.top &&
        keptX + frameX + size.cx <= work.right && keptY + frameY + size.cy <= work.bottom) {
        x = keptX;
        y = keptY;
    }
    MoveWindow(x, y, size.cx, size.cy, FALSE);
    ArrangeControls(size.cx, size.cy);
}

void CPixmillDlg::ArrangeControls(int cx, int cy) {
    const SIZE shown = ShownArea();
    m_layout.imageWidth = shown.cx;
    m_layout.imageHeight = shown.cy;
    const DialogResource* resource = FindDialogResource(IDD_PIXMILL_DIALOG);
    if (!resource || !m_hWnd) return;
    RECT units = {0, 0, 4, 8};
    MapDialogRect(&units);
    LayoutInput input;
    input.baseUnitX = units.right;
    input.baseUnitY = units.bottom;
    input.clientWidth = cx;
    input.clientHeight = cy;
    input.zoomChoice = m_zoomChoice;
    input.imageWidth = shown.cx;
    input.imageHeight = shown.cy;
    m_layout = ArrangeWindow(*resource, input);
    // Controls come in the order of the resource that made them.
    HWND control = ::GetWindow(m_hWnd, GW_CHILD);
    for (int i = 0; i < resource->nControls && control; ++i, control = ::GetWindow(control, GW_HWNDNEXT)) {
        const RECT& at = m_layout.controls[static_cast<size_t>(i)];
        int height = at.bottom - at.top;
        const ControlKind kind = resource->controls[i].kind;
        if (kind == ControlKind::DropDownCombo || kind == ControlKind::DropDownList) {
            // A drop-down keeps the height of its field; its list opens below it.
            RECT field;
            ::GetClientRect(control, &field);
            height = field.bottom;
        }
        ::MoveWindow(control, at.left, at.top, at.right - at.left, height, TRUE);
    }
    PaintPreview();
}

void CPixmillDlg::OnSize(UINT, int cx, int cy) { ArrangeControls(cx, cy); }

void CPixmillDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
    const DialogResource* resource = FindDialogResource(IDD_PIXMILL_DIALOG);
    if (!info || !resource) return;
    RECT units = {0, 0, 4, 8};
    MapDialogRect(&units);
    const SIZE minimum = MinimumClientSize(*resource, units.right, units.bottom, ClientRoom(WorkArea(m_hWnd)));
    info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
}

void CPixmillDlg::OnDestroy() {
    SaveSettings();
    RECT client;
    GetClientRect(&client);
    if (client.right > 0 && client.bottom > 0) {
        WriteProfileInt("Width", client.right);
        WriteProfileInt("Height", client.bottom);
        RECT frame;
        GetWindowRect(&frame);
        WriteProfileInt("Left", frame.left);
        WriteProfileInt("Top", frame.top);
    }
}

void CPixmillDlg::OnZoomChange() {
    const int index = m_zoom.GetCurSel();
    if (index < 0 || index >= static_cast<int>(std::size(kZoomChoices))) return;
    m_zoomChoice = kZoomChoices[index];
    WriteProfileInt("Zoom", m_zoomChoice);
    RECT client;
    GetClientRect(&client);
    ArrangeControls(client.right, client.bottom);
}
