// Feeds arbitrary text to the bitmap font file reader and lays text out in what it read: reading either
// succeeds or refuses it with an engine error, and layout of any text stays in bounds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/vuz_fuzz_font_" + std::to_string(::getpid()) + ".fnt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    auto file = vuz::make<vuz::FileHandle>(path);
    try {
        auto font = vuz::make<vuz::BitmapFont::BitmapFontData>(file, size % 2 == 0);
        font->markupEnabled = true;
        vuz::GlyphLayout layout;
        const std::u16string text = u"Ab [RED]c\n[#ff00]d [[e] f\r\ng";
        layout.setText(*font, text, 0, static_cast<int32_t>(text.size()), vuz::Color::WHITE, 20, 1, true, std::nullopt);
        layout.setText(*font, text, 0, static_cast<int32_t>(text.size()), vuz::Color::WHITE, 10, 16, false, u"..");
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
