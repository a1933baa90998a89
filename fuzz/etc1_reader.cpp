// Feeds arbitrary bytes to the ETC1 readers: an ETC1 file (gzip of a length and a PKM header with blocks)
// decoded to RGB565 or RGB888 by the first byte. Any engine error is an accepted refusal; anything else (a
// crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/glutils/ETC1.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    try {
        auto etc1 = vuz::make<vuz::ETC1::ETC1Data>(vuz::make<vuz::fuzz::MemoryFile>("in.etc1", data + 1, size - 1));
        try {
            etc1->toString();
            // The decoded image is bounded by the blocks the file holds.
            vuz::ETC1::decodeImage(*etc1, (data[0] & 1) ? vuz::Pixmap::Format::RGB888 : vuz::Pixmap::Format::RGB565);
        } catch (const vuz::Exception &) {
        }
        etc1->dispose();
    } catch (const vuz::Exception &) {
    }
    return 0;
}
