// Storage and start values of the options, the run state and the file list.
#include "batch/Options.h"

int g_nScreen = 7;
int g_bInterlace = 1;
int g_bForceWhite = 0;
int g_bMidColor = 0;
int g_bTile = 0;
int g_bColor0Black = 1;
int g_nColors = 16;
int g_nColors6 = 4;
int g_nPaletteMethod = 0;

int g_bBusy = 0;
int g_bStop = 0;

CString g_fileNames[kMaxFiles];
int g_nFiles = 0;

void ResetOptions() {
    g_nScreen = 7;
    g_bInterlace = 1;
    g_bForceWhite = 0;
    g_bMidColor = 0;
    g_bTile = 0;
    g_bColor0Black = 1;
    g_nColors = 16;
    g_nColors6 = 4;
    g_nPaletteMethod = 0;
}
