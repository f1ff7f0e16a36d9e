// Option values chosen in the window (or on the command line), the batch run
// state and the list of files to convert. They live for the whole program.
#pragma once

#include "platform/CString.h"

extern int g_nScreen;         // 5, 6, 7, 8, 10 or 12
extern int g_bInterlace;      // 1 on, 0 off
extern int g_bForceWhite;     // 1: a palette slot is forced to white
extern int g_bMidColor;       // 1: intermediate colours by carried error
extern int g_bTile;           // 1: flat areas as two-colour patterns
extern int g_bColor0Black;    // 1: palette slot 0 is black
extern int g_nColors;         // colours for SCREEN 5 and 7, 2..16
extern int g_nColors6;        // colours for SCREEN 6, 2..4
extern int g_nPaletteMethod;  // palette creation method, 0..3 for A..D

extern int g_bBusy;  // 1 while a batch runs
extern int g_bStop;  // 1 when a running batch was asked to stop

constexpr int kMaxFiles = 100000;
extern CString g_fileNames[kMaxFiles];
extern int g_nFiles;

// Puts every option back to the value the program starts with.
void ResetOptions();
