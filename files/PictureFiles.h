// Which files the program takes as pictures, and the pictures in a folder:
// the one place that says what a dropped or opened folder adds to the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// True for a file name the converters take as a picture: today a name ending
// in ".bmp" in any letter case, as the input stage asks.
bool IsPictureName(const std::string& path);

// The picture files directly inside the folder (not in folders within it),
// sorted by name, at most limit of them: a caller that gets limit back may be
// missing some. Entries that cannot be read are left out; a folder that
// cannot be read gives none.
std::vector<std::string> PicturesInFolder(const std::string& folder, size_t limit);
