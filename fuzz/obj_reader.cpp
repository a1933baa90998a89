// Feeds arbitrary text to the OBJ model reader and, through "mtllib m.mtl", to the MTL material reader: the
// bytes before the first NUL are the model file, those after it the material file beside it. Each read must
// give a description, none, or an engine error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g3d/loader/ObjLoader.h"
#include "vuz/utils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("vuz_fuzz_obj_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find('\0');
    const std::string obj = input.substr(0, split);
    const std::string mtl = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::ofstream(dir / "m.obj", std::ios::binary | std::ios::trunc) << obj;
    std::ofstream(dir / "m.mtl", std::ios::binary | std::ios::trunc) << mtl;
    vuz::ObjLoader loader;
    try {
        loader.loadModelData(vuz::make<vuz::FileHandle>((dir / "m.obj").string()), size % 2 == 0);
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else is a find.
    }
    return 0;
}
