// Every count an upgrade's description states, in each of the seven languages, is the one its rule uses:
// the turns in a row a kill streak needs, the hearts a heal gives, the tiles a bash covers or a range gains,
// the turns a shield lasts, the energy a kill restores. The rules are measured on a fresh warrior's kit; the
// texts are read from the game's own language files.
#include "game/upgrades/Choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/HUD/Resource.h"
#include "engine/component/Mortality.h"
#include "engine/component/Status.h"
#include "engine/managers/MM.h"
#include "game/abilities/Bash.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Leap.h"
#include "game/abilities/Passives.h"
#include "game/abilities/Throw.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"
#include "game/upgrades/PassiveChoice.h"
#include "support/game/Board.h"
#include "support/game/Kit.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Locale.h"
#include "vuz/utils/Text.h"

namespace zerel {
namespace {

namespace fs = std::filesystem;
using vuz::Ref;

// The words that state a count of two or more, lower case, per language file. A count of one is told by the
// singular alone (an article, or no word at all in Polish and Russian), so a text that states one of them
// where the rule has one, or none where it has more, is what this catches. Digits count too.
struct Language {
    std::string file;
    vuz::Locale locale;
    std::map<std::string, int> words;
};

const std::vector<Language> &languages() {
    static const std::map<std::string, int> portuguese = {{"dois", 2},     {"duas", 2},   {"segundo", 2},
                                                          {"segunda", 2},  {"três", 3},   {"terceiro", 3},
                                                          {"terceira", 3}, {"quatro", 4}, {"cinco", 5}};
    static const std::vector<Language> all = {
        {"bundle",
         vuz::Locale(),
         {{"two", 2},
          {"twice", 2},
          {"second", 2},
          {"every other", 2},
          {"three", 3},
          {"third", 3},
          {"four", 4},
          {"five", 5}}},
        {"bundle_de",
         vuz::Locale("de"),
         {{"zwei", 2},
          {"zweimal", 2},
          {"zweite", 2},
          {"zweiten", 2},
          {"zweiter", 2},
          {"zweites", 2},
          {"drei", 3},
          {"dritte", 3},
          {"dritten", 3},
          {"vier", 4},
          {"fünf", 5}}},
        {"bundle_fr",
         vuz::Locale("fr"),
         {{"deux", 2},
          {"deuxième", 2},
          {"second", 2},
          {"seconde", 2},
          {"trois", 3},
          {"troisième", 3},
          {"quatre", 4},
          {"cinq", 5}}},
        {"bundle_pl",
         vuz::Locale("pl"),
         {{"dwa", 2},     {"dwie", 2},   {"dwóch", 2},    {"dwu", 2},   {"dwoma", 2},   {"dwiema", 2},
          {"drugi", 2},   {"druga", 2},  {"drugie", 2},   {"drugą", 2}, {"drugiej", 2}, {"drugiego", 2},
          {"trzy", 3},    {"trzech", 3}, {"trzema", 3},   {"trzem", 3}, {"trzeci", 3},  {"trzecia", 3},
          {"trzecią", 3}, {"cztery", 4}, {"czterech", 4}, {"pięć", 5},  {"pięciu", 5}}},
        {"bundle_pt_BR", vuz::Locale("pt", "BR"), portuguese},
        {"bundle_pt_PT", vuz::Locale("pt", "PT"), portuguese},
        {"bundle_ru", vuz::Locale("ru"), {{"два", 2},    {"две", 2},    {"двух", 2},   {"двум", 2},   {"двумя", 2},
                                          {"дважды", 2}, {"второй", 2}, {"вторая", 2}, {"второе", 2}, {"второго", 2},
                                          {"вторую", 2}, {"три", 3},    {"трёх", 3},   {"трех", 3},   {"трём", 3},
                                          {"тремя", 3},  {"третий", 3}, {"третья", 3}, {"четыре", 4}, {"четырёх", 4},
                                          {"пять", 5},   {"пяти", 5}}},
    };
    return all;
}

// The text's words, lower case; punctuation, apostrophes and blanks part them.
std::vector<std::string> wordsOf(const std::string &text) {
    // The no-break space the bundles put before numbers separates words too.
    static const std::u16string parts = u" \u00A0.,;:!?'’\"()«»{}-";
    std::vector<std::string> words;
    std::u16string word;
    for (char16_t unit : vuz::toUtf16(text) + u" ") {
        if (parts.find(unit) == std::u16string::npos) {
            word += vuz::toLowerCase(unit);
        } else if (!word.empty()) {
            words.push_back(vuz::toUtf8(word));
            word.clear();
        }
    }
    return words;
}

// The counts of two or more a text states, in ascending order.
std::vector<int> countsIn(const std::string &text, const Language &language) {
    std::vector<int> counts;
    auto words = wordsOf(text);
    for (size_t at = 0; at < words.size(); at++) {
        if (std::all_of(words[at].begin(), words[at].end(), [](char c) { return c >= '0' && c <= '9'; })) {
            counts.push_back(std::stoi(words[at]));
            continue;
        }
        for (auto &[phrase, value] : language.words) {
            auto phraseWords = wordsOf(phrase);
            if (at + phraseWords.size() <= words.size() &&
                std::equal(phraseWords.begin(), phraseWords.end(), words.begin() + static_cast<long>(at)))
                counts.push_back(value);
        }
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

// The description keys of the choices, from the base language file.
std::vector<std::string> descriptionKeys() {
    std::ifstream in(fs::path(ZEREL_ASSETS) / "i18n" / "bundle.properties", std::ios::binary);
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        auto key = line.substr(0, line.find('='));
        if (key.rfind("CHOICE_", 0) == 0 && key.size() > 5 && key.compare(key.size() - 5, 5, "_DESC") == 0)
            keys.push_back(key);
    }
    return keys;
}

// What a description key's rule counts, measured on a fresh kit, with the arguments its text is given.
struct Rule {
    std::vector<int> counts;
    std::vector<vuz::Value> args;
};

class ChoiceDescriptionsTest : public ::testing::Test {
protected:
    ChoiceDescriptionsTest() { board.place(board.player, 4, 5); }
    Player &warrior() { return *board.player; }
    Tile *centre() { return board.at(4, 5); }

    // The bash of a fresh kit with the choices taken in order.
    Bash &bashAfter(std::initializer_list<Ref<Choice>> choices) {
        kits.emplace_back(board);
        for (auto &choice : choices)
            choice->takeChoice();
        Bash &bash = *kits.back().buckler->bash;
        bash.user = &warrior();
        return bash;
    }
    // The turns a status lasts on the warrior after a bash with the choice.
    int statusTurnsAfterBash(const Ref<Choice> &choice, Status::Type type) {
        Bash &bash = bashAfter({choice});
        warrior().removeStatus(type);
        auto demon = test::demonAt(test::along(centre(), 0, 1));
        EXPECT_TRUE(bash.useOnTile(&warrior(), demon->tile));
        auto status = warrior().Entity::getStatus(type);
        int turns = status ? status->getTurnsRemaining() : 0;
        demon->disintergrate();
        return turns;
    }
    // The streak a kill-streak choice asks for, and the health its reward gives at one short of full.
    int streakOf(const Ref<Choice> &choice) {
        choice->takeChoice();
        return warrior().consecutiveKillTurns->getMax();
    }
    int healedBy(const std::function<void()> &reward) {
        warrior().health->setValue(1);
        int before = warrior().health->getValue();
        reward();
        return warrior().health->getValue() - before;
    }

    std::map<std::string, Rule> measure() {
        std::map<std::string, Rule> rules;
        auto ahead = test::along(centre(), 0, 1);
        rules["CHOICE_BASH_CONE_DESC"].counts = {
            static_cast<int>(bashAfter({Choice::bashCone()}).getAffectedTiles(ahead).size())};
        rules["CHOICE_BASH_CONE2_DESC"].counts = {bashAfter({Choice::bashCone(), Choice::bashCone2()}).aoeRange};
        // The warrior recoils as far as the bash knocks.
        rules["CHOICE_BASH_SELF_KNOCK_DESC"].counts = {bashAfter({Choice::bashSelfKnock()}).force};
        rules["CHOICE_BASH_PROT_DESC"].counts = {statusTurnsAfterBash(Choice::bashShielding(), Status::Type::SHIELD)};
        rules["CHOICE_BASH_PROT2_DESC"].counts = {statusTurnsAfterBash(Choice::bashShielding2(), Status::Type::INVULN)};

        test::Kit leaps(board);
        int leapRange = leaps.boots->leap->maxRange;
        Choice::leapDistChoice()->takeChoice();
        rules["CHOICE_LEAP_DIST_DESC"].counts = {leaps.boots->leap->maxRange - leapRange};

        test::Kit throws(board);
        int javelinRange = throws.spear->javlin->maxRange, beamRange = throws.spear->beam->maxRange;
        Choice::throwDist()->takeChoice();
        rules["CHOICE_THROW_DIST_DESC"].counts = {throws.spear->javlin->maxRange - javelinRange};
        rules["CHOICE_THROW_DIST_ALT_DESC"].counts = {throws.spear->beam->maxRange - beamRange};

        for (auto [key, choice] : {std::pair{"CHOICE_FORTITUDE_DESC", Choice::fortitude()},
                                   std::pair{"CHOICE_FORTITUDE2_DESC", Choice::fortitude2()},
                                   std::pair{"CHOICE_FORTITUDE3_DESC", Choice::fortitude3()}}) {
            int hearts = warrior().health->getMax();
            choice->takeChoice();
            rules[key].counts = {warrior().health->getMax() - hearts};
        }

        auto bloodlust = vuz::make<Passives::BloodlustPassive>();
        rules["CHOICE_BLOODLUST_DESC"] = {{bloodlust->getEnergyRestored()}, {bloodlust->getEnergyRestored()}};

        rules["CHOICE_COMBO_REFRESH_DESC"].counts = {streakOf(Choice::surgeChoice())};
        rules["CHOICE_COMBO_AGILITY_DESC"].counts = {streakOf(Choice::agilityChoice())};
        auto regeneration = dynamic_cast<PassiveChoice &>(*Choice::regenerationChoice()).passive;
        int streak = streakOf(Choice::regenerationChoice());
        rules["CHOICE_COMBO_HEAL_DESC"].counts = {
            streak, healedBy([&] {
                std::static_pointer_cast<Passives::ConsecutiveKillsPassive>(regeneration)->doEffect(warrior());
            })};
        auto fleece = vuz::make<Passives::FleeceDescendPassive>();
        rules["CHOICE_PASSIVE_FLEECE_DESC"].counts = {healedBy([&] { fleece->trigger(warrior()); })};
        return rules;
    }

    test::Board board;
    std::vector<test::Kit> kits;
};

TEST_F(ChoiceDescriptionsTest, EveryStatedCountIsTheRulesInEveryLanguage) {
    auto rules = measure();
    // The streak the three rewards share is the one the HUD's skulls count.
    EXPECT_EQ(rules["CHOICE_COMBO_HEAL_DESC"].counts[0], 3);
    auto keys = descriptionKeys();
    ASSERT_GT(keys.size(), 30u);
    for (auto &[key, rule] : rules)
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    for (auto &language : languages()) {
        SCOPED_TRACE(language.file);
        auto bundle = vuz::I18NBundle::createBundle(
            vuz::make<vuz::FileHandle>((fs::path(ZEREL_ASSETS) / "i18n" / "bundle").string()), language.locale);
        ASSERT_EQ(bundle->getLocale().toString(), language.locale.toString());
        for (auto &key : keys) {
            SCOPED_TRACE(key);
            auto found = rules.find(key);
            std::vector<int> expected;
            std::vector<vuz::Value> args;
            if (found != rules.end()) {
                for (int count : found->second.counts)
                    if (count >= 2) expected.push_back(count);
                args = found->second.args;
            }
            std::sort(expected.begin(), expected.end());
            std::string text = bundle->format(key, args);
            EXPECT_EQ(countsIn(text, language), expected) << text;
        }
    }
}

// The reader of counts itself: inflected words, phrases, digits, and no count inside a longer word.
TEST(ChoiceDescriptionCountsTest, ReadsCountsFromWords) {
    auto &english = languages()[0], &russian = languages()[6], &german = languages()[1];
    EXPECT_EQ(countsIn("Kill in three turns in a row.", english), std::vector<int>{3});
    EXPECT_EQ(countsIn("Every other leap; twice 12 tiles.", english), (std::vector<int>{2, 2, 12}));
    EXPECT_EQ(countsIn("Someone threw it at a network.", english), std::vector<int>{});
    EXPECT_EQ(countsIn("Убивай демона Три хода подряд.", russian), std::vector<int>{3});
    EXPECT_EQ(countsIn("Jeder zweite Sprung, Dreieck.", german), std::vector<int>{2});
}

} // namespace
} // namespace zerel
