#pragma once
// The credits: the game's name and version, then who made it, in sections, with links that open web pages or
// a new mail. In builds with the developers' tools two blank lines form a hidden switch that turns debug
// mode on for the rest of the process.

#include <cstdint>

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class CreditScreen : public BaseMenuScreen {
public:
    // Clicks the hidden switch needs: the first blank line this often, then the second this often.
    static constexpr int32_t FIRST_CLICKS = 4;
    static constexpr int32_t SECOND_CLICKS = 2;
    // Where the players' mail goes (the credits' mail link and the debug screen's test mails).
    static constexpr const char *SUPPORT_MAIL = "support@zerel.example";

    explicit CreditScreen(ZerelGame *game);
    vuz::Ref<vuz::Screen> getParentScreen() override;

    int32_t clickCount1 = 0;
    int32_t clickCount2 = 0;

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<CreditScreen>(game); }

private:
    void heading(const char *key);
};

} // namespace zerel
