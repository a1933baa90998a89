// Every text of the game, in each of its seven languages, wrapped at every width a label could give it: no
// line starts with the ; : ! or ? that French sets off with a space, and no value the game fills in is pushed
// alone onto a line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/HUD/HUD.h"
#include "engine/managers/MM.h"
#include "support/game/HudFixture.h"
#include "support/game/TextLines.h"

namespace zerel {
namespace {

// Every key the game asks for, from the list of names, with whether its values are words (names) rather than
// numbers: a line may break before a name.
std::vector<std::pair<std::string, bool>> bundleKeys() {
    std::ifstream in(std::filesystem::path(ZEREL_ASSET_SOURCES) / "names.txt");
    std::vector<std::pair<std::string, bool>> keys;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, key, arguments, values;
        words >> kind >> key >> arguments >> values;
        if (kind == "key") keys.emplace_back(key, values == "words");
    }
    return keys;
}

TEST(TextLineBreakTest, NoLineStartsWithAMarkOrHoldsAValueAlone) {
    test::HudFixture fixture;
    fixture.build();
    const auto keys = bundleKeys();
    ASSERT_GT(keys.size(), 100u);
    for (const char *code : {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"}) {
        SCOPED_TRACE(code);
        MM::INSTANCE().setLocale(code, false);
        for (const auto &[key, words] : keys) {
            const std::string text = words ? MM::format(key, {vuz::Value(std::string("Bomb Bash"))})
                                           : MM::format(key, {vuz::Value(12), vuz::Value(345)});
            if (text.find_first_of(";:!?0123456789") == std::string::npos) continue;
            EXPECT_EQ(test::strayLine(*HUD::bodyFont, text), "") << key << ": " << text;
        }
    }
    MM::INSTANCE().setLocale("en", false);
}

} // namespace
} // namespace zerel
