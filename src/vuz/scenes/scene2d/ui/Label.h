#pragma once
// One text in one bitmap font: optionally on a background, wrapped at its width or cut with an ellipsis,
// placed by a label alignment and aligned line by line. It measures lazily, lays the text out into glyph
// runs only when validated, and keeps the positioned glyphs in a font cache that each frame only tints,
// moves and draws.

#include <optional>
#include <string>
#include <string_view>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/utils/StringBuilder.h"

namespace vuz {

class BitmapFont;
class BitmapFontCache;
class Drawable;
class GlyphLayout;
class Skin;

class Label : public Widget {
public:
    // The font, its colour and an optional background; shared by the labels that use it.
    class LabelStyle : public Object {
    public:
        LabelStyle() = default;
        // Keeps the colour given.
        LabelStyle(Ref<BitmapFont> font, std::optional<Color> fontColor)
            : font(std::move(font)), fontColor(std::move(fontColor)) {}
        // Shares font and background, copies the colour.
        explicit LabelStyle(const LabelStyle &style)
            : Object(), background(style.background), font(style.font), fontColor(style.fontColor) {}

        Ref<Drawable> background;
        Ref<BitmapFont> font;
        std::optional<Color> fontColor;
    };

    // The marker of a text that was not set from an integer.
    static constexpr int32_t NO_INT_VALUE = INT32_MIN;

    // Construction: with a style, or the skin's style named "default" or given, or a new style of the skin's
    // font and a colour (given, or the skin's by name). A non-empty text sizes the label to it.
    Label(std::string_view text, const Ref<LabelStyle> &style);
    Label(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    Label(std::string_view text, const Ref<Skin> &skin, const std::string &fontName, const Color &color);
    Label(std::string_view text, const Ref<Skin> &skin, const std::string &fontName, const std::string &colorName);

    // Style: "style cannot be null." and "Missing LabelStyle font." as argument errors.
    virtual void setStyle(const Ref<LabelStyle> &style);
    virtual const Ref<LabelStyle> &getStyle() const { return style_; }

    // Text. Setting an equal text changes nothing; a changed one invalidates the hierarchy.
    // False (and nothing done) when the value is the last one shown.
    virtual bool setText(int32_t value);
    virtual void setText(std::u16string_view text);
    void setText(std::string_view text);
    void setText(const char *text) { setText(std::string_view(text)); }
    virtual bool textEquals(std::u16string_view other) const;
    // The label's own buffer; a caller that edits it invalidates the label.
    virtual StringBuilder &getText() { return text_; }
    std::u16string_view getTextView() const { return {text_.getValue().data(), static_cast<size_t>(text_.length())}; }

    // Measuring and laying out.
    virtual void computePrefSize(GlyphLayout &layout);
    virtual const Ref<GlyphLayout> &getGlyphLayout() const { return layout_; }
    virtual void setWrap(bool wrap);
    virtual bool getWrap() const { return wrap_; }
    virtual int32_t getLabelAlign() const { return labelAlign_; }
    virtual int32_t getLineAlign() const { return lineAlign_; }
    virtual void setAlignment(int32_t align) { setAlignment(align, align); }
    // The line alignment keeps one horizontal bit: left, else right, else centre.
    virtual void setAlignment(int32_t labelAlign, int32_t lineAlign);
    virtual void setFontScale(float fontScale) { setFontScale(fontScale, fontScale); }
    virtual void setFontScale(float fontScaleX, float fontScaleY);
    virtual float getFontScaleX() const { return fontScaleX_; }
    virtual void setFontScaleX(float fontScaleX) { setFontScale(fontScaleX, fontScaleY_); }
    virtual float getFontScaleY() const { return fontScaleY_; }
    virtual void setFontScaleY(float fontScaleY) { setFontScale(fontScaleX_, fontScaleY); }
    // Text that replaces the end of a line too wide (none: no cutting); true means "...".
    virtual void setEllipsis(std::optional<std::string> ellipsis);
    virtual void setEllipsis(bool ellipsis);
    virtual const Ref<BitmapFontCache> &getBitmapFontCache() const { return cache_; }

    // Widget overrides.
    float getPrefWidth() override;
    float getPrefHeight() override;
    void invalidate() override;
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    // The name, or the type's simple name, then ": " and the text.
    std::string toString() const override;

private:
    void scaleAndComputePrefSize();
    void replaceText(std::u16string_view text);

    Ref<LabelStyle> style_;
    Ref<GlyphLayout> layout_;
    float prefWidth_ = 0, prefHeight_ = 0;
    StringBuilder text_;
    int32_t intValue_ = NO_INT_VALUE;
    Ref<BitmapFontCache> cache_;
    int32_t labelAlign_ = 8;
    int32_t lineAlign_ = 8;
    bool wrap_ = false;
    float lastPrefHeight_ = 0;
    bool prefSizeInvalid_ = true;
    float fontScaleX_ = 1, fontScaleY_ = 1;
    bool fontScaleChanged_ = false;
    std::optional<std::u16string> ellipsis_;
};

} // namespace vuz
