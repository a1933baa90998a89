#include "engine/menu/FittedLabel.h"

#include <algorithm>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/utils/Numbers.h"

namespace zerel {

FittedLabel::FittedLabel(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style)
    : vuz::Label(text, style), drawnScale_(std::max(vuz::toInt(style->font->getScaleX()), 1)) {}

vuz::Ref<FittedLabel> FittedLabel::wrapped(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style) {
    auto label = vuz::make<FittedLabel>(text, style);
    label->setWrap(true);
    label->setFitsHeight(false);
    return label;
}

float FittedLabel::widestWord(vuz::BitmapFont &font, vuz::GlyphLayout &measure) {
    const vuz::BitmapFont::BitmapFontData &data = font.getData();
    std::u16string_view text = getTextView();
    float widest = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && !data.isWhitespace(text[end]))
            end++;
        if (end > start) {
            measure.setText(font, text.substr(start, end - start), vuz::Color::WHITE, 0, 8, false);
            widest = std::max(widest, measure.width);
        }
        start = end + 1;
    }
    return widest;
}

void FittedLabel::setFitsHeight(bool fitsHeight) {
    if (fitsHeight == fitsHeight_) return;
    fitsHeight_ = fitsHeight;
    invalidateHierarchy();
}

void FittedLabel::layout() {
    vuz::BitmapFont &font = *getStyle()->font;
    const float styleScale = font.getScaleX();
    const float width = getWidth(), height = getHeight();
    int32_t scale = std::max(vuz::toInt(styleScale), 1);
    if (width > 0) {
        // Measured on the style's font at each trial scale; the font keeps its own scale afterwards.
        static const vuz::Ref<vuz::GlyphLayout> layout = vuz::make<vuz::GlyphLayout>();
        vuz::GlyphLayout &measure = *layout;
        auto fits = [&](int32_t trial) {
            font.getData().setScale(static_cast<float>(trial), static_cast<float>(trial));
            measure.setText(font, getTextView(), vuz::Color::WHITE, width, 8, getWrap());
            bool inside = measure.width <= width + 0.5f;
            if (getWrap() && fitsHeight_ && height > 0) inside = inside && measure.height <= height + 0.5f;
            // Wrapping goes between words only: a word wider than the label is broken by the layout, which
            // then fits, so each word is measured on its own.
            if (getWrap() && inside) inside = widestWord(font, measure) <= width + 0.5f;
            return inside;
        };
        while (scale > 1 && !fits(scale))
            scale--;
        font.getData().setScale(styleScale, styleScale);
    }
    // Only a changed scale lays the label out anew; the same one would invalidate its table on every pass.
    if (scale != drawnScale_) {
        drawnScale_ = scale;
        setFontScale(static_cast<float>(scale));
    }
    vuz::Label::layout();
}

} // namespace zerel
