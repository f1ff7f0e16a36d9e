// Names derived from a source path: the extension test, the base name the
// screen files are named from, and the name of the test bitmap.
#pragma once

#include "platform/CString.h"

// The path without trailing single-byte white space.
CString TrimmedPath(const CString& path);
// True when the trimmed path ends in ".bmp" in any letter case.
bool HasBmpExtension(const CString& path);
// The trimmed path without its last four characters (its ".bmp").
CString OutputBaseName(const CString& path);
// The base name with "TEST_" put after its last folder separator, then ".bmp".
CString TestBitmapName(const CString& path);
