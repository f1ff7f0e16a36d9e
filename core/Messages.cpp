// Texts through the message catalogue bound at start-up (files/MessageCatalogue).
#include "core/Messages.h"

#include <libintl.h>

#include "core/TextDomain.h"

namespace msg {

const char* Tr(const char* english) {
    // The empty text names the catalogue's header in gettext: never look it up.
    if (english == nullptr || english[0] == '\0') return english;
    return dgettext(kTextDomain, english);
}

std::string Fill(const char* english, std::initializer_list<std::string> names) {
    std::string filled;
    for (const char* at = Tr(english); *at != '\0'; ++at) {
        const size_t index = static_cast<size_t>(at[1] - '1');
        if (at[0] == '%' && at[1] >= '1' && at[1] <= '9' && index < names.size()) {
            filled += names.begin()[index];
            ++at;
        } else {
            filled += *at;
        }
    }
    return filled;
}

std::string Fill(const char* english, const std::string& first, const std::string& second, const std::string& third) {
    return Fill(english, {first, second, third});
}

}  // namespace msg
