#pragma once
// The source of a texture's contents, kept apart from the GL texture so that reading and decoding (prepare)
// can run before, and away from, the GL upload, and so that a managed texture can read its contents again.
// Kind Pixmap hands out a pixmap the texture uploads; kind Custom issues its own GL upload calls.
//
// Protocol: isPrepared(), prepare() when not; then consumeCustomData(target) with the texture bound (Custom),
// or consumePixmap(), disposePixmap(), getFormat(), useMipMaps() and the upload (Pixmap).

#include <cstdint>
#include <optional>

#include "vuz/graphics/Pixmap.h"

namespace vuz {

class FileHandle;

class TextureData {
public:
    enum class TextureDataType { Pixmap, Custom };

    // Picks the data for an image file by its name (case-sensitive suffix): ".cim" read now, ".etc1" and
    // ".ktx"/".zktx" read when prepared, anything else decoded now. Null for a null file.
    class Factory {
    public:
        static Ref<TextureData> loadFromFile(const Ref<FileHandle> &file, bool useMipMaps);
        static Ref<TextureData> loadFromFile(const Ref<FileHandle> &file, std::optional<Pixmap::Format> format,
                                             bool useMipMaps);
    };

    virtual ~TextureData() = default;
    virtual TextureDataType getType() = 0;
    virtual bool isPrepared() = 0;
    virtual void prepare() = 0;
    virtual Ref<Pixmap> consumePixmap() = 0;
    virtual bool disposePixmap() = 0;
    virtual void consumeCustomData(int32_t target) = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual Pixmap::Format getFormat() = 0;
    virtual bool useMipMaps() = 0;
    virtual bool isManaged() = 0;
};

} // namespace vuz
