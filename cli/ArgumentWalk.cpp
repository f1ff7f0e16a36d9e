// Walking the words of a command line.
#include "cli/ArgumentWalk.h"

#include <optional>

bool CArgumentWalk::Next(std::string& word, bool& file) {
    while (m_next < m_args.size()) {
        word = m_args[m_next++];
        if (!m_onlyFiles && word == "--") {
            m_onlyFiles = true;
            continue;
        }
        file = m_onlyFiles || word.empty() || word[0] != '-' || word == "-";
        return true;
    }
    return false;
}

namespace {

// The '=' of a long option that carries its value, or npos.
size_t ValueSign(const std::string& word) { return word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos; }

}  // namespace

std::string CArgumentWalk::OptionName(const std::string& word) { return word.substr(0, ValueSign(word)); }

bool CArgumentWalk::TakeValue(const std::string& word, std::string& value) {
    if (const size_t sign = ValueSign(word); sign != std::string::npos) {
        value = word.substr(sign + 1);
        return true;
    }
    if (m_next >= m_args.size()) return false;
    value = m_args[m_next++];
    return true;
}

bool ParseScreenMode(const std::string& text, ScreenMode& mode) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const std::optional<ScreenMode> known =
        text.empty() || text.size() > 2 ? std::nullopt : ModeFromNumber(std::stoi(text));
    if (known) mode = *known;
    return known.has_value();
}
