/*
 * Builds tooltips that show a text in a wrapping label. The constructors converge on the one
 * taking a manager and a style, which stores the text and style; constructed() then makes the
 * label and places it in the base class's container. setStyle() applies a style to label,
 * background and width limit, both then and on later changes.
 */
#include "vuz/scenes/scene2d/ui/TextTooltip.h"

#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/TooltipManager.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"

VUZ_TYPE(vuz::TextTooltip::TextTooltipStyle) {
    using T = vuz::TextTooltip::TextTooltipStyle;
    type.nested()
        .constructor()
        .field("label", &T::label)
        .field("background", &T::background)
        .field("wrapWidth", &T::wrapWidth);
}

namespace vuz {

// The label style is cloned, so editing the copy's leaves the original alone; a null one stays
// null.
TextTooltip::TextTooltipStyle::TextTooltipStyle(const TextTooltipStyle &style)
    : Object(), label(style.label ? make<Label::LabelStyle>(*style.label) : nullptr), background(style.background),
      wrapWidth(style.wrapWidth) {}

TextTooltip::TextTooltip(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : TextTooltip(text, TooltipManager::getInstance(), skin->get<TextTooltipStyle>(styleName)) {}

TextTooltip::TextTooltip(std::string_view text, const Ref<TextTooltipStyle> &style)
    : TextTooltip(text, TooltipManager::getInstance(), style) {}

TextTooltip::TextTooltip(std::string_view text, Ref<TooltipManager> manager, const Ref<Skin> &skin,
                         const std::string &styleName)
    : TextTooltip(text, std::move(manager), skin->get<TextTooltipStyle>(styleName)) {}

// The base gets null content because a virtual call made during construction would not reach a
// subclass's newLabel().
TextTooltip::TextTooltip(std::string_view text, Ref<TooltipManager> manager, const Ref<TextTooltipStyle> &style)
    : Tooltip(nullptr, std::move(manager)), text_(text), style_(style) {
    if (!style) throw NullReferenceException("style cannot be null");
}

void TextTooltip::constructed() {
    Tooltip::constructed();
    Ref<Label> label = newLabel(text_, style_->label);
    label->setWrap(true);
    getContainer()->fill();
    getContainer()->setActor(label);
    // Must follow setActor(), since setStyle() finds the label through the container.
    setStyle(style_);
}

Ref<Label> TextTooltip::newLabel(std::string_view text, const Ref<Label::LabelStyle> &style) {
    return make<Label>(text, style);
}

void TextTooltip::setStyle(const Ref<TextTooltipStyle> &style) {
    if (!style) throw NullReferenceException("style cannot be null");
    style_ = style;
    const Ref<TooltipContainer> &container = getContainer();
    // Content that is not a Label keeps its look, but background and maximum width still change.
    if (auto label = std::dynamic_pointer_cast<Label>(container->getActor())) label->setStyle(style->label);
    container->setBackground(style->background);
    container->maxWidth(style->wrapWidth);
}

} // namespace vuz
