// The words of a pixmill-cli command line, shared by the converter's and the
// viewer's options: file names, options, and options with a value given as
// "-s 5", "--screen 5" or "--screen=5".
#pragma once

#include <string>
#include <vector>

#include "core/ScreenMode.h"

class CArgumentWalk {
   public:
    explicit CArgumentWalk(const std::vector<std::string>& args) : m_args(args) {}

    // The next word; false at the end. file is true for a file name: a word
    // that does not start with '-', "-" alone, and every word after "--",
    // which itself is passed over.
    bool Next(std::string& word, bool& file);

    // The name of an option word: "--screen=5" gives "--screen".
    static std::string OptionName(const std::string& word);

    // The value of an option word: what follows '=' in "--screen=5", else the
    // next word, which is then used up. False when there is none.
    bool TakeValue(const std::string& word, std::string& value);

   private:
    const std::vector<std::string>& m_args;
    size_t m_next = 0;
    bool m_onlyFiles = false;
};

// A screen mode number: 2 to 8, 10 or 12.
bool ParseScreenMode(const std::string& text, ScreenMode& mode);
