// ConvertFile: converts one file of the list with the selected mode's converter.
#pragma once

#include "platform/CString.h"

// Empty text on success, else the converter's message. An unknown mode converts nothing.
CString ConvertFile(int nFile);
