// Word lists for the help and the refusals.
#include "core/Choices.h"

#include "core/Messages.h"

std::string WordList(std::span<const char* const> words) {
    std::string list;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += msg::Tr(i + 1 == words.size() ? msg::Mark(" or ") : msg::Mark(", "));
        list += words[i];
    }
    return list;
}

std::string ModeWord(ScreenMode mode) { return std::to_string(Facts(mode).number); }

std::optional<ScreenMode> FindModeWord(const std::string& word) {
    for (ScreenMode mode : kTypedModes) {
        if (word == ModeWord(mode)) return mode;
    }
    return std::nullopt;
}

std::string ModeWordList() {
    std::string words[kTypedModes.size()];
    const char* list[kTypedModes.size()];
    for (size_t i = 0; i < kTypedModes.size(); ++i) {
        words[i] = ModeWord(kTypedModes[i]);
        list[i] = words[i].c_str();
    }
    return WordList(list);
}
