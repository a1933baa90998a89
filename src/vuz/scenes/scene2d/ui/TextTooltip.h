#pragma once
// A tooltip whose content is a wrapping label on an optional background, at most the style's wrap width wide.

#include <string>
#include <string_view>

#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Tooltip.h"

namespace vuz {

class Skin;

class TextTooltip : public Tooltip {
public:
    // The label's style, the container's background and its maximum width.
    class TextTooltipStyle : public Object {
    public:
        TextTooltipStyle() = default;
        TextTooltipStyle(Ref<Label::LabelStyle> label, Ref<Drawable> background)
            : label(std::move(label)), background(std::move(background)) {}
        // Copies the label style into a new one, shares the background.
        explicit TextTooltipStyle(const TextTooltipStyle &style);

        Ref<Label::LabelStyle> label;
        Ref<Drawable> background;
        float wrapWidth = 0;
    };

    // Construction with the application's manager or a given one, and the skin's style named "default" or
    // given, or a style. The label is made by newLabel once the tooltip exists.
    TextTooltip(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    TextTooltip(std::string_view text, const Ref<TextTooltipStyle> &style);
    TextTooltip(std::string_view text, Ref<TooltipManager> manager, const Ref<Skin> &skin,
                const std::string &styleName = "default");
    TextTooltip(std::string_view text, Ref<TooltipManager> manager, const Ref<TextTooltipStyle> &style);

    // The label of the text; subclasses may make another.
    virtual Ref<Label> newLabel(std::string_view text, const Ref<Label::LabelStyle> &style);
    // "style cannot be null" (a null-reference error); the label, background and maximum width follow it.
    virtual void setStyle(const Ref<TextTooltipStyle> &style);
    const Ref<TextTooltipStyle> &getStyle() const { return style_; }

    // Makes the label through the overridable newLabel.
    void constructed() override;

private:
    std::string text_;
    Ref<TextTooltipStyle> style_;
};

} // namespace vuz
