// Names derived from a source path: the extension test, the base name the
// screen files are named from, and the name of the test bitmap.
#pragma once

#include <string>

// The path without trailing single-byte white space.
std::string TrimmedPath(const std::string& path);
// True when the trimmed path ends in ".bmp" in any letter case.
bool HasBmpExtension(const std::string& path);
// The trimmed path without its extension: the last four characters of a
// ".bmp" name, else from the last dot of the file's name on (a name that
// only starts with a dot, or has none, is kept whole).
std::string OutputBaseName(const std::string& path);
// The base name with "TEST_" put after its last folder separator, then ".bmp".
std::string TestBitmapName(const std::string& path);
