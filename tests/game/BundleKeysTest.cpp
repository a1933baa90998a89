// Every text key the game can ask for is in each of the seven language files itself (a key that only the
// English base file has shows English; one that none has shows the raw key). The keys come from two places:
// the literal keys of the sources, and the keys the content asks the media manager for while every upgrade,
// achievement, altar, status, piece of the warrior's kit, demon and lesson gives its texts.
#include "engine/managers/MM.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/component/Status.h"
#include "game/features/Altar.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"
#include "game/mode/PuzzleEnum.h"
#include "game/mode/TutorialPhase.h"
#include "game/monsters/TavrinoDemon.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "support/game/Board.h"
#include "support/game/Kit.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/I18NBundle.h"

namespace zerel {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The keys of one language file, without its parents.
std::set<std::string> keysOf(const fs::path &file) {
    std::set<std::string> keys;
    std::istringstream in(readAll(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos)
            keys.insert(line.substr(0, line.find('=')));
    return keys;
}

// The key of every text the sources name outright: the media manager's literal keys (either side of a choice
// too), menu entries, the prefixes that only texts use, and the one-time hints' keys.
std::set<std::string> literalKeys() {
    // A whole key: capitals, digits and at least one inner underscore, in quotes.
    const std::string key = "\"([A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9])\"";
    static const std::regex formatted("MM::format\\(\\s*" + key + "\\s*[,)]");
    static const std::regex either("MM::format\\([^;\"]*\\?\\s*" + key + "\\s*:\\s*" + key + "\\s*[,)]");
    static const std::regex event("Event>\\(\\s*" + key);
    static const std::regex prefixed("\"((?:MENU|ENTITY|STATUS|GOD)_[A-Z0-9_]*[A-Z0-9])\"");
    static const std::regex hint("(?:Hint>\\(|hint\\([^,;]+,\\s*|HINT_KEY = )" + key);
    std::set<std::string> keys;
    for (const char *folder : {"engine", "game"})
        for (auto &entry : fs::recursive_directory_iterator(fs::path(ZEREL_SOURCES) / folder)) {
            if (!entry.is_regular_file()) continue;
            std::istringstream in(readAll(entry.path()));
            for (std::string line; std::getline(in, line);) {
                if (line.find("//") != std::string::npos) line = line.substr(0, line.find("//"));
                auto each = [&](const std::regex &pattern, const std::string &prefix) {
                    for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
                        for (size_t group = 1; group < it->size(); group++)
                            if ((*it)[group].matched) keys.insert(prefix + (*it)[group].str());
                };
                each(formatted, "");
                each(either, "");
                each(event, "");
                each(prefixed, "");
                each(hint, "HINT_");
            }
        }
    return keys;
}

// Answers in English and remembers every key it was asked for.
class RecordingBundle : public vuz::I18NBundle {
public:
    explicit RecordingBundle(vuz::Ref<vuz::I18NBundle> english) : english_(std::move(english)) {}
    std::string format(const std::string &key, const std::vector<vuz::Value> &args) const override {
        asked.insert(key);
        return english_->format(key, args);
    }
    mutable std::set<std::string> asked;

private:
    vuz::Ref<vuz::I18NBundle> english_;
};

// The keys the content asks for while it gives every text a player can meet.
std::set<std::string> askedKeys(test::Board &board) {
    auto english = vuz::I18NBundle::createBundle(
        vuz::make<vuz::FileHandle>((fs::path(ZEREL_ASSETS) / "i18n" / "bundle").string()), vuz::Locale());
    auto recording = vuz::make<RecordingBundle>(english);
    auto previous = MM::INSTANCE().bundle;
    MM::INSTANCE().bundle = recording;

    // Every upgrade an altar, a gift or the upgrade screens can show, each step of a chain on its own.
    for (auto &choice : Choice::values()) {
        if (choice == Choice::startDummyChoice()) continue; // a streak counter, never offered
        choice->getName();
        choice->getDesc();
    }
    for (auto &achievement : Achievements::getArray()) {
        achievement->getName();
        achievement->getBasicDesc();
    }
    auto altar = vuz::make<Altar>();
    for (God *god :
         {&God::filler(), &God::artemis(), &God::zeus(), &God::athena(), &God::hermes(), &God::hephaestus()}) {
        altar->god = god;
        altar->getName();
        altar->getFound();
    }
    for (int type = 1; type < Status::NUM_TYPES; type++)
        Status::create(static_cast<Status::Type>(type), 1)->getDescription();
    // The kit's pieces are inspected; the demons are inspected and name the warrior's death.
    test::Kit kit(board);
    for (vuz::Ref<Entity> piece :
         {vuz::Ref<Entity>(kit.spear), vuz::Ref<Entity>(kit.boots), vuz::Ref<Entity>(kit.buckler)}) {
        piece->getName();
        piece->getInfo();
    }
    int s = 1;
    for (auto create : {&TavrinoDemon::createSword, &TavrinoDemon::createBow, &TavrinoDemon::createBomb,
                        &TavrinoDemon::createWizard}) {
        auto demon = create(board.at(2, s++));
        demon->getName();
        demon->getInfo();
        demon->getCause();
    }
    for (auto *puzzle : PuzzleEnum::values()) {
        MM::format(puzzle->nameKey);
        if (puzzle->hintKey.rfind("MENU_", 0) == 0) MM::format(puzzle->hintKey);
        for (auto &phase : puzzle->phases)
            if (phase->completionTextKey) MM::format(*phase->completionTextKey);
    }

    MM::INSTANCE().bundle = previous;
    return recording->asked;
}

TEST(BundleKeysTest, EveryKeyTheGameAsksForIsInEveryLanguage) {
    test::Board board;
    std::set<std::string> keys = literalKeys();
    const size_t literal = keys.size();
    std::set<std::string> asked = askedKeys(board);
    keys.insert(asked.begin(), asked.end());
    // The scan and the content each find the bulk of the texts.
    EXPECT_GT(literal, 100u);
    EXPECT_GT(asked.size(), 100u);
    for (const char *suffix : {"", "_de", "_fr", "_pl", "_pt_BR", "_pt_PT", "_ru"}) {
        auto present = keysOf(fs::path(ZEREL_ASSETS) / "i18n" / ("bundle" + std::string(suffix) + ".properties"));
        ASSERT_FALSE(present.empty()) << suffix;
        for (auto &key : keys)
            EXPECT_TRUE(present.count(key)) << "bundle" << suffix << " has no " << key;
    }
}

} // namespace
} // namespace zerel
