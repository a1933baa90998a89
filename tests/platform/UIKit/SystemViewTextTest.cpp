/*
 * Follows the desktop's language from the locale variables to the words on the system's views.
 * NSLocale::preferredLanguages() turns the variables into a language tag, and
 * SystemViewText::language() settles on a language the views can speak. SystemViewText::text()
 * then looks up the English words, which serve as the key, and fills in the arguments. The second
 * test passes the language directly, so it does not depend on the environment.
 */
#include "platform/UIKit/SystemViewText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation/NSLocale.h"
#include "support/ios/ScopedVariables.h"

namespace platform {
namespace {

using vuz::test::ScopedVariables;

// The locale variables as a desktop sets them, the language tag the system reports and the language its own
// views speak.
TEST(SystemViewTextTest, TheViewsSpeakTheDesktopsLanguage) {
    struct Case {
        std::optional<std::string> all, messages, lang;
        const char *tag;
        const char *spoken;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG: with pl, ru and de set in this order,
    // pl wins. The tag drops encoding and modifier, so "de_AT.ISO-8859-1@euro" gives "de-AT".
    // Portuguese from anywhere but Portugal is spoken as pt_BR. Japanese keeps its tag "ja-JP"
    // while the views fall back to English, and "POSIX" in LC_ALL hides the Russian LANG.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru-RU", "ru"},
        // Set but empty is unset.
        {"", "", "de_DE.UTF-8", "de-DE", "de"},
        {"pl_PL.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "pl-PL", "pl"},
        {std::nullopt, "fr_FR.UTF-8", "de_DE.UTF-8", "fr-FR", "fr"},
        {std::nullopt, std::nullopt, "de_AT.ISO-8859-1@euro", "de-AT", "de"},
        {std::nullopt, std::nullopt, "pt_PT.UTF-8", "pt-PT", "pt_PT"},
        {std::nullopt, std::nullopt, "pt_BR.UTF-8", "pt-BR", "pt_BR"},
        {std::nullopt, std::nullopt, "pt_AO.UTF-8", "pt-AO", "pt_BR"},
        {std::nullopt, std::nullopt, "fr", "fr", "fr"},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ja-JP", "en"},
        {std::nullopt, std::nullopt, "en_GB.UTF-8", "en-GB", "en"},
        {std::nullopt, std::nullopt, "C.UTF-8", "en", "en"},
        {"POSIX", std::nullopt, "ru_RU.UTF-8", "en", "en"},
        {std::nullopt, std::nullopt, std::nullopt, "en", "en"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang.value_or("-") + " " + c.tag);
        // Both calls below must follow the variables anew in each round; an answer remembered from
        // the first case would fail the second.
        ScopedVariables desktop({{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
        EXPECT_EQ(NSLocale::preferredLanguages(), std::vector<std::string>{c.tag});
        EXPECT_EQ(SystemViewText::language(), c.spoken);
    }
}

TEST(SystemViewTextTest, TheViewsWordsInEachLanguageWithTheirArguments) {
    struct Case {
        const char *language;
        const char *english;
        std::vector<std::string> arguments;
        const char *shown;
    };
    // Arguments replace {0} and {1} by position, so "2" and "7" give "2 de 7". An unknown language
    // or unknown words give the English back unchanged instead of failing.
    const Case cases[] = {
        {"ru", "Sign In", {}, "Войти"},
        {"de", "Not Now", {}, "Jetzt nicht"},
        {"pl", "Done", {}, "Gotowe"},
        {"pt_PT", "Your rank: {0} of {1}", {"2", "7"}, "A sua posição: 2 de 7"},
        {"pt_BR", "Your rank: {0} of {1}", {"2", "7"}, "Sua posição: 2 de 7"},
        {"fr", "Your rank: {0} of {1}", {"1", "1"}, "Votre rang\u00a0: 1 sur 1"},
        {"en", "Your rank: {0} of {1}", {"3", "4"}, "Your rank: 3 of 4"},
        {"ja", "Done", {}, "Done"},
        {"ru", "Words the table lacks", {}, "Words the table lacks"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.english);
        EXPECT_EQ(SystemViewText::text(c.english, c.language, c.arguments), c.shown);
    }
    // Every word the system's views show has its own form in each language but English.
    for (const char *english : {"Sign In", "Not Now", "Sign in to keep your achievements and scores.", "Done",
                                "Leaderboards", "Achievements", "Loading\u2026", "Not signed in.", "No scores yet.",
                                "No achievements yet.", "Your rank: {0} of {1}", "Completed", "In progress",
                                "New Message", "To:", "Subject:", "Cancel", "Send", "The message could not be sent."})
        for (const char *language : SystemViewText::LANGUAGES) {
            SCOPED_TRACE(std::string(language) + " " + english);
            // Since a missing entry falls back to English, text equal to its key reveals a gap in
            // the table. A translation spelled just like the English would fail here too. No
            // arguments are passed, so the placeholders must stay in the English text.
            EXPECT_EQ(SystemViewText::text(english, language) == english, std::string(language) == "en");
        }
}

} // namespace
} // namespace platform
