// Feeds arbitrary bytes to the KTX reader, as a plain ".ktx" or (first byte odd) a gzip ".zktx" file, then
// walks every face of every level it announces. Any engine error is an accepted refusal; anything else (a
// crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/glutils/KTXTextureData.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const char *name = (data[0] & 1) ? "in.zktx" : "in.ktx";
    auto ktx = vuz::make<vuz::KTXTextureData>(vuz::make<vuz::fuzz::MemoryFile>(name, data + 1, size - 1), false);
    try {
        ktx->prepare();
        for (int32_t level = 0; level < ktx->getNumberOfMipMapLevels() && level < 64; level++)
            for (int32_t face = 0; face < ktx->getNumberOfFaces() && face < 8; face++)
                ktx->getData(face, level);
        ktx->disposePreparedData();
    } catch (const vuz::Exception &) {
    }
    return 0;
}
