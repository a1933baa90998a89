// Every text of the game, in each of its seven languages, wrapped at every width a label could give it: no
// line starts with the ; : ! or ? that French sets off with a space, and no value the game fills in is pushed
// alone onto a line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/HUD/HUD.h"
#include "engine/managers/MM.h"
#include "support/game/HudFixture.h"
#include "support/game/TextLines.h"

namespace zerel {
namespace {

// The keys of the English bundle, which has them all.
std::vector<std::string> bundleKeys() {
    std::ifstream in(std::filesystem::path(ZEREL_ASSETS) / "i18n" / "bundle.properties");
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos)
            keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

TEST(TextLineBreakTest, NoLineStartsWithAMarkOrHoldsAValueAlone) {
    test::HudFixture fixture;
    fixture.build();
    const std::vector<std::string> keys = bundleKeys();
    ASSERT_GT(keys.size(), 100u);
    for (const char *code : {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"}) {
        SCOPED_TRACE(code);
        MM::INSTANCE().setLocale(code, false);
        for (const std::string &key : keys) {
            const std::string text = MM::format(key, {vuz::Value(12), vuz::Value(345)});
            if (text.find_first_of(";:!?0123456789") == std::string::npos) continue;
            EXPECT_EQ(test::strayLine(*HUD::bodyFont, text), "") << key << ": " << text;
        }
    }
    MM::INSTANCE().setLocale("en", false);
}

} // namespace
} // namespace zerel
