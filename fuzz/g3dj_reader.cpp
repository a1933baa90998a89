// Feeds arbitrary text to the G3D model reader over the JSON text reader: it must either read a model
// description or refuse the file with an engine error.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static vuz::G3dModelLoader loader(vuz::make<vuz::JsonReader>());
    auto file = vuz::make<vuz::fuzz::MemoryFile>("models/model.g3dj", data, size);
    try {
        loader.parseModel(*file);
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
