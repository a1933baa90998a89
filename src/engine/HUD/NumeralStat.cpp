/*
 * Lays out a number and its tinted icon in one table row, then changes only the label's text as
 * the value moves.
 */
#include "engine/HUD/NumeralStat.h"

#include "engine/HUD/HUD.h"
#include "engine/managers/MM.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel {

NumeralStat::NumeralStat(const std::string &name, const vuz::Color &color) {
    label = vuz::make<vuz::Label>("0", HUD::hudLabelStyle);
    label->setColor(color);
    auto region = vuz::make<vuz::TextureRegion>(*MM::INSTANCE().getTexture("res_" + name));
    image = vuz::make<vuz::Image>(region);
    image->setColor(color);
    float capHeight = HUD::smallFont->getCapHeight();
    auto rw = static_cast<float>(region->getRegionWidth()), rh = static_cast<float>(region->getRegionHeight());
    // capHeight / rh is the drawn size of one art pixel. With a cap height of 14 and art 9 by 7,
    // the icon is drawn 18 by 14 and each gap is 2.
    add(label).spaceLeft(capHeight / rh);
    add(image).width(capHeight * rw / rh).height(capHeight).spaceLeft(capHeight / rh);
    layout();
}

void NumeralStat::updateValue(int32_t value, int32_t) {
    label->setText(value);
}

} // namespace zerel
