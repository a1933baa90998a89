#pragma once
// Cube texture contents as six separate texture data, one per face (any may be missing until complete); only
// level 0 of each face is uploaded.

#include <array>

#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/CubemapData.h"
#include "vuz/utils/Object.h"

namespace vuz {

class FacedCubemapData : public Object, public CubemapData {
public:
    FacedCubemapData() = default;
    FacedCubemapData(const std::array<Ref<FileHandle>, 6> &files, bool useMipMaps = false);
    FacedCubemapData(const std::array<Ref<Pixmap>, 6> &pixmaps, bool useMipMaps = false);
    FacedCubemapData(int32_t width, int32_t height, int32_t depth, Pixmap::Format format);
    explicit FacedCubemapData(const std::array<Ref<TextureData>, 6> &faces) : data_(faces) {}

    void load(Cubemap::CubemapSide side, const Ref<FileHandle> &file);
    // A null pixmap empties the face.
    void load(Cubemap::CubemapSide side, const Ref<Pixmap> &pixmap);
    bool isComplete() const;
    const Ref<TextureData> &getTextureData(Cubemap::CubemapSide side) const;

    // The width counts the Z and Y faces, the height the Z and X faces; 0 when none of them is present.
    int32_t getWidth() override;
    int32_t getHeight() override;
    bool isManaged() override;
    bool isPrepared() override { return false; }
    // VuzRuntimeException "You need to complete your cubemap data before using it" while a face is missing.
    void prepare() override;
    void consumeCubemapData() override;

private:
    std::array<Ref<TextureData>, 6> data_;
};

} // namespace vuz
