#pragma once
// The list of the seven languages of the text bundle, the current one ticked. Choosing one loads it, stores
// it and goes up to a fresh options screen, which shows the new language at once.

#include <array>
#include <string>
#include <utility>

#include "game/screens/BaseMenuScreen.h"

namespace vuz {
class Button;
class ButtonGroup;
} // namespace vuz

namespace zerel {

class LanguagePickerScreen : public BaseMenuScreen {
public:
    // (locale code, label in its own language), in display order.
    static const std::array<std::pair<const char *, const char *>, 7> locales;

    explicit LanguagePickerScreen(ZerelGame *game);
    vuz::Ref<vuz::Screen> getParentScreen() override;
    // A check row, ticked when the code is the stored "locale"; a click switches to that language.
    virtual vuz::Ref<vuz::Button> addChoice(const std::string &label, const std::string &code);

    vuz::Ref<vuz::ButtonGroup> group;

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<LanguagePickerScreen>(game); }
};

} // namespace zerel
