// Feeds arbitrary text to the texture atlas file reader: it must either read it or refuse it with an engine error.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/vuz_fuzz_atlas_" + std::to_string(::getpid()) + ".atlas";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    auto file = vuz::make<vuz::FileHandle>(path);
    try {
        vuz::TextureAtlas::TextureAtlasData atlas(file, file->parent(), size % 2 == 0);
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
