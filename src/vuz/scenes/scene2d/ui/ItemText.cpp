/*
 * Turns item texts into UTF-16 for the font, either to find the largest width or to draw one text
 * as a single, unwrapped line.
 */
#include "vuz/scenes/scene2d/ui/ItemText.h"

#include <algorithm>
#include <optional>

#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/utils/Text.h"

namespace vuz::item_text {

float widest(BitmapFont &font, int32_t count, const std::function<std::string(int32_t)> &textAt) {
    static const Ref<GlyphLayout> measure = make<GlyphLayout>();
    float width = 0;
    for (int32_t i = 0; i < count; i++) {
        measure->setText(font, toUtf16(textAt(i)));
        width = std::max(measure->width, width);
    }
    // The layout is static, so resetting it keeps the last text's glyphs from staying in it
    // between calls.
    measure->reset();
    return width;
}

GlyphLayout &draw(Batch &batch, BitmapFont &font, const std::string &text, float x, float y, float width,
                  int32_t alignment) {
    static const std::optional<std::u16string> ellipsis = u"...";
    std::u16string units = toUtf16(text);
    // The range counts UTF-16 units, not the bytes of the incoming string.
    return font.draw(batch, units, x, y, 0, static_cast<int32_t>(units.size()), width, alignment, false, ellipsis);
}

} // namespace vuz::item_text
