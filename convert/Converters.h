// The converters, one per screen mode family. Each takes the number of a file
// in g_fileNames, leaves its results in the work area and returns an empty
// text on success, else the message for the user.
#pragma once

#include "platform/CString.h"

CString ConvertS05(int nFile);
CString ConvertS06(int nFile);
CString ConvertS07(int nFile);
CString ConvertS08(int nFile);
CString ConvertS10S12(int nFile);
