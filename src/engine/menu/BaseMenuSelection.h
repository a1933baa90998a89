#pragma once
// The framed, tappable row of the game's menus: a square picture on the left, a title with an optional
// description, cost line and warning under it, and for centred rows a blank square on the right. Its
// children are rebuilt at the first layout after each invalidation.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/menu/BaseMenu.h"

namespace zerel {

class Achievement;
class Choice;

class BaseMenu::Selection : public BaseMenu::SimpleButton {
public:
    vuz::Ref<PixelImage> leftImage;
    vuz::Ref<PixelImage> leftIcon;
    vuz::Ref<PixelImage> rightImage;
    vuz::Ref<vuz::Label> title;
    vuz::Ref<vuz::Label> detailLabel;
    vuz::Ref<vuz::Label> warningLabel;
    vuz::Ref<vuz::Table> costTable;
    float minHeight = 0;
    bool needsLayout = true;
    int32_t imageScale;

    // Construction: a picture (none falls back to the blank drawable), a title, a detail and a pixel scale;
    // or an upgrade offered at an altar.
    Selection(const vuz::Ref<vuz::Drawable> &drawable, const std::string &title,
              const std::optional<std::string> &detail, int32_t scale);
    explicit Selection(const vuz::Ref<Choice> &choice);

    // Factories
    static vuz::Ref<Selection> createTextIcon(const vuz::Ref<vuz::Drawable> &drawable, const std::string &text);
    static vuz::Ref<Selection> createCheckButton(bool checked, bool disabled, const std::string &label);
    static vuz::Ref<Selection> createCheckButton(bool checked, bool disabled, const std::string &label,
                                                 const vuz::Ref<vuz::Drawable> &checkedIcon,
                                                 const vuz::Ref<vuz::Drawable> &uncheckedIcon);
    static vuz::Ref<Selection> createClickableAchievement(Achievement &achievement);
    static vuz::Ref<Selection> createNonClickableChoice(const vuz::Ref<Choice> &choice);
    static vuz::Ref<Selection> createChoiceDetails(const vuz::Ref<Choice> &choice);

    // Centres the title with a blank square on the right as wide as the picture.
    virtual void CenterTitle();
    // (cap height of the title font × title lines + of the body font × body lines) × 1.2.
    void setMinHeight(int32_t titleLines, int32_t bodyLines);

    void invalidate() override;
    void layout() override;
    float getPrefHeight() override;
};

} // namespace zerel
