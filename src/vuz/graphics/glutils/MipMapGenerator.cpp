/*
 * Chooses between two ways of filling a mipmap chain, both of which first upload the caller's
 * pixmap as level 0. The hardware path leaves the smaller levels to glGenerateMipmap, while the
 * CPU path draws and uploads them one by one. The choice rests on a static flag shared by the
 * whole process and on what the platform offers. Binding the texture is left to the caller.
 */
#include "vuz/graphics/glutils/MipMapGenerator.h"

#include "vuz/Application.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

void upload(int32_t target, int32_t level, Pixmap &pixmap) {
    Vuz::gl->glTexImage2D(target, level, pixmap.getGLInternalFormat(), pixmap.getWidth(), pixmap.getHeight(), 0,
                          pixmap.getGLFormat(), pixmap.getGLType(), pixmap.getPixels().get());
}

} // namespace

void MipMapGenerator::setUseHardwareMipMap(bool useHWMipMap) {
    useHWMipMap_ = useHWMipMap;
}

void MipMapGenerator::generateMipMap(Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight) {
    generateMipMap(GL20::GL_TEXTURE_2D, pixmap, textureWidth, textureHeight);
}

void MipMapGenerator::generateMipMap(int32_t target, Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight) {
    if (!useHWMipMap_) {
        generateMipMapCPU(target, pixmap, textureWidth, textureHeight);
        return;
    }
    using Type = Application::ApplicationType;
    // Without an application the type falls back to Desktop, which needs a framebuffer-object
    // extension or gl30 to take the hardware path.
    Type type = Vuz::app ? Vuz::app->getType() : Type::Desktop;
    // No desktop back end of this system carries its own GL ES 2.0 implementation.
    bool gles = type == Type::Android || type == Type::WebGL || type == Type::iOS ||
                (Vuz::graphics && (Vuz::graphics->supportsExtension("GL_ARB_framebuffer_object") ||
                                   Vuz::graphics->supportsExtension("GL_EXT_framebuffer_object"))) ||
                Vuz::gl30 != nullptr;
    if (gles)
        generateMipMapGLES20(target, pixmap);
    else
        generateMipMapCPU(target, pixmap, textureWidth, textureHeight);
}

void MipMapGenerator::generateMipMapGLES20(int32_t target, Pixmap &pixmap) {
    upload(target, 0, pixmap);
    Vuz::gl20->glGenerateMipmap(target);
}

void MipMapGenerator::generateMipMapCPU(int32_t target, Pixmap &pixmap, int32_t textureWidth, int32_t textureHeight) {
    upload(target, 0, pixmap);
    if (Vuz::gl20 == nullptr && textureWidth != textureHeight)
        throw VuzRuntimeException("texture width and height must be square when using mipmapping.");
    Ref<Pixmap> made;
    Pixmap *current = &pixmap;
    // An 8x8 pixmap yields 4x4, 2x2 and 1x1 as levels 1 to 3; the loop ends once either side is 1,
    // so no halved side is ever 0.
    for (int32_t level = 1; current->getWidth() >= 2 && current->getHeight() >= 2; level++) {
        auto next = make<Pixmap>(current->getWidth() / 2, current->getHeight() / 2, current->getFormat());
        // Without blending, the scaled pixels replace the blank ones, alpha included.
        next->setBlending(Pixmap::Blending::None);
        next->drawPixmap(*current, 0, 0, current->getWidth(), current->getHeight(), 0, 0, next->getWidth(),
                         next->getHeight());
        // The previous level was the source of the draw above, so it can be freed only now.
        if (made) made->dispose();
        made = next;
        current = made.get();
        upload(target, level, *current);
    }
    if (made) made->dispose();
}

} // namespace vuz
