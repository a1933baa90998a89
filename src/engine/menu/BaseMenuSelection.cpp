#include "engine/menu/BaseMenuSelection.h"

#include <algorithm>

#include "engine/Achievement.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/common/C.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/FittedLabel.h"
#include "engine/tile/Tile.h"
#include "game/upgrades/Choice.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Stack.h"

namespace zerel {

BaseMenu::Selection::Selection(const vuz::Ref<vuz::Drawable> &drawable, const std::string &titleText,
                               const std::optional<std::string> &detail, int32_t scale)
    : imageScale(scale) {
    leftImage = vuz::make<PixelImage>(drawable ? drawable : HUD::baseDrawable, scale);
    title = FittedLabel::wrapped(titleText, HUD::bodyStyle);
    if (detail) {
        detailLabel = FittedLabel::wrapped(*detail, HUD::hudLabelStyle);
        setMinHeight(1, 2);
    }
}

BaseMenu::Selection::Selection(const vuz::Ref<Choice> &choice) : imageScale(HUD::imageScale) {
    bool disabled = choice->isDisabled();
    leftImage = vuz::make<PixelImage>(choice->getDrawable(), imageScale);
    if (choice->isIconDrawn()) leftIcon = vuz::make<PixelImage>(choice->getIconDrawable(), 0);
    title = FittedLabel::wrapped(choice->getName(), HUD::bodyStyle);
    title->setTouchable(vuz::Touchable::disabled);
    detailLabel = FittedLabel::wrapped(choice->getDesc().value_or(""), HUD::hudLabelStyle);
    setMinHeight(1, 2);
    if (choice->getCost() > 0) {
        costTable = vuz::make<vuz::Table>();
        // At the size the menu draws the row's other texts.
        auto sacrifice = vuz::make<FittedLabel>(MM::format("CHOICE_MISC_SACRIFICE"), HUD::hudLabelStyle);
        sacrifice->setMeasured(false);
        if (disabled) sacrifice->setColor(C::hColor(60));
        costTable->add(sacrifice);
        auto region = MM::INSTANCE().getTexture("res_health");
        for (int32_t i = 0; i < choice->getCost(); i++) {
            auto heart = vuz::make<PixelImage>(vuz::make<ColoredTextureRegionDrawable>(region, C::hColor(0)),
                                               HUD::smallTextScale);
            costTable->add(heart)
                .size(static_cast<float>(region->getRegionWidth() * HUD::smallTextScale))
                .padLeft(static_cast<float>(HUD::smallTextScale * 2));
        }
    }
    // The streak warning needs the descent's streak bookkeeping, which the menus cannot reach yet.
    setDisabled(disabled);
}

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createTextIcon(const vuz::Ref<vuz::Drawable> &drawable,
                                                                  const std::string &text) {
    return vuz::make<Selection>(drawable, text, std::nullopt, HUD::textScale);
}

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createCheckButton(bool checked, bool disabled,
                                                                     const std::string &label) {
    return createCheckButton(checked, disabled, label, HUD::tickFilledDrawable, HUD::tickEmptyDrawable);
}

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createCheckButton(bool checked, bool disabled,
                                                                     const std::string &label,
                                                                     const vuz::Ref<vuz::Drawable> &checkedIcon,
                                                                     const vuz::Ref<vuz::Drawable> &uncheckedIcon) {
    // The picture shows the state from the start: an unticked row must not look ticked until first toggled.
    auto row = vuz::make<Selection>(disabled  ? HUD::lockedDrawable
                                    : checked ? checkedIcon
                                              : uncheckedIcon,
                                    label, std::nullopt, HUD::textScale);
    row->setDisabled(disabled);
    row->setChecked(checked);
    Selection *self = row.get();
    row->addListener(vuz::make<ChangeCall>([self, checkedIcon, uncheckedIcon](vuz::Actor *) {
        self->leftImage->setDrawable(self->isChecked() ? checkedIcon : uncheckedIcon);
    }));
    return row;
}

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createClickableAchievement(Achievement &achievement) {
    auto row = vuz::make<Selection>(achievement.getUnlockDrawable(), achievement.getName(), achievement.getFullDesc(),
                                    HUD::textScale);
    row->setMinHeight(1, 4);
    return row;
}

namespace {

void makePlain(BaseMenu::Selection &row) {
    row.setTouchable(vuz::Touchable::disabled);
    row.getStyle()->up = HUD::baseDrawable;
}

} // namespace

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createNonClickableChoice(const vuz::Ref<Choice> &choice) {
    auto row =
        vuz::make<Selection>(choice->getAvaliableDrawable(), choice->getName(), choice->getDesc(), HUD::imageScale);
    makePlain(*row);
    return row;
}

vuz::Ref<BaseMenu::Selection> BaseMenu::Selection::createChoiceDetails(const vuz::Ref<Choice> &choice) {
    auto row = vuz::make<Selection>(choice->getDrawable(true), choice->getName(), choice->getDesc(), HUD::imageScale);
    if (choice->isIconDrawn()) row->leftIcon = vuz::make<PixelImage>(choice->getIconDrawable(), 0);
    makePlain(*row);
    row->minHeight = 0;
    return row;
}

void BaseMenu::Selection::CenterTitle() {
    title->setAlignment(1);
    rightImage = vuz::make<PixelImage>(HUD::baseDrawable, HUD::textScale);
    invalidate();
}

void BaseMenu::Selection::setMinHeight(int32_t titleLines, int32_t bodyLines) {
    minHeight = (HUD::titleFont->getCapHeight() * static_cast<float>(titleLines) +
                 HUD::bodyFont->getCapHeight() * static_cast<float>(bodyLines)) *
                1.2f;
}

void BaseMenu::Selection::invalidate() {
    needsLayout = true;
    SimpleButton::invalidate();
}

void BaseMenu::Selection::layout() {
    if (needsLayout) {
        clearChildren();
        title->setWrap(true);
        auto text = vuz::make<vuz::Table>();
        text->add(title).left().expand().fill();
        if (detailLabel) {
            detailLabel->setWrap(true);
            detailLabel->setAlignment(8, 8);
            text->row();
            text->add(detailLabel).colspan(1).expand().fill();
        }
        if (costTable) {
            text->row();
            text->add(costTable).colspan(1).left();
        }
        if (warningLabel) {
            warningLabel->setWrap(true);
            warningLabel->setAlignment(8, 8);
            text->row();
            text->add(warningLabel).colspan(1).expand().fill();
        }
        auto picture = vuz::make<vuz::Stack>();
        picture->add(leftImage);
        if (leftIcon) {
            auto corner = vuz::make<vuz::Table>();
            corner->setFillParent(true);
            corner->align(18);
            // A mark's cell as in the item strip, the mark at the largest scale that fits it: it stays in the
            // picture's corner instead of spilling over the text, and in the classic art, whose marks are finer
            // than its pictures, it leaves the picture visible.
            corner->add(leftIcon).size(static_cast<float>(HUD::imageScale * Tile::HUDIconSize));
            picture->add(corner);
        }
        float edge = static_cast<float>(HUD::imageScale * Tile::HUDSize);
        float pad = static_cast<float>(HUD::imageScale * 4);
        add(picture).size(edge).padLeft(pad).padRight(pad);
        // The text keeps clear of the frame above and below by a pixel of its font, however many lines it takes, and
        // of the picture by the menus' spacing: the picture's own pad follows the art's scale, which can be much
        // finer than the text's. Without a picture on the right it also keeps clear of the right edge, where the
        // scroll bar runs. A list of rows is not made taller than its texts need.
        const auto sp = static_cast<float>(HUD::spacing), clear = static_cast<float>(HUD::textScale);
        auto &textCell = add(text).expand().fill().padTop(clear).padBottom(clear).padLeft(sp);
        if (rightImage)
            add(rightImage).size(edge).padLeft(pad).padRight(pad);
        else
            textCell.padRight(pad + static_cast<float>(HUD::spacing));
        needsLayout = false;
    }
    SimpleButton::layout();
}

float BaseMenu::Selection::getPrefHeight() {
    return std::max(SimpleButton::getPrefHeight(), minHeight);
}

} // namespace zerel
