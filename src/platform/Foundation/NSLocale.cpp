#include "platform/Foundation/NSLocale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

std::vector<std::string> NSLocale::preferredLanguages() {
    std::string_view named;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char *value = std::getenv(variable); value != nullptr && *value != 0) {
            named = value;
            break;
        }
    // "ru_RU.UTF-8@variant": the encoding and the modifier say nothing of the language.
    named = named.substr(0, named.find_first_of(".@"));
    if (named.empty() || named == "C" || named == "POSIX") return {"en"};
    std::string tag;
    for (char c : named)
        tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The region in capitals, as the system writes it.
    if (size_t dash = tag.find('-'); dash != std::string::npos)
        for (size_t i = dash + 1; i < tag.size(); i++)
            tag[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[i])));
    return {tag};
}

} // namespace platform
