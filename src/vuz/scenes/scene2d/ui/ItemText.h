#pragma once
// Internal to the list and the select box: measuring item texts and drawing one on a line.

#include <cstdint>
#include <functional>
#include <string>

namespace vuz {

class Batch;
class BitmapFont;
class GlyphLayout;

namespace item_text {

// The widest of the count texts (main thread only: one shared measuring layout).
float widest(BitmapFont &font, int32_t count, const std::function<std::string(int32_t)> &textAt);
// Draws the text from its top line within width, aligned, cut with "..." when too wide.
GlyphLayout &draw(Batch &batch, BitmapFont &font, const std::string &text, float x, float y, float width,
                  int32_t alignment);

} // namespace item_text
} // namespace vuz
