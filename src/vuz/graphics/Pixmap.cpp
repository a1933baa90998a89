/*
 * Wraps a Vuz2DPixmap, which holds the pixels and does the decoding and drawing, behind an
 * interface with its own format, blending and filter enums. Shapes are drawn with the current
 * colour kept here in color_, while size and format are asked of the wrapped pixmap each time.
 * Pixels come from a blank allocation, encoded bytes, a file, the GL frame buffer or a download,
 * which passes through a request listener and then a task posted to the application. Enum values
 * are converted to native constants on the way in and back on the way out, and dispose may be
 * called once.
 */
#include "vuz/graphics/Pixmap.h"

#include "vuz/Application.h"
#include "vuz/Net.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g2d/Vuz2DPixmap.h"
#include "vuz/net/HttpStatus.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// Whatever goes wrong, in reading or in decoding, comes out as one VuzRuntimeException that names
// the file and carries the original exception as its cause.
Ref<Vuz2DPixmap> decodeFile(const Ref<FileHandle> &file) {
    try {
        std::vector<int8_t> bytes = file->readBytes();
        return make<Vuz2DPixmap>(bytes, 0, static_cast<int32_t>(bytes.size()), 0);
    } catch (...) {
        throw VuzRuntimeException("Couldn't load file: " + file->toString(), std::current_exception());
    }
}

// Only an IOException is wrapped here; other exceptions reach the caller unchanged, unlike in
// decodeFile.
Ref<Vuz2DPixmap> decodeImageData(std::span<const int8_t> bytes, int32_t offset, int32_t length) {
    try {
        return make<Vuz2DPixmap>(bytes, offset, length, 0);
    } catch (const IOException &) {
        throw VuzRuntimeException("Couldn't load pixmap from image data", std::current_exception());
    }
}

Ref<Vuz2DPixmap> decodeImageData(const Ref<ByteBuffer> &buffer, int32_t offset, int32_t length) {
    try {
        return make<Vuz2DPixmap>(buffer, offset, length, 0);
    } catch (const IOException &) {
        throw VuzRuntimeException("Couldn't load pixmap from image data", std::current_exception());
    }
}

} // namespace

// The new pixmap is cleared to transparent black. That also leaves transparent black as the
// current colour, so set a colour before drawing shapes that should show.
Pixmap::Pixmap(int32_t width, int32_t height, Format format)
    : pixmap_(make<Vuz2DPixmap>(width, height, toVuz2DPixmapFormat(format))) {
    setColor(0, 0, 0, 0);
    fill();
}

Pixmap::Pixmap(std::span<const int8_t> bytes, int32_t offset, int32_t length)
    : pixmap_(decodeImageData(bytes, offset, length)) {}

Pixmap::Pixmap(const Ref<ByteBuffer> &buffer, int32_t offset, int32_t length)
    : pixmap_(decodeImageData(buffer, offset, length)) {}

// Decodes what lies between position and limit: with position 4 and limit 20 that is offset 4,
// length 16.
Pixmap::Pixmap(const Ref<ByteBuffer> &buffer) : Pixmap(buffer, buffer->position(), buffer->remaining()) {}

Pixmap::Pixmap(const Ref<FileHandle> &file) : pixmap_(decodeFile(file)) {}

Pixmap::Pixmap(Ref<Vuz2DPixmap> pixmap) : pixmap_(std::move(pixmap)) {}

// Copies a w by h block of the current frame buffer whose lower-left corner is (x, y). GL delivers
// the bottom row first, so row 0 of the pixmap is the lowest row of the block.
Ref<Pixmap> Pixmap::createFromFrameBuffer(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Rows are packed without padding, to match the pixmap's contiguous pixels. The setting is GL
    // state and stays in force after this call.
    Vuz::gl->glPixelStorei(GL20::GL_PACK_ALIGNMENT, 1);
    auto pixmap = make<Pixmap>(w, h, Format::RGBA8888);
    // Format and type have to agree with RGBA8888 above, four bytes per pixel, since GL writes w *
    // h * 4 bytes straight into the pixmap's own buffer.
    Vuz::gl->glReadPixels(x, y, w, h, GL20::GL_RGBA, GL20::GL_UNSIGNED_BYTE, pixmap->getPixels().get());
    return pixmap;
}

// Second half of a download: checks the status, decodes the body and reports to the listener. It
// owns the bytes and shares the listener, so it needs nothing from the HTTP response by the time
// it runs.
class Pixmap::DownloadCompleteTask : public Object {
public:
    DownloadCompleteTask(int32_t status, std::vector<int8_t> bytes, Ref<DownloadPixmapResponseListener> listener)
        : status_(status), bytes_(std::move(bytes)), listener_(std::move(listener)) {}

    void run() {
        // A bad status, a failed decode and an exception thrown by downloadComplete itself all end
        // in downloadFailed. A 404 is thrown and caught right here, while a 204 passes the check
        // and its body goes to the decoder.
        try {
            // An error page is no image, even when its body is one.
            if (status_ < 200 || status_ > 299)
                throw IOException("Download failed with HTTP status " + toText(status_));
            auto pixmap = make<Pixmap>(bytes_, 0, static_cast<int32_t>(bytes_.size()));
            listener_->downloadComplete(pixmap);
        } catch (...) {
            listener_->downloadFailed(std::current_exception());
        }
    }

private:
    const int32_t status_;
    const std::vector<int8_t> bytes_;
    const Ref<DownloadPixmapResponseListener> listener_;
};

// First half of a download: turns the network callbacks into calls on the pixmap listener. A
// failed request is reported directly from the callback, not through a posted task, and a
// cancelled one is not reported at all.
class Pixmap::DownloadRequestListener : public Object, public Net::HttpResponseListener {
public:
    explicit DownloadRequestListener(Ref<DownloadPixmapResponseListener> listener) : listener_(std::move(listener)) {}

    void handleHttpResponse(const Ref<Net::HttpResponse> &response) override {
        // Status and body are taken out of the response now, inside the callback; decoding and the
        // listener's call wait until the application runs the task.
        auto task =
            make<DownloadCompleteTask>(response->getStatus()->getStatusCode(), response->getResult(), listener_);
        // The lambda's copy of the reference keeps the task, its bytes and its listener alive
        // until it has run.
        Vuz::app->postRunnable([task] { task->run(); });
    }
    void failed(std::exception_ptr error) override { listener_->downloadFailed(error); }
    void cancelled() override {}

private:
    const Ref<DownloadPixmapResponseListener> listener_;
};

void Pixmap::downloadFromUrl(const std::string &url, const Ref<DownloadPixmapResponseListener> &listener) {
    auto request = make<Net::HttpRequest>("GET");
    request->setUrl(url);
    Vuz::net->sendHttpRequest(request, make<DownloadRequestListener>(listener));
}

int32_t Pixmap::getPixel(int32_t x, int32_t y) const {
    return native().getPixel(x, y);
}

int32_t Pixmap::getWidth() const {
    return native().getWidth();
}

int32_t Pixmap::getHeight() const {
    return native().getHeight();
}

// Reads the format back from the native pixmap, so one created as Intensity reports Alpha: both
// share a single native format.
Pixmap::Format Pixmap::getFormat() const {
    return fromVuz2DPixmapFormat(native().getFormat());
}

int32_t Pixmap::getGLFormat() const {
    return native().getGLFormat();
}

int32_t Pixmap::getGLInternalFormat() const {
    return native().getGLInternalFormat();
}

int32_t Pixmap::getGLType() const {
    return native().getGLType();
}

// Gives the pixmap's own buffer, not a copy, so writing to it changes the image. After dispose it
// throws instead of handing out released memory.
const Ref<ByteBuffer> &Pixmap::getPixels() const {
    if (disposed_) throw VuzRuntimeException("Pixmap already disposed");
    return native().getPixels();
}

// The mode is kept here and in the native pixmap, and both must be changed together. Anything but
// None selects source-over.
void Pixmap::setBlending(Blending blending) {
    blending_ = blending;
    native().setBlend(blending == Blending::None ? Vuz2DPixmap::VUZ2D_BLEND_NONE : Vuz2DPixmap::VUZ2D_BLEND_SRC_OVER);
}

void Pixmap::setFilter(Filter filter) {
    filter_ = filter;
    native().setScale(filter == Filter::NearestNeighbour ? Vuz2DPixmap::VUZ2D_SCALE_NEAREST
                                                         : Vuz2DPixmap::VUZ2D_SCALE_LINEAR);
}

// Packs the components into one RGBA8888 integer whatever the pixmap's format is; the shape, fill
// and pixel calls pass that integer on.
void Pixmap::setColor(float r, float g, float b, float a) {
    color_ = Color::rgba8888(r, g, b, a);
}

void Pixmap::setColor(const Color &color) {
    color_ = Color::rgba8888(color.r, color.g, color.b, color.a);
}

void Pixmap::fill() {
    native().clear(color_);
}

void Pixmap::drawLine(int32_t x, int32_t y, int32_t x2, int32_t y2) {
    native().drawLine(x, y, x2, y2, color_);
}

void Pixmap::drawRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    native().drawRect(x, y, width, height, color_);
}

void Pixmap::fillRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    native().fillRect(x, y, width, height, color_);
}

void Pixmap::drawCircle(int32_t x, int32_t y, int32_t radius) {
    native().drawCircle(x, y, radius, color_);
}

void Pixmap::fillCircle(int32_t x, int32_t y, int32_t radius) {
    native().fillCircle(x, y, radius, color_);
}

void Pixmap::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    native().fillTriangle(x1, y1, x2, y2, x3, y3, color_);
}

void Pixmap::drawPixel(int32_t x, int32_t y) {
    native().setPixel(x, y, color_);
}

// Takes a packed colour of its own and leaves the current colour untouched.
void Pixmap::drawPixel(int32_t x, int32_t y, int32_t color) {
    native().setPixel(x, y, color);
}

void Pixmap::drawPixmap(const Pixmap &pixmap, int32_t x, int32_t y) {
    drawPixmap(pixmap, x, y, 0, 0, pixmap.getWidth(), pixmap.getHeight());
}

// Here the destination point comes before the source rectangle, while the native call wants the
// source corner first, hence the swapped arguments. The area is copied at its own size.
void Pixmap::drawPixmap(const Pixmap &pixmap, int32_t x, int32_t y, int32_t srcx, int32_t srcy, int32_t srcWidth,
                        int32_t srcHeight) {
    native().drawPixmap(pixmap.native(), srcx, srcy, x, y, srcWidth, srcHeight);
}

// Source rectangle first, then destination, the reverse of the overload above. Differing sizes
// stretch or shrink the area: a 16 by 16 source into 32 by 32 doubles it.
void Pixmap::drawPixmap(const Pixmap &pixmap, int32_t srcx, int32_t srcy, int32_t srcWidth, int32_t srcHeight,
                        int32_t dstx, int32_t dsty, int32_t dstWidth, int32_t dstHeight) {
    native().drawPixmap(pixmap.native(), srcx, srcy, srcWidth, srcHeight, dstx, dsty, dstWidth, dstHeight);
}

// The amount copied is the limit of this pixmap's buffer, not that of the source, so the source
// has to supply a full image in this pixmap's format.
void Pixmap::setPixels(const Ref<ByteBuffer> &pixels) {
    ByteBuffer &dst = *getPixels();
    BufferUtils::copy(*pixels, dst, dst.limit());
}

// A second call throws instead of being ignored. The flag is set only after the native release has
// returned.
void Pixmap::dispose() {
    if (disposed_) throw VuzRuntimeException("Pixmap already disposed!");
    native().dispose();
    disposed_ = true;
}

std::array<Pixmap::Format, 7> Pixmap::formatValues() {
    return {Format::Alpha,    Format::Intensity, Format::LuminanceAlpha, Format::RGB565,
            Format::RGBA4444, Format::RGB888,    Format::RGBA8888};
}

std::string_view Pixmap::nameOf(Format format) {
    switch (format) {
    case Format::Alpha:
        return "Alpha";
    case Format::Intensity:
        return "Intensity";
    case Format::LuminanceAlpha:
        return "LuminanceAlpha";
    case Format::RGB565:
        return "RGB565";
    case Format::RGBA4444:
        return "RGBA4444";
    case Format::RGB888:
        return "RGB888";
    case Format::RGBA8888:
        return "RGBA8888";
    }
    // Reached only by a value that matches no case, such as an integer cast to Format.
    return "";
}

std::string_view Pixmap::nameOf(Blending blending) {
    return blending == Blending::None ? "None" : "SourceOver";
}

std::string_view Pixmap::nameOf(Filter filter) {
    return filter == Filter::NearestNeighbour ? "NearestNeighbour" : "BiLinear";
}

namespace {

// Finds the constant whose nameOf text equals the name exactly, case included: "RGB565" is found,
// "rgb565" throws. The type text serves only the error message.
template <class E, size_t N> E lookUp(const std::array<E, N> &values, std::string_view name, const char *type) {
    for (E value : values)
        if (Pixmap::nameOf(value) == name) return value;
    throw ArgumentException("No enum constant vuz::Pixmap::" + std::string(type) + "." + std::string(name));
}

} // namespace

Pixmap::Format Pixmap::formatValueOf(std::string_view name) {
    return lookUp(formatValues(), name, "Format");
}

Pixmap::Blending Pixmap::blendingValueOf(std::string_view name) {
    return lookUp(blendingValues(), name, "Blending");
}

Pixmap::Filter Pixmap::filterValueOf(std::string_view name) {
    return lookUp(filterValues(), name, "Filter");
}

// Alpha and Intensity share one native format, so this mapping can't be fully undone by
// fromVuz2DPixmapFormat.
int32_t Pixmap::toVuz2DPixmapFormat(std::optional<Format> format) {
    // An empty optional becomes -1, which matches no case, and so falls through to the throw
    // below, where it is reported as "null".
    switch (format.value_or(static_cast<Format>(-1))) {
    case Format::Alpha:
    case Format::Intensity:
        return Vuz2DPixmap::VUZ2D_FORMAT_ALPHA;
    case Format::LuminanceAlpha:
        return Vuz2DPixmap::VUZ2D_FORMAT_LUMINANCE_ALPHA;
    case Format::RGB565:
        return Vuz2DPixmap::VUZ2D_FORMAT_RGB565;
    case Format::RGBA4444:
        return Vuz2DPixmap::VUZ2D_FORMAT_RGBA4444;
    case Format::RGB888:
        return Vuz2DPixmap::VUZ2D_FORMAT_RGB888;
    case Format::RGBA8888:
        return Vuz2DPixmap::VUZ2D_FORMAT_RGBA8888;
    }
    throw VuzRuntimeException("Unknown Format: " + std::string(format ? nameOf(*format) : "null"));
}

// Never yields Intensity, because its native constant already maps to Alpha. An unknown number
// throws.
Pixmap::Format Pixmap::fromVuz2DPixmapFormat(int32_t format) {
    switch (format) {
    case Vuz2DPixmap::VUZ2D_FORMAT_ALPHA:
        return Format::Alpha;
    case Vuz2DPixmap::VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return Format::LuminanceAlpha;
    case Vuz2DPixmap::VUZ2D_FORMAT_RGB888:
        return Format::RGB888;
    case Vuz2DPixmap::VUZ2D_FORMAT_RGBA8888:
        return Format::RGBA8888;
    case Vuz2DPixmap::VUZ2D_FORMAT_RGB565:
        return Format::RGB565;
    case Vuz2DPixmap::VUZ2D_FORMAT_RGBA4444:
        return Format::RGBA4444;
    default:
        throw VuzRuntimeException("Unknown Vuz2DPixmap Format: " + toText(format));
    }
}

// Goes through the native format, so Alpha and Intensity give the same GL format.
int32_t Pixmap::toGlFormat(Format format) {
    return Vuz2DPixmap::toGlFormat(toVuz2DPixmapFormat(format));
}

int32_t Pixmap::toGlType(Format format) {
    return Vuz2DPixmap::toGlType(toVuz2DPixmapFormat(format));
}

} // namespace vuz
