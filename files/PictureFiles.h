// Which files the program takes as pictures, and the pictures in a folder:
// the one place that says what a dropped or opened folder adds to the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// True for a file name the converters take as a picture: a name ending in
// the extension of a bitmap, PNG, JPEG or GIF, in any letter case. (The
// input stage tells the format by the bytes; the name only picks the files
// of a folder.)
bool IsPictureName(const std::string& path);

// The picture files directly inside the folder (not in folders within it),
// sorted by name, at most limit of them: a caller that gets limit back may be
// missing some. Entries that cannot be read are left out; a folder that
// cannot be read gives none.
std::vector<std::string> PicturesInFolder(const std::string& folder, size_t limit);

// The paths a drop or an open gives, with each folder among them replaced by
// the pictures inside it; every other path stays as it is, in its place. At
// most limit paths: a caller that gets limit back may be missing some.
std::vector<std::string> PicturesAmong(const std::vector<std::string>& paths, size_t limit);

// The name after the last folder separator.
std::string FileNameOf(const std::string& path);
// The folder a path names, or the folder holding the file it names.
std::string FolderOf(const std::string& path);
