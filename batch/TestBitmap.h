// The "TEST_" bitmap: the preview's picture area as a 24-bit BMP beside the source.
#pragma once

#include "platform/CString.h"

CString WriteTestBitmap(int nFile);
