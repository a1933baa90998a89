/*
 * Supplies a texture with a pixmap read from a file, one prepare() for each consumePixmap(). A
 * pixmap given at construction serves the first round without touching the file.
 */
#include "vuz/graphics/glutils/FileTextureData.h"

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

FileTextureData::FileTextureData(Ref<FileHandle> file, Ref<Pixmap> pixmap, std::optional<Pixmap::Format> format,
                                 bool useMipMaps)
    : file_(std::move(file)), format_(format), pixmap_(std::move(pixmap)), useMipMaps_(useMipMaps) {
    if (pixmap_) {
        width_ = pixmap_->getWidth();
        height_ = pixmap_->getHeight();
        // A format asked for by the caller wins over the pixmap's own; the uploader converts if
        // they differ.
        if (!format_) format_ = pixmap_->getFormat();
    }
}

void FileTextureData::prepare() {
    if (isPrepared_) throw VuzRuntimeException("Already prepared");
    if (!pixmap_) {
        pixmap_ = file_->extension() == "cim" ? PixmapIO::readCIM(file_) : make<Pixmap>(file_);
        width_ = pixmap_->getWidth();
        height_ = pixmap_->getHeight();
        // Set by the first read only, so the format stays the same when the file is read again.
        if (!format_) format_ = pixmap_->getFormat();
    }
    isPrepared_ = true;
}

Ref<Pixmap> FileTextureData::consumePixmap() {
    if (!isPrepared_) throw VuzRuntimeException("Call prepare() before calling getPixmap()");
    isPrepared_ = false;
    // Moving the pixmap out leaves the member empty, which is what makes the next prepare() read
    // the file.
    return std::move(pixmap_);
}

void FileTextureData::consumeCustomData(int32_t) {
    throw VuzRuntimeException("This TextureData implementation does not upload data itself");
}

Pixmap::Format FileTextureData::getFormat() {
    // Known once a pixmap was read; before that the texture has not asked.
    return format_.value_or(Pixmap::Format::RGBA8888);
}

std::string FileTextureData::toString() const {
    return file_->toString();
}

} // namespace vuz
