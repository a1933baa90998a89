#pragma once
// Internal to the system views: their own words in the seven languages the game is written in, picked by the
// desktop's language (NSLocale), as the system's own windows follow the system's language rather than the
// application's; English for any other language and for words the table lacks.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SystemViewText {
public:
    // The languages as the game's bundles name them, English first.
    static const std::array<const char *, 7> LANGUAGES;

    // The one of them the views speak on this desktop: the desktop's language, Brazilian Portuguese for the
    // Portuguese of any place but Portugal, English for a language that is not among them.
    static std::string language();
    // The English words in that language, with "{0}", "{1}" replaced by the arguments.
    static std::string text(std::string_view english, const std::string &language,
                            const std::vector<std::string> &arguments = {});
};

} // namespace platform
