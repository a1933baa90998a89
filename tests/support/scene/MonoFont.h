#pragma once
// A fixed-width font for text widget tests: every glyph advances 6 units, so the glyph at index i starts at
// x = 6 i and a text of n glyphs is 6 n wide. Glyphs are solid 5 x 7 boxes on a white page; cap height 7,
// descent -2, line height 10. It has the printable ASCII characters except '~' and '|', and the bullet (149)
// unless told otherwise.

#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"

namespace vuz::test {

constexpr float MONO_ADVANCE = 6;

// The page is shared with the caller, who disposes it.
Ref<BitmapFont> monoFont(const Ref<Texture> &page, bool withBullet = true);

} // namespace vuz::test
