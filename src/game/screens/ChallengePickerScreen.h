#pragma once
// The numbered challenges of one difficulty in pages of 100: a tick (filled when won), the number and a name
// made from the challenge's seed; a tap starts that challenge. Entries at the page ends turn the page. The
// page and the scroll position are remembered per difficulty in the running mode's progress store.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/screens/BaseMenuScreen.h"

namespace vuz {
class Actor;
class Preferences;
} // namespace vuz

namespace zerel {

class Mode;
class NameGenerator;

class ChallengePickerScreen : public BaseMenuScreen {
public:
    static constexpr const char *PREF_SCROLL_FIRST = "SCROLL_FIRST";
    static constexpr const char *PREF_SCROLL_POS = "SCROLL_POS";
    static constexpr int64_t PAGE_SIZE = 100;
    static constexpr int64_t HIGHEST = 100000;

    // The running challenge mode's progress store, until the mode base offers it; the challenge modes
    // install it.
    static inline std::function<vuz::Ref<vuz::Preferences>(Mode &)> modePreferences;

    // title: localised; seedOffset is added to a shown number to give its seed.
    ChallengePickerScreen(ZerelGame *game, const std::string &title, int64_t seedOffset);

    // Shows the numbers first .. first + count - 1 and remembers first.
    virtual void setItems(int64_t first, int64_t count);
    virtual void beginChallenge(int64_t seed);
    // To the challenge lobby.
    void goUp() override;
    void hide() override;
    void resize(int width, int height) override;

    // The words the challenge names are learnt from, and the generator shared by every picker.
    static std::span<const std::string> names();
    static NameGenerator &nameGenerator();

    vuz::Ref<vuz::Preferences> prefs;
    int64_t seedOffset;

protected:
    vuz::Ref<BaseMenuScreen> remake() override {
        return vuz::make<ChallengePickerScreen>(game, title.value_or(""), seedOffset);
    }

private:
    // The entries of the page last replaced: a page is turned from inside one of its own buttons.
    std::vector<vuz::Ref<vuz::Actor>> previousPage_;
};

} // namespace zerel
