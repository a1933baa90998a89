#pragma once
// Places textures on texture units for the 3D shaders; the render context starts and ends its bookkeeping
// with each frame.

#include <cstdint>

namespace vuz {

class GLTexture;
class TextureDescriptor;

class TextureBinder {
public:
    virtual ~TextureBinder() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
    // The unit the texture is now bound on.
    virtual int32_t bind(const TextureDescriptor &textureDescriptor) = 0;
    virtual int32_t bind(GLTexture &texture) = 0;
};

} // namespace vuz
