#pragma once
// A button with an image and a label side by side, both following the button's state.

#include <optional>
#include <string>
#include <string_view>

#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"

namespace vuz {

class ImageTextButton : public Button {
public:
    class ImageTextButtonStyle : public TextButton::TextButtonStyle {
    public:
        ImageTextButtonStyle() = default;
        ImageTextButtonStyle(Ref<Drawable> up, Ref<Drawable> down, Ref<Drawable> checked, Ref<BitmapFont> font)
            : TextButtonStyle(std::move(up), std::move(down), std::move(checked), std::move(font)) {}
        // Every field of such a style; of a text button style, that part.
        explicit ImageTextButtonStyle(const ImageTextButtonStyle &style);
        explicit ImageTextButtonStyle(const TextButtonStyle &style) : TextButtonStyle(style) {}

        Ref<Drawable> imageUp, imageDown, imageOver, imageDisabled, imageChecked, imageCheckedDown, imageCheckedOver;
    };

    // Construction: with a style, or the skin's style named "default" or given (which also sets the table's
    // skin). Cells are 3 apart; the image and then the centred label (both made once the button is complete)
    // share one row; the button takes its preferred size.
    ImageTextButton(std::string_view text, const Ref<ImageTextButtonStyle> &style);
    ImageTextButton(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    void constructed() override;

    // "style must be a ImageTextButtonStyle."
    void setStyle(const Ref<ButtonStyle> &style) override;
    virtual const Ref<ImageTextButtonStyle> &getImageTextButtonStyle() const { return style_; }
    virtual Ref<Drawable> getImageDrawable() const;
    virtual void updateImage();
    virtual std::optional<Color> getFontColor() const;
    virtual const Ref<Image> &getImage() const { return image_; }
    virtual Cell *getImageCell() const;
    virtual void setLabel(const Ref<Label> &label);
    virtual const Ref<Label> &getLabel() const { return label_; }
    virtual Cell *getLabelCell() const;
    virtual void setText(std::string_view text);
    virtual StringBuilder &getText();

    void draw(Batch &batch, float parentAlpha) override;
    std::string toString() const override;

protected:
    virtual Ref<Image> newImage();
    virtual Ref<Label> newLabel(std::string_view text, const Ref<Label::LabelStyle> &style);

private:
    Ref<Image> image_;
    Ref<Label> label_;
    Ref<ImageTextButtonStyle> style_;
    std::string pendingText_;
};

} // namespace vuz
