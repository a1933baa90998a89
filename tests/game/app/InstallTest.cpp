#include "game/Install.h"

#include <gtest/gtest.h>

#include "engine/HUD/Slot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/entity/Player.h"

namespace zerel {
namespace {

// Makes the hints from empty seams, and puts every seam back as it was for the tests that follow.
struct Installed {
    Installed() {
        for (auto *hint : hints())
            *hint = nullptr;
        installContent();
    }
    ~Installed() {
        for (size_t i = 0; i < hints().size(); i++)
            *hints()[i] = before[i];
    }
    static std::vector<vuz::Ref<Hint> *> hints() {
        return {&Slot::NO_ITEM_HINT, &Mode::NULL_BUMP_HINT, &Mode::NO_SPEAR_EXIT_HINT, &Mode::WARNING_HINT,
                &Player::WAIT_HINT};
    }
    static std::vector<vuz::Ref<Hint>> current() {
        std::vector<vuz::Ref<Hint>> out;
        for (auto *hint : hints())
            out.push_back(*hint);
        return out;
    }
    const std::vector<vuz::Ref<Hint>> before = current();
};

TEST(InstallTest, EveryHintIsThereUnderItsKey) {
    Installed installed;
    std::vector<std::string> keys;
    for (auto *hint : Installed::hints()) {
        ASSERT_NE(*hint, nullptr);
        keys.push_back((*hint)->key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"EMPTY_ITEM_SLOT", "NULL_BUMP", "NO_SPEAR_EXIT", "NEW_WARNING", "NO_WAITING"}));
}

// A hint already made (a test's own) is kept.
TEST(InstallTest, HintsAlreadyMadeStay) {
    Installed installed;
    auto own = vuz::make<Hint>("OWN");
    Player::WAIT_HINT = own;
    installContent();
    EXPECT_EQ(Player::WAIT_HINT, own);
}

} // namespace
} // namespace zerel
