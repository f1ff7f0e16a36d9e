// The main dialog's layout for any client size. The resource is read in three
// bands: the header above the preview (the file list stretches, the buttons
// right of its middle keep to the right edge), the preview room, and the block
// of option controls below it, which moves as one piece.
#include "app/WindowLayout.h"

#include <algorithm>

#include "app/Resource.h"
#include "platform/window/Dialog.h"
#include "platform/window/Resources.h"

namespace {

// A drop-down control's resource height includes its list; only its field
// takes room in the dialog.
constexpr int kFieldHeightUnits = 14;

struct Bands {
    RECT room = {};   // the preview control as drawn
    RECT block = {};  // the option block as drawn
    RECT natural = {};
    int listCentre = 0;  // header controls right of this keep to the right edge
};

RECT Pixels(const RECT& units, const LayoutInput& in) { return DialogUnitsToPixels(units, in.baseUnitX, in.baseUnitY); }

RECT UnitsOf(const ControlResource& control) {
    const bool dropDown = control.kind == ControlKind::DropDownCombo || control.kind == ControlKind::DropDownList;
    const int height = dropDown ? std::min<int>(control.cy, kFieldHeightUnits) : control.cy;
    return RECT{control.x, control.y, control.x + control.cx, control.y + height};
}

const ControlResource* FindControlResource(const DialogResource& dialog, int id) {
    for (int i = 0; i < dialog.nControls; ++i) {
        if (dialog.controls[i].id == id) return &dialog.controls[i];
    }
    return nullptr;
}

bool InBlock(const RECT& units, const RECT& roomUnits) { return units.top >= roomUnits.bottom; }
bool InHeader(const RECT& units, const RECT& roomUnits) { return units.bottom <= roomUnits.top; }

Bands BandsOf(const DialogResource& dialog, const LayoutInput& in) {
    Bands bands;
    const ControlResource* preview = FindControlResource(dialog, IDC_PREVIEW);
    const RECT roomUnits = preview ? UnitsOf(*preview) : RECT{0, 0, dialog.cx, dialog.cy};
    bands.room = Pixels(roomUnits, in);
    bands.natural = Pixels(RECT{0, 0, dialog.cx, dialog.cy}, in);
    RECT block = {dialog.cx, dialog.cy, 0, 0};
    for (int i = 0; i < dialog.nControls; ++i) {
        const RECT units = UnitsOf(dialog.controls[i]);
        if (!InBlock(units, roomUnits)) continue;
        block = RECT{std::min(block.left, units.left), std::min(block.top, units.top),
                     std::max(block.right, units.right), std::max(block.bottom, units.bottom)};
    }
    if (block.right < block.left) block = RECT{roomUnits.left, roomUnits.bottom, roomUnits.right, roomUnits.bottom};
    bands.block = Pixels(block, in);
    const ControlResource* list = FindControlResource(dialog, IDC_FILE_LIST);
    bands.listCentre = list ? list->x + list->cx / 2 : dialog.cx / 2;
    return bands;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
RECT Shifted(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The largest zoom in halves at which the image fits the room, up to the
// choice; 0 when not even half size fits.
int FittingZoom(const RECT& room, const LayoutInput& in) {
    const int w = Width(room);
    const int h = Height(room);
    if (in.imageWidth <= 0 || in.imageHeight <= 0) return 2;
    int halves = 0;
    if (in.imageWidth <= 2 * w && in.imageHeight <= 2 * h) halves = kHalfZoom;
    const int whole = std::min(w / in.imageWidth, h / in.imageHeight);
    if (whole >= 1) halves = 2 * whole;
    if (in.zoomChoice > kZoomAuto && halves > in.zoomChoice) halves = in.zoomChoice;
    return halves;
}

struct Placement {
    RECT room;
    int blockDx;
    int blockDy;
};

Placement StackedPlacement(const Bands& b, const LayoutInput& in) {
    const int dx = in.clientWidth - Width(b.natural);
    const int dy = in.clientHeight - Height(b.natural);
    // The block never climbs over the header, whatever the height.
    const int blockDy = std::max(dy, b.room.top - b.block.top);
    RECT room = b.room;
    room.right += dx;
    room.bottom = std::max(room.top, room.bottom + blockDy);
    return {room, dx / 2, blockDy};
}

Placement SidePlacement(const Bands& b, const LayoutInput& in) {
    const int gap = b.room.left;
    const int rightMargin = Width(b.natural) - b.block.right;
    const int bottomMargin = Height(b.natural) - b.block.bottom;
    RECT room = b.room;
    room.right = std::max(room.left, in.clientWidth - rightMargin - Width(b.block) - gap);
    room.bottom = std::max(room.top, in.clientHeight - bottomMargin);
    return {room, room.right + gap - b.block.left, room.top - b.block.top};
}

RECT CentredFrame(const RECT& room, int halves, const LayoutInput& in) {
    const int w = std::min(Width(room), std::max(1, in.imageWidth * halves / 2));
    const int h = std::min(Height(room), std::max(1, in.imageHeight * halves / 2));
    const int left = room.left + (Width(room) - w) / 2;
    const int top = room.top + (Height(room) - h) / 2;
    return RECT{left, top, left + w, top + h};
}

}  // namespace

WindowLayout ArrangeWindow(const DialogResource& dialog, const LayoutInput& input) {
    const Bands bands = BandsOf(dialog, input);
    const Placement stacked = StackedPlacement(bands, input);
    const Placement side = SidePlacement(bands, input);
    const int stackedZoom = FittingZoom(stacked.room, input);
    const int sideZoom = FittingZoom(side.room, input);

    WindowLayout layout;
    layout.imageWidth = input.imageWidth;
    layout.imageHeight = input.imageHeight;
    bool useSide = sideZoom > stackedZoom;
    if (stackedZoom == 0 && sideZoom == 0) {
        // Too small for even half size: the room that squeezes the preview least.
        const auto squeeze = [&](const RECT& room) {
            return std::min(Width(room) * input.imageHeight, Height(room) * input.imageWidth);
        };
        useSide = squeeze(side.room) > squeeze(stacked.room);
    }
    const Placement& place = useSide ? side : stacked;
    layout.arrangement = useSide ? Arrangement::Side : Arrangement::Stacked;
    layout.zoomHalves = std::max(kHalfZoom, useSide ? sideZoom : stackedZoom);
    layout.previewRoom = place.room;
    layout.previewFrame = CentredFrame(place.room, layout.zoomHalves, input);

    const ControlResource* preview = FindControlResource(dialog, IDC_PREVIEW);
    const RECT roomUnits = preview ? UnitsOf(*preview) : RECT{0, 0, 0, 0};
    const int dx = input.clientWidth - Width(bands.natural);
    layout.controls.reserve(static_cast<size_t>(dialog.nControls));
    for (int i = 0; i < dialog.nControls; ++i) {
        const ControlResource& control = dialog.controls[i];
        const RECT units{control.x, control.y, control.x + control.cx, control.y + control.cy};
        const RECT drawn = Pixels(units, input);
        RECT at = drawn;
        if (control.id == IDC_PREVIEW) {
            at = layout.previewFrame;
        } else if (InBlock(units, roomUnits)) {
            at = Shifted(drawn, place.blockDx, place.blockDy);
        } else if (InHeader(units, roomUnits) && control.id == IDC_FILE_LIST) {
            at.right = std::max(at.left + 1, at.right + dx);
        } else if (InHeader(units, roomUnits) && control.x >= bands.listCentre) {
            at = Shifted(drawn, dx, 0);
        }
        layout.controls.push_back(at);
    }
    return layout;
}

SIZE NaturalClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY) {
    const RECT natural = DialogUnitsToPixels(RECT{0, 0, dialog.cx, dialog.cy}, baseUnitX, baseUnitY);
    return SIZE{natural.right, natural.bottom};
}

SIZE MinimumClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY, SIZE room) {
    LayoutInput in;
    in.baseUnitX = baseUnitX;
    in.baseUnitY = baseUnitY;
    const Bands b = BandsOf(dialog, in);
    // Header, option block and their margins, and the largest preview at
    // half size: any smaller and its pixels could no longer stay square.
    // With the options under the preview...
    const int height = std::max(Height(b.natural) - Height(b.room),
                                b.room.top + Height(b.block) + (Height(b.natural) - b.block.bottom));
    const SIZE stacked{
        std::max<LONG>(Width(b.natural), b.room.left + in.imageWidth / 2 + (Width(b.natural) - b.room.right)),
        height + in.imageHeight / 2};
    // ...or beside it, on a screen too low for the block under the preview.
    const int gap = b.room.left;
    const SIZE side{b.room.left + in.imageWidth / 2 + gap + Width(b.block) + (Width(b.natural) - b.block.right),
                    b.room.top + std::max(in.imageHeight / 2, Height(b.block)) + (Height(b.natural) - b.block.bottom)};
    if (stacked.cy <= room.cy || side.cy >= stacked.cy) return stacked;
    return SIZE{std::max(side.cx, stacked.cx), side.cy};
}

SIZE OpeningClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY, SIZE room) {
    LayoutInput in;
    in.baseUnitX = baseUnitX;
    in.baseUnitY = baseUnitY;
    const Bands b = BandsOf(dialog, in);
    const SIZE natural{Width(b.natural), Height(b.natural)};
    if (natural.cx <= room.cx && natural.cy <= room.cy) return natural;

    // As high as the room allows with the options under the preview...
    const SIZE minimum = MinimumClientSize(dialog, baseUnitX, baseUnitY, room);
    const SIZE stacked{std::max(minimum.cx, std::min(natural.cx, room.cx)),
                       std::max(minimum.cy, std::min(natural.cy, room.cy))};
    in.clientWidth = stacked.cx;
    in.clientHeight = stacked.cy;
    const int stackedZoom = FittingZoom(StackedPlacement(b, in).room, in);
    // ...or the options beside the largest preview that fits.
    const int gap = b.room.left;
    const int rightMargin = natural.cx - b.block.right;
    const int bottomMargin = natural.cy - b.block.bottom;
    for (int halves = 2 * std::max(1, room.cx / std::max(1, in.imageWidth)); halves >= kHalfZoom;
         halves = halves > 2 ? halves - 2 : halves - 1) {
        // Never below the smallest size the window allows.
        const SIZE side{
            std::max(minimum.cx, b.room.left + in.imageWidth * halves / 2 + gap + Width(b.block) + rightMargin),
            std::max(minimum.cy, b.room.top + std::max(in.imageHeight * halves / 2, Height(b.block)) + bottomMargin)};
        if (side.cx <= room.cx && side.cy <= room.cy) {
            if (halves > stackedZoom) return side;
            break;
        }
    }
    return stacked;
}
