// The texture data factory: the data for an image file, chosen by the file's name.

#include "vuz/graphics/TextureData.h"

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/glutils/ETC1TextureData.h"
#include "vuz/graphics/glutils/FileTextureData.h"
#include "vuz/graphics/glutils/KTXTextureData.h"

namespace vuz {
namespace {

// The length test runs first because the subtraction is unsigned: for a name shorter than the
// suffix the position would wrap to a huge value and compare would throw.
bool endsWith(const std::string &text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

Ref<TextureData> TextureData::Factory::loadFromFile(const Ref<FileHandle> &file, bool useMipMaps) {
    return loadFromFile(file, std::nullopt, useMipMaps);
}

// A null file is answered before its name is read. The requested format reaches only the two
// FileTextureData cases; ETC1 and KTX data get just the file and the mipmap flag.
Ref<TextureData> TextureData::Factory::loadFromFile(const Ref<FileHandle> &file, std::optional<Pixmap::Format> format,
                                                    bool useMipMaps) {
    if (!file) return nullptr;
    std::string name = file->name();
    if (endsWith(name, ".cim")) return make<FileTextureData>(file, PixmapIO::readCIM(file), format, useMipMaps);
    if (endsWith(name, ".etc1")) return make<ETC1TextureData>(file, useMipMaps);
    // Both suffixes need a test, as "a.zktx" ends in "zktx" and so does not match ".ktx".
    if (endsWith(name, ".ktx") || endsWith(name, ".zktx")) return make<KTXTextureData>(file, useMipMaps);
    return make<FileTextureData>(file, make<Pixmap>(file), format, useMipMaps);
}

} // namespace vuz
