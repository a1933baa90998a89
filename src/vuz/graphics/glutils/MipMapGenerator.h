#pragma once
// Uploads a pixmap as level 0 of the bound texture and fills its further mipmap levels, on the GPU where the
// platform can, else by halving on the CPU.

#include <cstdint>

namespace vuz {

class Pixmap;

class MipMapGenerator {
public:
    MipMapGenerator() = delete;

    static void setUseHardwareMipMap(bool useHWMipMap);
    static void generateMipMap(Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight);
    // The pixmap is never disposed here.
    static void generateMipMap(int32_t target, Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight);

private:
    static void generateMipMapGLES20(int32_t target, Pixmap &pixmap);
    static void generateMipMapCPU(int32_t target, Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight);
    static inline bool useHWMipMap_ = true;
};

} // namespace vuz
