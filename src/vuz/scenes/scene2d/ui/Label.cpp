/*
 * Measures one text, lays it out and draws it, with a stale flag between the steps. Setters that
 * affect the size invalidate the hierarchy, which marks the preferred size stale; the size getters
 * then measure again on demand into a layout shared by the labels. Layout places the text inside
 * the background's borders and hands the glyphs to the font cache, and drawing validates first so
 * that the cache is current. The label's own font scale is put on the font just while measuring or
 * laying out.
 */
#include "vuz/scenes/scene2d/ui/Label.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/BitmapFontCache.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"

// The quoted names are the registered ones, so renaming a C++ member does not rename its entry.
VUZ_TYPE(vuz::Label::LabelStyle) {
    using T = vuz::Label::LabelStyle;
    type.nested()
        .constructor()
        .field("background", &T::background)
        .field("font", &T::font)
        .field("fontColor", &T::fontColor);
}

VUZ_TYPE(vuz::Label) {
    type.base<vuz::Actor>().method("getStyle", &vuz::Label::getStyle).method("setStyle", &vuz::Label::setStyle);
}

namespace vuz {

namespace {

using namespace align_bits;

// Every label measures with this one layout (main thread only).
GlyphLayout &prefSizeLayout() {
    static const Ref<GlyphLayout> layout = make<GlyphLayout>();
    return *layout;
}

// The font's scale set to the label's for the duration of a measurement or layout, then put back.
class FontScale {
public:
    // Remembers the font's present scale before changing it. Scopes may nest: layout() holds one
    // while getPrefHeight() may open another, and the inner one puts back the outer one's scale.
    FontScale(BitmapFont &font, bool changed, float scaleX, float scaleY)
        : font_(font), changed_(changed), oldScaleX_(font.getScaleX()), oldScaleY_(font.getScaleY()) {
        if (changed_) font_.getData().setScale(scaleX, scaleY);
    }
    // Runs on exceptions too, so a failed measurement does not leave this label's scale on a font
    // that other labels use.
    ~FontScale() {
        if (changed_) font_.getData().setScale(oldScaleX_, oldScaleY_);
    }
    // A copy would put the old scale back a second time, perhaps in the middle of another
    // measurement.
    FontScale(const FontScale &) = delete;
    FontScale &operator=(const FontScale &) = delete;

private:
    BitmapFont &font_;
    bool changed_;
    float oldScaleX_, oldScaleY_;
};

} // namespace

Label::Label(std::string_view text, const Ref<LabelStyle> &style) : layout_(make<GlyphLayout>()) {
    text_.append(text);
    // The style has to be in place before sizing, because measuring reads both the style and the
    // font cache. An empty text leaves the size as it was.
    setStyle(style);
    if (!text.empty()) setSize(getPrefWidth(), getPrefHeight());
}

Label::Label(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : Label(text, skin->get<LabelStyle>(styleName)) {}

Label::Label(std::string_view text, const Ref<Skin> &skin, const std::string &fontName, const Color &color)
    : Label(text, make<LabelStyle>(skin->getFont(fontName), color)) {}

Label::Label(std::string_view text, const Ref<Skin> &skin, const std::string &fontName, const std::string &colorName)
    : Label(text, make<LabelStyle>(skin->getFont(fontName), skin->getColor(colorName))) {}

// Both checks come before the first assignment, so a rejected style leaves the current style and
// cache in use. A new cache is needed because a cache belongs to one font.
void Label::setStyle(const Ref<LabelStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    if (!style->font) throw ArgumentException("Missing LabelStyle font.");
    style_ = style;
    cache_ = style->font->newFontCache();
    invalidateHierarchy();
}

bool Label::setText(int32_t value) {
    // Comparing numbers avoids formatting and comparing text when, say, a counter is set to an
    // unchanged value in each frame.
    if (intValue_ == value) return false;
    text_.clear();
    text_.append(value);
    intValue_ = value;
    invalidateHierarchy();
    return true;
}

void Label::setText(std::u16string_view text) {
    if (textEquals(text)) return;
    text_.clear();
    text_.append(text);
    // Forgets the number, so that setText(5), setText("x"), setText(5) shows 5 again instead of
    // being skipped as unchanged.
    intValue_ = NO_INT_VALUE;
    invalidateHierarchy();
}

void Label::setText(std::string_view text) {
    // The converted string is a temporary that lives until the call returns, long enough for the
    // text to be copied into the buffer.
    setText(std::u16string_view(toUtf16(text)));
}

bool Label::textEquals(std::u16string_view other) const {
    return getTextView() == other;
}

void Label::setWrap(bool wrap) {
    wrap_ = wrap;
    invalidateHierarchy();
}

// Alignment moves the text without changing the preferred size, so the parents need no new layout
// and just this label is invalidated.
void Label::setAlignment(int32_t labelAlign, int32_t lineAlign) {
    labelAlign_ = labelAlign;
    if ((lineAlign & LEFT) != 0)
        lineAlign_ = LEFT;
    else if ((lineAlign & RIGHT) != 0)
        lineAlign_ = RIGHT;
    else
        lineAlign_ = CENTER;
    invalidate();
}

void Label::setFontScale(float fontScaleX, float fontScaleY) {
    // Stays set from here on, even for a scale of 1, so the label then uses its own scale whatever
    // scale the font has.
    fontScaleChanged_ = true;
    fontScaleX_ = fontScaleX;
    fontScaleY_ = fontScaleY;
    invalidateHierarchy();
}

void Label::setEllipsis(std::optional<std::string> ellipsis) {
    if (ellipsis)
        ellipsis_ = toUtf16(*ellipsis);
    else
        ellipsis_.reset();
}

void Label::setEllipsis(bool ellipsis) {
    setEllipsis(ellipsis ? std::optional<std::string>("...") : std::nullopt);
}

void Label::invalidate() {
    Widget::invalidate();
    prefSizeInvalid_ = true;
}

// Expects the caller to have put the label's scale on the font. The result is the bare text size;
// the getters add the background's borders.
void Label::computePrefSize(GlyphLayout &layout) {
    prefSizeInvalid_ = false;
    BitmapFont &font = cache_->getFont();
    std::u16string_view text = getTextView();
    // An ellipsis takes precedence over wrapping, here as in layout().
    if (wrap_ && !ellipsis_) {
        // Wrapped text is measured at the label's current width less the borders: with width 100,
        // a background minimum of 120 and borders of 5 on each side, lines break at 110.
        float width = getWidth();
        if (const Ref<Drawable> &background = style_->background)
            width =
                std::max(width, background->getMinWidth()) - background->getLeftWidth() - background->getRightWidth();
        layout.setText(font, text, Color::WHITE, width, LEFT, true);
    } else {
        layout.setText(font, text);
    }
    prefWidth_ = layout.width;
    prefHeight_ = layout.height;
}

void Label::scaleAndComputePrefSize() {
    FontScale scale(cache_->getFont(), fontScaleChanged_, fontScaleX_, fontScaleY_);
    computePrefSize(prefSizeLayout());
}

float Label::getPrefWidth() {
    // A wrapped label takes the width it is given, so it asks for none; its height follows from
    // that width.
    if (wrap_) return 0;
    if (prefSizeInvalid_) scaleAndComputePrefSize();
    float width = prefWidth_;
    // The borders are added before comparing with the minimum: text 50 with borders 4 and 4 makes
    // 58, which a minimum of 64 raises to 64.
    if (const Ref<Drawable> &background = style_->background)
        width = std::max(width + background->getLeftWidth() + background->getRightWidth(), background->getMinWidth());
    return width;
}

float Label::getPrefHeight() {
    if (prefSizeInvalid_) scaleAndComputePrefSize();
    float descentScaleCorrection = 1;
    // The descent is read at the font's current scale. Called from outside, with the font at 1 and
    // the label at 2, the factor is 2; called from layout(), the label's scale is already on the
    // font and the factor is 1.
    if (fontScaleChanged_) descentScaleCorrection = fontScaleY_ / style_->font->getScaleY();
    float height = prefHeight_ - style_->font->getDescent() * descentScaleCorrection * 2;
    if (const Ref<Drawable> &background = style_->background)
        height =
            std::max(height + background->getTopHeight() + background->getBottomHeight(), background->getMinHeight());
    return height;
}

// Works in the label's own coordinates; draw() moves the cache to the label's position.
void Label::layout() {
    BitmapFont &font = cache_->getFont();
    FontScale scale(font, fontScaleChanged_, fontScaleX_, fontScaleY_);

    bool wrap = wrap_ && !ellipsis_;
    if (wrap) {
        float prefHeight = getPrefHeight();
        if (prefHeight != lastPrefHeight_) {
            // Stored before invalidating, so the next layout with the same height does not
            // invalidate again. A new width can change the number of lines and with it the height
            // the parents must allow for.
            lastPrefHeight_ = prefHeight;
            invalidateHierarchy();
        }
    }

    float width = getWidth(), height = getHeight();
    float x = 0, y = 0;
    if (const Ref<Drawable> &background = style_->background) {
        x = background->getLeftWidth();
        y = background->getBottomHeight();
        width -= background->getLeftWidth() + background->getRightWidth();
        height -= background->getBottomHeight() + background->getTopHeight();
    }

    std::u16string_view text = getTextView();
    int32_t length = static_cast<int32_t>(text.size());
    float textWidth, textHeight;
    if (wrap || text.find(u'\n') != std::u16string_view::npos) {
        // A text of several lines is placed by its laid-out size.
        layout_->setText(font, text, 0, length, Color::WHITE, width, lineAlign_, wrap, ellipsis_);
        textWidth = layout_->width;
        textHeight = layout_->height;
        // In a width of 100, a block 60 wide moves by 40 when aligned right and by 20 when
        // centred; left adds nothing.
        if ((labelAlign_ & LEFT) == 0) {
            if ((labelAlign_ & RIGHT) != 0)
                x += width - textWidth;
            else
                x += (width - textWidth) / 2;
        }
    } else {
        // A single line gets the whole width, so its horizontal place comes from the line
        // alignment alone, and its height is the capital height.
        textWidth = width;
        textHeight = font.getData().capHeight;
    }

    bool flipped = font.isFlipped();
    // The vertical choice depends on whether the font is flipped, since y then grows downward. The
    // descent shifts the text at the top and bottom but not when centred.
    if ((labelAlign_ & TOP) != 0) {
        y += flipped ? 0 : height - textHeight;
        y += style_->font->getDescent();
    } else if ((labelAlign_ & BOTTOM) != 0) {
        y += flipped ? height - textHeight : 0;
        y -= style_->font->getDescent();
    } else {
        y += (height - textHeight) / 2;
    }
    // Text is positioned by its top line.
    if (!flipped) y += textHeight;

    // Repeats the layout for a block, now with the block's own width, so lines align against each
    // other and not against the label.
    layout_->setText(font, text, 0, length, Color::WHITE, textWidth, lineAlign_, wrap, ellipsis_);
    cache_->setText(layout_, x, y);
}

void Label::draw(Batch &batch, float parentAlpha) {
    // Must come first: it runs layout() if needed, which fills the cache drawn below.
    validate();
    static Color tempColor;
    // A shared scratch colour, so the actor's own colour is not altered by the multiplications.
    Color &color = tempColor.set(getColor());
    color.a *= parentAlpha;
    if (const Ref<Drawable> &background = style_->background) {
        batch.setColor(color.r, color.g, color.b, color.a);
        background->draw(batch, getX(), getY(), getWidth(), getHeight());
    }
    // Applied after the background is drawn, so the font colour tints the text alone.
    if (style_->fontColor) color.mul(*style_->fontColor);
    cache_->tint(color);
    cache_->setPosition(getX(), getY());
    cache_->draw(batch);
}

std::string Label::toString() const {
    if (!getName().empty()) return getName();
    std::string className = Class::of(*this)->getSimpleName();
    // A '$' in the simple name marks a nested or unnamed type, so "Label " is put in front to keep
    // the output recognisable.
    if (className.find('$') != std::string::npos) className = "Label " + className;
    return className + ": " + toUtf8(getTextView());
}

} // namespace vuz
