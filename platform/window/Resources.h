// Dialog and icon resources as data: what a compiled resource script holds,
// written as tables that the program links in and the window layer builds
// windows from.
#pragma once

#include <cstdint>

#include "platform/window/WinTypes.h"

enum class ControlKind {
    ListBox,     // bordered, vertical scroll bar, notifies, unsorted, extended selection, no integral height
    StaticText,  // a caption
    BlackFrame,  // a static frame in the window-frame colour, empty inside
    PushButton,
    GroupBox,         // a captioned frame drawn around sibling controls
    AutoRadioButton,  // checks itself when clicked, unchecking the rest of its group
    DropDownCombo,    // an edit box with a drop-down list and a vertical scroll bar
    DropDownList,     // a drop-down list to choose from, nothing typed
    AutoCheckBox,     // a check box that checks and unchecks itself when clicked
    ProgressBar,      // a bar that fills from its low end to its position
};

// One control of a dialog: position and size in dialog units.
struct ControlResource {
    int id;  // IDC_STATIC for controls nobody addresses
    ControlKind kind;
    const char* caption;
    bool groupStart;  // a radio button that opens a new group of radio buttons
    short x, y, cx, cy;
    const char* const* items = nullptr;  // a combo box's list, in order
    int nItems = 0;
};

// A dialog: its caption, font, client size in dialog units and controls.
struct DialogResource {
    const char* caption;
    const char* fontFace;
    int pointSize;
    short cx, cy;
    const ControlResource* controls;
    int nControls;
    bool resizable = false;  // a sizing frame: the dialog places its controls on WM_SIZE
};

// An icon as rows of characters; each character is looked up in legend and
// takes the colour at the same place in colors (0xAARRGGBB); others are clear.
struct IconResource {
    int width;
    int height;
    const char* const* rows;
    const char* legend;
    const uint32_t* colors;
};

// One entry of a string table: a text the program shows, by number. A
// control's tool tip has the control's id as its number.
struct StringResource {
    UINT id;
    const char* text;
};

// The program's resources, linked in like a compiled resource script;
// null when there is none with that id.
const DialogResource* FindDialogResource(UINT id);
const IconResource* FindIconResource(UINT id);
const char* FindStringResource(UINT id);
