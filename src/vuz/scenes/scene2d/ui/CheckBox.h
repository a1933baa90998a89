#pragma once
// A text button whose first cell is a check image: the image shows the checked or unchecked drawable of the
// style for the state, and the label sits to its right.

#include <string>
#include <string_view>

#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"

namespace vuz {

class CheckBox : public TextButton {
public:
    class CheckBoxStyle : public TextButtonStyle {
    public:
        CheckBoxStyle() = default;
        CheckBoxStyle(Ref<Drawable> checkboxOff, Ref<Drawable> checkboxOn, Ref<BitmapFont> font,
                      std::optional<Color> fontColor);
        explicit CheckBoxStyle(const CheckBoxStyle &style);

        Ref<Drawable> checkboxOn, checkboxOff, checkboxOnOver, checkboxOver, checkboxOnDisabled, checkboxOffDisabled;
    };

    // Construction: with a style, or the skin's style named "default" or given. Once the button is complete
    // its cells are the image (showing checkboxOff) and then the left-aligned label; it takes its preferred
    // size.
    CheckBox(std::string_view text, const Ref<CheckBoxStyle> &style);
    CheckBox(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    void constructed() override;

    // "style must be a CheckBoxStyle."
    void setStyle(const Ref<ButtonStyle> &style) override;
    virtual const Ref<CheckBoxStyle> &getCheckBoxStyle() const { return style_; }
    virtual const Ref<Image> &getImage() const { return image_; }
    virtual Cell *getImageCell() const { return imageCell_; }

    // Shows the check drawable of the state, then draws as a text button.
    void draw(Batch &batch, float parentAlpha) override;

protected:
    // An image without a drawable, unscaled.
    virtual Ref<Image> newImage();

private:
    Ref<Image> image_;
    Cell *imageCell_ = nullptr;
    Ref<CheckBoxStyle> style_;
};

} // namespace vuz
