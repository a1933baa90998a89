// Feeds arbitrary bytes to the image readers: the first byte picks the image decoder (then a PNG write of what
// it decoded and a few drawing calls) or the CIM reader. Any engine error is an accepted refusal; anything else
// (a crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MemoryFile.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    try {
        vuz::Ref<vuz::Pixmap> pixmap;
        if (data[0] & 1) {
            pixmap = vuz::PixmapIO::readCIM(vuz::make<vuz::fuzz::MemoryFile>("in.cim", data + 1, size - 1));
        } else {
            std::vector<int8_t> bytes(data + 1, data + size);
            pixmap = vuz::make<vuz::Pixmap>(bytes, 0, static_cast<int32_t>(bytes.size()));
        }
        // Decoded images are bounded by the input; keep the drawing cheap for very large ones.
        if (static_cast<int64_t>(pixmap->getWidth()) * pixmap->getHeight() > (1 << 20)) return 0;
        pixmap->setColor(0x80402010);
        pixmap->fillTriangle(-3, -2, pixmap->getWidth() + 2, 1, 1, pixmap->getHeight() + 5);
        pixmap->drawCircle(pixmap->getWidth() / 2, pixmap->getHeight() / 2, pixmap->getWidth());
        auto scaled = vuz::make<vuz::Pixmap>(7, 5, vuz::Pixmap::Format::RGB565);
        scaled->drawPixmap(*pixmap, 0, 0, pixmap->getWidth(), pixmap->getHeight(), -1, -1, 9, 7);
        vuz::ByteArrayOutputStream out;
        vuz::make<vuz::PixmapIO::PNG>()->write(out, *pixmap);
    } catch (const vuz::Exception &) {
    }
    return 0;
}
