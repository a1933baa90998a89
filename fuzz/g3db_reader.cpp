// Feeds arbitrary bytes to the G3D model reader over the binary JSON reader: it must either read a model
// description or refuse the file with an engine error.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/UBJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static vuz::G3dModelLoader loader(vuz::make<vuz::UBJsonReader>());
    auto file = vuz::make<vuz::fuzz::MemoryFile>("models/model.g3db", data, size);
    try {
        loader.parseModel(*file);
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
