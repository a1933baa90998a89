#pragma once
// The source of a cube texture's six faces; the protocol is that of TextureData: isPrepared(), prepare() when
// not, then consumeCubemapData() with the cube texture bound.

#include <cstdint>

namespace vuz {

class CubemapData {
public:
    virtual ~CubemapData() = default;
    virtual bool isPrepared() = 0;
    virtual void prepare() = 0;
    virtual void consumeCubemapData() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual bool isManaged() = 0;
};

} // namespace vuz
