// Writing a decoded picture as a PNG file.
#pragma once

#include <string>

#include "screenfile/VideoMemory.h"

// Encodes the picture as an 8-bit RGB PNG and writes it as path, replacing
// the file only once the whole of it is written; "-" is standard output.
// The PNG says in a text chunk that the viewer made it. Returns an empty
// text, else what failed.
std::string WritePngFile(const std::string& path, const ViewPicture& picture);

// True when the file at path begins as WritePngFile begins its PNGs: one the
// viewer made, which viewing again may replace.
bool IsViewerPng(const std::string& path);
