#pragma once
// A texture binder over a fixed range of units: a texture already on a unit in this frame keeps it, others
// take the units in turn (the oldest binding is replaced once all are used). Applies a descriptor's filters
// and wraps where it gives them.

#include <vector>

#include "vuz/graphics/g3d/utils/TextureBinder.h"

namespace vuz {

class DefaultTextureBinder : public TextureBinder {
public:
    // Units offset .. offset + count - 1.
    explicit DefaultTextureBinder(int32_t count = 8, int32_t offset = 0);

    void begin() override;
    void end() override;
    int32_t bind(const TextureDescriptor &textureDescriptor) override;
    int32_t bind(GLTexture &texture) override;

    // How many bind calls found their texture already on a unit, and how many had to bind it.
    int32_t getReused() const { return reused_; }
    int32_t getBinds() const { return binds_; }

private:
    std::vector<GLTexture *> textures_;
    int32_t offset_;
    int32_t next_ = 0;
    int32_t reused_ = 0;
    int32_t binds_ = 0;
};

} // namespace vuz
