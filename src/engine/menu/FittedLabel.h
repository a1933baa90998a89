#pragma once
// A label of pixel text that keeps its glyphs inside its bounds: when its text (wrapped, for a wrapping label) is
// wider than the label, or its lines taller, at the style font's whole scale, it draws at the largest smaller whole
// scale at which they fit, down to 1; a wrapping label steps down until no word is wider than itself, so that
// lines break between words only. It asks for no minimum width, so a row of the menus or the HUD may give it
// less than its preferred width. A label whose row grows with its lines (a menu's button) is let off the height:
// it takes another line rather than a smaller scale.

#include <cstdint>
#include <string_view>

#include "vuz/scenes/scene2d/ui/Label.h"

namespace vuz {
class BitmapFont;
class GlyphLayout;
} // namespace vuz

namespace zerel {

class FittedLabel : public vuz::Label {
public:
    FittedLabel(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style);
    // A text of a menu row that grows with its lines: wrapped between words, smaller only where a word is wider
    // than the row.
    static vuz::Ref<FittedLabel> wrapped(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style);

    // The whole scale the text is drawn at since the last layout.
    int32_t getDrawnScale() const { return drawnScale_; }

    float getMinWidth() override { return 0; }
    // False where the label's row grows to the wrapped lines' height: only the width then steps the scale down.
    void setFitsHeight(bool fitsHeight);
    void layout() override;

private:
    // The width of the text's widest word at the font's current scale, laid out in the given layout.
    float widestWord(vuz::BitmapFont &font, vuz::GlyphLayout &measure);

    int32_t drawnScale_;
    bool fitsHeight_ = true;
};

} // namespace zerel
