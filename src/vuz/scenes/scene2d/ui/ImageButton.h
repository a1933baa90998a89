#pragma once
// A button showing an image whose drawable follows the button's state.

#include <string>

#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Image.h"

namespace vuz {

class ImageButton : public Button {
public:
    class ImageButtonStyle : public ButtonStyle {
    public:
        ImageButtonStyle() = default;
        ImageButtonStyle(Ref<Drawable> up, Ref<Drawable> down, Ref<Drawable> checked, Ref<Drawable> imageUp,
                         Ref<Drawable> imageDown, Ref<Drawable> imageChecked)
            : ButtonStyle(std::move(up), std::move(down), std::move(checked)), imageUp(std::move(imageUp)),
              imageDown(std::move(imageDown)), imageChecked(std::move(imageChecked)) {}
        // Every field of an image button style; of a plain button style, the button part.
        explicit ImageButtonStyle(const ImageButtonStyle &style);
        explicit ImageButtonStyle(const ButtonStyle &style) : ButtonStyle(style) {}

        Ref<Drawable> imageUp, imageDown, imageOver, imageDisabled, imageChecked, imageCheckedDown, imageCheckedOver;
    };

    // Construction: with a style; the skin's style named "default" or given (which also sets the table's
    // skin); or a style of image drawables only. The image (made once the button is complete) is the only
    // cell; the button takes its preferred size.
    explicit ImageButton(const Ref<ImageButtonStyle> &style);
    explicit ImageButton(const Ref<Skin> &skin, const std::string &styleName = "default");
    explicit ImageButton(const Ref<Drawable> &imageUp, const Ref<Drawable> &imageDown = nullptr,
                         const Ref<Drawable> &imageChecked = nullptr);
    void constructed() override;

    // "style must be an ImageButtonStyle."
    void setStyle(const Ref<ButtonStyle> &style) override;
    virtual const Ref<ImageButtonStyle> &getImageButtonStyle() const { return style_; }
    // The image drawable of the current state: disabled, pressed, over, checked, else up.
    virtual Ref<Drawable> getImageDrawable() const;
    virtual void updateImage();
    virtual const Ref<Image> &getImage() const { return image_; }
    virtual Cell *getImageCell() const;

    void draw(Batch &batch, float parentAlpha) override;
    std::string toString() const override;

protected:
    // An image without a drawable, fitted.
    virtual Ref<Image> newImage();

private:
    Ref<Image> image_;
    Ref<ImageButtonStyle> style_;
};

} // namespace vuz
