// Storage of the work area; everything starts zeroed.
#include "batch/WorkArea.h"

int g_rgbImage[kWorkRows][kWorkCols][4];
uint8_t g_indexPlane[kIndexPlaneBytes];
int g_palette[16][4];
uint8_t g_previewBmp[kPreviewBytes];
uint8_t g_outBmp[kOutBmpBytes];
