#include "engine/menu/FittedLabel.h"

#include <algorithm>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/StringBuilder.h"

namespace zerel {

FittedLabel::FittedLabel(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style)
    : vuz::Label(text, style), drawnScale_(std::max(vuz::toInt(style->font->getScaleX()), 1)) {}

FittedLabel::~FittedLabel() {
    drawTogether(nullptr);
}

void FittedLabel::drawTogether(const vuz::Ref<Together> &together) {
    if (together_) std::erase(together_->members, this);
    together_ = together;
    if (together_) together_->members.push_back(this);
    invalidateHierarchy();
}

vuz::Ref<FittedLabel> FittedLabel::wrapped(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style) {
    auto label = vuz::make<FittedLabel>(text, style);
    label->setWrap(true);
    label->setFitsHeight(false);
    return label;
}

namespace {

constexpr char16_t NO_BREAK_SPACE = u'\u00A0';

} // namespace

float FittedLabel::widestWord(vuz::BitmapFont &font, vuz::GlyphLayout &measure, bool bound,
                              std::vector<size_t> *unbind) {
    const vuz::BitmapFont::BitmapFontData &data = font.getData();
    std::u16string_view text = getTextView();
    const float width = getWidth();
    float widest = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && !data.isWhitespace(text[end]) && (bound || text[end] != NO_BREAK_SPACE))
            end++;
        if (end > start) {
            measure.setText(font, text.substr(start, end - start), vuz::Color::WHITE, 0, 8, false);
            widest = std::max(widest, measure.width);
            if (unbind && measure.width > width + 0.5f)
                for (size_t at = start; at < end; at++)
                    if (text[at] == NO_BREAK_SPACE) unbind->push_back(at);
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

void FittedLabel::setKeepsBoundWords(bool keeps) {
    if (keeps == keepsBoundWords_) return;
    keepsBoundWords_ = keeps;
    invalidateHierarchy();
}

void FittedLabel::setMostHeight(float mostHeight) {
    if (mostHeight == mostHeight_) return;
    mostHeight_ = mostHeight;
    invalidateHierarchy();
}

void FittedLabel::setMeasured(bool measured) {
    if (measured == measured_) return;
    measured_ = measured;
    fitScale_ = 0;
    invalidateHierarchy();
}

namespace {

int32_t wholeScale(const FittedLabel &label) {
    return std::max(vuz::toInt(label.getStyle()->font->getScaleX()), 1);
}

} // namespace

void FittedLabel::layout() {
    vuz::BitmapFont &font = *getStyle()->font;
    const float styleScale = font.getScaleX();
    const float width = getWidth(), height = getHeight();
    const int32_t ownScale = wholeScale(*this);
    int32_t scale = ownScale;
    if (width > 0 && measured_) {
        // Measured on the style's font at each trial scale; the font keeps its own scale afterwards.
        static const vuz::Ref<vuz::GlyphLayout> layout = vuz::make<vuz::GlyphLayout>();
        vuz::GlyphLayout &measure = *layout;
        auto fits = [&](int32_t trial) {
            font.getData().setScale(static_cast<float>(trial), static_cast<float>(trial));
            measure.setText(font, getTextView(), vuz::Color::WHITE, width, 8, getWrap());
            bool inside = measure.width <= width + 0.5f;
            if (getWrap() && fitsHeight_ && height > 0) inside = inside && measure.height <= height + 0.5f;
            if (getWrap() && mostHeight_ > 0) inside = inside && measure.height <= mostHeight_ + 0.5f;
            // Wrapping goes between words only: a word wider than the label is broken by the layout, which
            // then fits, so each word is measured on its own. Words bound by a no-break space count apart unless
            // the label keeps them: they are parted rather than drawn smaller.
            if (getWrap() && inside) inside = widestWord(font, measure, keepsBoundWords_, nullptr) <= width + 0.5f;
            return inside;
        };
        while (scale > 1 && !fits(scale))
            scale--;
        font.getData().setScale(styleScale, styleScale);
        if (together_ && scale != fitScale_) {
            // The others take the new least size at their next layout.
            for (FittedLabel *other : together_->members)
                if (other != this) other->invalidateHierarchy();
        }
        fitScale_ = scale;
    }
    // Whatever their fonts: a list's descriptions do not outgrow its names where those step down.
    if (together_)
        for (FittedLabel *other : together_->members)
            if (other->fitScale_ > 0 && wholeScale(*other) >= ownScale) scale = std::min(scale, other->fitScale_);
    // Only a changed scale lays the label out anew; the same one would invalidate its table on every pass.
    if (scale != drawnScale_) {
        drawnScale_ = scale;
        setFontScale(static_cast<float>(scale));
    }
    // Words bound together that are wider than the label at the scale drawn part at their no-break spaces, which
    // are laid out as plain ones; the text itself keeps them.
    std::vector<size_t> unbind;
    if (getWrap() && width > 0 && getTextView().find(NO_BREAK_SPACE) != std::u16string_view::npos) {
        static const vuz::Ref<vuz::GlyphLayout> boundLayout = vuz::make<vuz::GlyphLayout>();
        font.getData().setScale(static_cast<float>(scale), static_cast<float>(scale));
        widestWord(font, *boundLayout, true, &unbind);
        font.getData().setScale(styleScale, styleScale);
    }
    vuz::StringBuilder &text = getText();
    for (size_t at : unbind)
        text.setCharAt(static_cast<int32_t>(at), u' ');
    vuz::Label::layout();
    for (size_t at : unbind)
        text.setCharAt(static_cast<int32_t>(at), NO_BREAK_SPACE);
}

} // namespace zerel
