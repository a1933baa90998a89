#pragma once
// The desktop user's language. It is read from the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, the order in which the C library and ICU read them, so the system's own views and the game's default
// locale agree.

#include <string>
#include <vector>

namespace platform {

class NSLocale {
public:
    // The user's languages, most preferred first, as language tags: the desktop's one ("ru-RU", "pt-BR",
    // "de"); "en" when the environment names none, or only the C or POSIX locale.
    static std::vector<std::string> preferredLanguages();
};

} // namespace platform
