// The built game as the player runs it, on a data folder whose settings and hints stores are large and valid
// (near the bound on a store's size): it starts a run and closes cleanly, with every entry of both stores kept.

#include "support/ios/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Foundation/NSMutableDictionary.h"

namespace vuz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::NSMutableDictionary;
using platform::NSNumber;

// Loaded machines and the sanitizer build start the game slowly. Stores that cost time with the square of their
// keys took minutes here, each time they were read or written.
constexpr auto LARGE_STORES_WAIT = 120s;
// About 50 MiB of XML: one integer a key.
constexpr int KEYS = 1000000;

std::string keyOf(int i) {
    return "ACH_PROGRESS_" + std::to_string(i);
}

TEST(LargeStoresProcess, TheGameStartsAndClosesOnLargeStoresKeepingEveryEntry) {
    // Off screen, with no display named: libdbus would start a session bus for one, and leak doing so.
    GameProcess::Options options;
    options.environment = {{"DISPLAY", ""}};
    GameProcess game(options);
    fs::create_directories(game.libraryFolder());
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (int i = 0; i < KEYS; i++)
        text += "\t<key>" + keyOf(i) + "</key>\n\t<integer>" + std::to_string(i) + "</integer>\n";
    text += "</dict>\n</plist>\n";
    const fs::path settings = game.libraryFolder() / ".tavrino.plist";
    const fs::path hints = game.libraryFolder() / "hints.save.plist";
    for (const fs::path &store : {settings, hints})
        std::ofstream(store, std::ios::binary) << text;

    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.waitForFile(game.localFolder() / "world.json", LARGE_STORES_WAIT)) << game.output();
    game.terminate();
    ASSERT_EQ(game.wait(LARGE_STORES_WAIT), 0) << game.output();

    for (const fs::path &store : {settings, hints}) {
        SCOPED_TRACE(store);
        auto read = NSMutableDictionary::dictionaryWithContentsOfFile(store.string());
        ASSERT_TRUE(read.has_value());
        if (store == settings) {
            EXPECT_NE(read->objectForKey("lastVersion"), nullptr) << "the game's own settings are kept beside them";
        }
        for (int i : {0, KEYS / 2, KEYS - 1}) {
            const NSMutableDictionary::Value *value = read->objectForKey(keyOf(i));
            ASSERT_NE(value, nullptr) << keyOf(i);
            EXPECT_EQ(std::get<NSNumber>(*value).intValue(), i);
        }
        EXPECT_GE(read->entries().size(), static_cast<size_t>(KEYS));
    }
}

} // namespace
} // namespace vuz::test
