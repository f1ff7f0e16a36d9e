// Writing a decoded picture as a PNG file.
#pragma once

#include <string>

#include "screenfile/VideoMemory.h"

// Encodes the picture as an 8-bit RGB PNG and writes it as path, replacing
// the file only once the whole of it is written; "-" is standard output.
// Returns an empty text, else what failed.
std::string WritePngFile(const std::string& path, const ViewPicture& picture);
