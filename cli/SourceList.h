// The pictures a command line names: a folder among its files stands for the
// pictures directly inside it, as a folder dropped on the window does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SourceList {
    std::vector<std::string> files;  // in the order given, each folder's pictures sorted by name
    std::string failure;             // what stops the run before it starts ("DIR: ..."); empty when none
};

// The files of paths with each folder replaced by its pictures; a folder
// without any, or more than limit files in all, is a failure.
SourceList PicturesNamed(const std::vector<std::string>& paths, size_t limit);
