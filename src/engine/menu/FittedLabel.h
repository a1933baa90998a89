#pragma once
// A label of pixel text that keeps its glyphs inside its bounds: when its text (wrapped, for a wrapping label) is
// wider than the label, or its lines taller, at the style font's whole scale, it draws at the largest smaller whole
// scale at which they fit, down to 1; a wrapping label steps down until no word is wider than itself, so that
// lines break between words only. It asks for no minimum width, so a row of the menus or the HUD may give it
// less than its preferred width. A label whose row grows with its lines (a menu's button) is let off the height:
// it takes another line rather than a smaller scale. Labels shown together (a list's rows, a menu's texts) may
// share one size: none of them then draws larger than any whose style is at least as large needs, so that texts of
// one style scale draw at one scale and a text never outgrows one the style draws larger. Words bound by no-break
// spaces part where they are wider than the label, unless the label keeps them: it then steps down for them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vuz/scenes/scene2d/ui/Label.h"

namespace vuz {
class BitmapFont;
class GlyphLayout;
} // namespace vuz

namespace zerel {

class FittedLabel : public vuz::Label {
public:
    // The labels that draw at one size; each leaves it as it goes.
    struct Together {
        std::vector<FittedLabel *> members;
    };

    FittedLabel(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style);
    ~FittedLabel() override;
    // A text of a menu row that grows with its lines: wrapped between words, smaller only where a word is wider
    // than the row.
    static vuz::Ref<FittedLabel> wrapped(std::string_view text, const vuz::Ref<vuz::Label::LabelStyle> &style);

    // The whole scale the text is drawn at since the last layout.
    int32_t getDrawnScale() const { return drawnScale_; }

    float getMinWidth() override { return 0; }
    // False where the label's row grows to the wrapped lines' height: only the width then steps the scale down.
    void setFitsHeight(bool fitsHeight);
    // Draws at the size of the labels of the group, leaving the one it was in.
    void drawTogether(const vuz::Ref<Together> &together);
    // True where words bound by no-break spaces must read on one line (a title of words and numbers).
    void setKeepsBoundWords(bool keeps);
    // The most height its wrapped lines may take, 0 for any: past it the scale steps down as past the width.
    void setMostHeight(float mostHeight);
    // False for a short text that takes the room it needs beside pictures: measured against its own width it would
    // keep any smaller size it was once given, so it takes no part in choosing its group's size and draws at the
    // size the group gives texts of its style.
    void setMeasured(bool measured);
    void layout() override;

private:
    // The width of the text's widest word at the font's current scale, laid out in the given layout; words joined
    // by no-break spaces count as one when bound. The no-break spaces of words wider than the label go to unbind.
    float widestWord(vuz::BitmapFont &font, vuz::GlyphLayout &measure, bool bound, std::vector<size_t> *unbind);

    int32_t drawnScale_;
    // The scale the label's own text fits at, 0 before its first measure with a width.
    int32_t fitScale_ = 0;
    bool fitsHeight_ = true;
    bool keepsBoundWords_ = false;
    float mostHeight_ = 0;
    bool measured_ = true;
    vuz::Ref<Together> together_;
};

} // namespace zerel
