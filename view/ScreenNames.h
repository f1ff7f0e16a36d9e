// The two pages of an interlaced screen file pair.
#pragma once

#include <string>

// For the first or second page of an interlaced SCREEN 6 or 7 picture
// (".S60"/".S61", ".S70"/".S71", or as other MSX tools name them ".SC6"/".S16",
// ".SC7"/".S17"), the name of the other page and which of the two this one
// is; false for every other name.
bool InterlacePartner(const std::string& path, std::string& partner, bool& isSecondPage);
