/*
 * Allocates texture storage on the GPU with no pixel data, refusing every request for a pixmap and
 * allowing preparation only once.
 */
#include "vuz/graphics/glutils/GLOnlyTextureData.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

void GLOnlyTextureData::prepare() {
    if (isPrepared_) throw VuzRuntimeException("Already prepared");
    isPrepared_ = true;
}

Ref<Pixmap> GLOnlyTextureData::consumePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

bool GLOnlyTextureData::disposePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

// The null pixel pointer makes GL reserve storage of this size and format with undefined contents,
// so draw or clear before sampling.
void GLOnlyTextureData::consumeCustomData(int32_t target) {
    Vuz::gl->glTexImage2D(target, mipLevel_, internalFormat_, width_, height_, 0, format_, type_, nullptr);
}

} // namespace vuz
