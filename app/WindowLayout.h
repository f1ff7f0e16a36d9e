// Where the main dialog's controls go for a given client size: the dialog's
// own layout at its natural size, the preview room growing and shrinking with
// the window, and the option block moving beside the preview when the window
// is too low for it below. The preview is shown at a whole zoom (or at half
// size when not even one fits), centred in its room, so its pixels stay square.
#pragma once

#include <vector>

#include "platform/window/WinTypes.h"

struct DialogResource;

enum class Arrangement {
    Stacked,  // the options under the preview, as the dialog is drawn
    Side,     // the options to the right of the preview
};

// A zoom in halves: 1 is half size, 2 the preview's own size, 4 twice it.
constexpr int kHalfZoom = 1;
constexpr int kZoomAuto = 0;  // as large as the room allows
// The zoom box's items, in halves.
constexpr int kZoomChoices[] = {kZoomAuto, kHalfZoom, 2, 4, 6, 8};

struct LayoutInput {
    int baseUnitX = 0;  // the dialog font's base units, in pixels
    int baseUnitY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int zoomChoice = kZoomAuto;  // otherwise the largest zoom wanted, in halves
    int imageWidth = 512;        // the preview image at its own size
    int imageHeight = 424;
};

struct WindowLayout {
    int imageWidth = 0;  // the image the layout was made for
    int imageHeight = 0;
    Arrangement arrangement = Arrangement::Stacked;
    int zoomHalves = 2;
    RECT previewRoom = {};   // the room the preview has
    RECT previewFrame = {};  // the preview at its zoom, centred in the room
    // The place of each control, in the resource's order.
    std::vector<RECT> controls;
};

WindowLayout ArrangeWindow(const DialogResource& dialog, const LayoutInput& input);

// The dialog's size as drawn, in pixels.
SIZE NaturalClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY);
// The smallest client size at which every control still shows with the
// largest preview at half size: under it, or beside it when the room a
// screen leaves (after the frame and title bar) is too low for that.
SIZE MinimumClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY, SIZE room = SIZE{1 << 20, 1 << 20});
// The client size to open with in a screen's work area, after the room the
// frame and title bar take: the natural size when it fits, else the options
// beside the largest preview that fits, else the whole room.
SIZE OpeningClientSize(const DialogResource& dialog, int baseUnitX, int baseUnitY, SIZE room);
