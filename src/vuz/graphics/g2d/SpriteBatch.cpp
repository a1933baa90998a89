/*
 * Gathers textured quads in a vertex array and sends them to GL together, so that many sprites of
 * one texture cost a single render call. Between begin and end, the draw methods compute four
 * corners, take room through prepareQuad or copy ready vertices, and leave the array to flush. A
 * flush happens when the array is full, when the texture changes, at end, and before a change of
 * blending, matrix or shader, since queued quads must be drawn with the state they were queued
 * under. idx_ counts the floats in use, and lastTexture_ is the texture they all share.
 */
#include "vuz/graphics/g2d/SpriteBatch.h"

#include <algorithm>
#include <cstring>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/Affine2.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

constexpr int32_t SPRITE_SIZE = 20;

// The alpha factor maps a packed alpha byte of 254 to exactly 1: 254/255 * 255/254. The attribute
// and uniform names must match those given to the mesh and set in setupMatrices.
const char *const VERTEX_SHADER = "attribute vec4 a_position;\n"
                                  "attribute vec4 a_color;\n"
                                  "attribute vec2 a_texCoord0;\n"
                                  "uniform mat4 u_projTrans;\n"
                                  "varying vec4 v_color;\n"
                                  "varying vec2 v_texCoords;\n"
                                  "\n"
                                  "void main()\n"
                                  "{\n"
                                  "   v_color = a_color;\n"
                                  "   v_color.a = v_color.a * (255.0/254.0);\n"
                                  "   v_texCoords = a_texCoord0;\n"
                                  "   gl_Position =  u_projTrans * a_position;\n"
                                  "}\n";

const char *const FRAGMENT_SHADER = "#ifdef GL_ES\n"
                                    "#define LOWP lowp\n"
                                    "precision mediump float;\n"
                                    "#else\n"
                                    "#define LOWP \n"
                                    "#endif\n"
                                    "varying LOWP vec4 v_color;\n"
                                    "varying vec2 v_texCoords;\n"
                                    "uniform sampler2D u_texture;\n"
                                    "void main()\n"
                                    "{\n"
                                    "  gl_FragColor = v_color * texture2D(u_texture, v_texCoords);\n"
                                    "}";

// Each sprite takes four vertices, and the indices are signed 16-bit numbers: 8191 sprites end at
// index 8191 * 4 - 1 = 32763, still below the limit of 32767. Runs in the initializer list, so an
// oversized batch is refused before its vertex array is allocated.
int32_t checkedSize(int32_t size) {
    if (size > 8191) throw ArgumentException("Can't have more than 8191 sprites per batch: " + toText(size));
    return size;
}

} // namespace

SpriteBatch::SpriteBatch() : SpriteBatch(1000, nullptr) {}

SpriteBatch::SpriteBatch(int32_t size) : SpriteBatch(size, nullptr) {}

SpriteBatch::SpriteBatch(int32_t size, const Ref<ShaderProgram> &shader)
    : vertices_(static_cast<size_t>(checkedSize(size)) * SPRITE_SIZE), colorPacked_(Color::WHITE_FLOAT_BITS) {
    Mesh::VertexDataType type = Vuz::gl30 ? Mesh::VertexDataType::VertexBufferObjectWithVAO : defaultVertexDataType;
    mesh_ = make<Mesh>(type, false, size * 4, size * 6,
                       std::initializer_list<Ref<VertexAttribute>>{make<VertexAttribute>(1, 2, "a_position"),
                                                                   make<VertexAttribute>(4, 4, "a_color"),
                                                                   make<VertexAttribute>(16, 2, "a_texCoord0")});
    // Without a graphics object the projection keeps its initial value. Otherwise one world unit
    // is one pixel, with (0, 0) at the lower left, for the size the screen has now; a later resize
    // needs setProjectionMatrix.
    if (Vuz::graphics)
        projectionMatrix_.setToOrtho2D(0, 0, static_cast<float>(Vuz::graphics->getWidth()),
                                       static_cast<float>(Vuz::graphics->getHeight()));

    // Quad k: bottom-left, top-left, top-right and top-right, bottom-right, bottom-left.
    std::vector<int16_t> indices(static_cast<size_t>(size) * 6);
    // The pattern is the same for each quad and does not change, so the indices are written once
    // and flush uploads vertices only. The quad at i = 6 has j = 4 and gets 4, 5, 6, 6, 7, 4.
    int16_t j = 0;
    for (size_t i = 0; i < indices.size(); i += 6, j = static_cast<int16_t>(j + 4)) {
        indices[i] = j;
        indices[i + 1] = static_cast<int16_t>(j + 1);
        indices[i + 2] = static_cast<int16_t>(j + 2);
        indices[i + 3] = static_cast<int16_t>(j + 2);
        indices[i + 4] = static_cast<int16_t>(j + 3);
        indices[i + 5] = j;
    }
    mesh_->setIndices(indices);

    // Only a shader created here is marked as owned; one passed in stays the caller's to dispose.
    if (shader) {
        shader_ = shader;
    } else {
        shader_ = createDefaultShader();
        ownsShader_ = true;
    }
}

SpriteBatch::~SpriteBatch() = default;

Ref<ShaderProgram> SpriteBatch::createDefaultShader() {
    Ref<ShaderProgram> shader = make<ShaderProgram>(VERTEX_SHADER, FRAGMENT_SHADER);
    if (!shader->isCompiled()) throw ArgumentException("Error compiling shader: " + shader->getLog());
    return shader;
}

// The shader has to be bound before setupMatrices, which writes its uniforms. Depth writing is off
// until end, so overlapping sprites do not hide each other through the depth buffer. drawing_ is
// set last, so a failure on the way leaves the batch not begun. renderCalls counts from here,
// while totalRenderCalls runs on.
void SpriteBatch::begin() {
    if (drawing_) throw StateException("SpriteBatch.end must be called before begin.");
    renderCalls = 0;
    Vuz::gl->glDepthMask(false);
    getShader()->bind();
    setupMatrices();
    drawing_ = true;
}

void SpriteBatch::end() {
    if (!drawing_) throw StateException("SpriteBatch.begin must be called before end.");
    // Must come before lastTexture_ is cleared, because flush binds that texture. Clearing it
    // makes the first draw after the next begin go through switchTexture, which takes the
    // texture's size afresh.
    if (idx_ > 0) flush();
    lastTexture_ = nullptr;
    drawing_ = false;
    GL20 &gl = *Vuz::gl;
    gl.glDepthMask(true);
    if (isBlendingEnabled()) gl.glDisable(GL20::GL_BLEND);
}

void SpriteBatch::setColor(const Color &tint) {
    color_.set(tint);
    colorPacked_ = tint.toFloatBits();
}

void SpriteBatch::setColor(float r, float g, float b, float a) {
    color_.set(r, g, b, a);
    colorPacked_ = color_.toFloatBits();
}

// Keeps the given float as it is for the vertices; color_ receives the decoded copy.
void SpriteBatch::setPackedColor(float packedColor) {
    Color::abgr8888ToColor(color_, packedColor);
    colorPacked_ = packedColor;
}

void SpriteBatch::checkDrawing() const {
    if (!drawing_) throw StateException("SpriteBatch.begin must be called before draw.");
}

// Reserves one quad and returns where to write it. idx_ already counts the quad, so the caller
// must fill it before anything can flush. A texture change empties the array too, so the test for
// a full one is needed only when the texture stays. That test is for equality and relies on idx_
// moving in steps of 20.
float *SpriteBatch::prepareQuad(const Ref<Texture> &texture) {
    checkDrawing();
    if (texture != lastTexture_)
        switchTexture(texture);
    else if (idx_ == static_cast<int32_t>(vertices_.size()))
        flush();
    float *quad = vertices_.data() + idx_;
    idx_ += SPRITE_SIZE;
    return quad;
}

void SpriteBatch::putQuad(float *quad, float packed, float x1, float y1, float x2, float y2, float x3, float y3,
                          float x4, float y4, float u1, float v1, float u2, float v2, float u3, float v3, float u4,
                          float v4) {
    const float values[SPRITE_SIZE] = {x1, y1, packed, u1, v1, x2, y2, packed, u2, v2,
                                       x3, y3, packed, u3, v3, x4, y4, packed, u4, v4};
    std::memcpy(quad, values, sizeof(values));
}

// Works out the corners relative to the origin, scales, then rotates, and adds the world origin
// last. With x 0, width 10, originX 5 and scaleX 2, the edges -5 and 5 become -10 and 10 and end
// at -5 and 15, so the origin point stays in place.
void SpriteBatch::drawTransformed(const Ref<Texture> &texture, float x, float y, float originX, float originY,
                                  float width, float height, float scaleX, float scaleY, float rotation, float u1,
                                  float v1, float u2, float v2, float u3, float v3, float u4, float v4) {
    float *quad = prepareQuad(texture);
    float worldOriginX = x + originX;
    float worldOriginY = y + originY;
    float fx = -originX;
    float fy = -originY;
    float fx2 = width - originX;
    float fy2 = height - originY;
    if (scaleX != 1 || scaleY != 1) {
        fx *= scaleX;
        fy *= scaleY;
        fx2 *= scaleX;
        fy2 *= scaleY;
    }
    float x1, y1, x2, y2, x3, y3, x4, y4;
    if (rotation != 0) {
        float cos = MathUtils::cosDeg(rotation);
        float sin = MathUtils::sinDeg(rotation);
        x1 = cos * fx - sin * fy;
        y1 = sin * fx + cos * fy;
        x2 = cos * fx - sin * fy2;
        y2 = sin * fx + cos * fy2;
        x3 = cos * fx2 - sin * fy2;
        y3 = sin * fx2 + cos * fy2;
        // Opposite sides remain equal after scaling and rotation, so the lower-right corner
        // follows from the other three without further products.
        x4 = x1 + (x3 - x2);
        y4 = y3 - (y2 - y1);
    } else {
        x1 = fx;
        y1 = fy;
        x2 = fx;
        y2 = fy2;
        x3 = fx2;
        y3 = fy2;
        x4 = fx2;
        y4 = fy;
    }
    putQuad(quad, colorPacked_, x1 + worldOriginX, y1 + worldOriginY, x2 + worldOriginX, y2 + worldOriginY,
            x3 + worldOriginX, y3 + worldOriginY, x4 + worldOriginX, y4 + worldOriginY, u1, v1, u2, v2, u3, v3, u4, v4);
}

void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y, float originX, float originY, float width,
                       float height, float scaleX, float scaleY, float rotation, int32_t srcX, int32_t srcY,
                       int32_t srcWidth, int32_t srcHeight, bool flipX, bool flipY) {
    // The check comes first because switchTexture may flush. The switch has to happen before the
    // coordinates are computed, since they use the inverse size of this texture; prepareQuad then
    // finds the texture already current.
    checkDrawing();
    if (texture != lastTexture_) switchTexture(texture);
    // Turns texels into fractions of the texture: srcX 32 and srcWidth 16 in a texture 64 wide
    // give u 0.5 and u2 0.75. v is taken from the far end of the source, srcY + srcHeight, because
    // it goes to the lower corners.
    float u = static_cast<float>(srcX) * invTexWidth_;
    float v = static_cast<float>(wrapAdd(srcY, srcHeight)) * invTexHeight_;
    float u2 = static_cast<float>(wrapAdd(srcX, srcWidth)) * invTexWidth_;
    float v2 = static_cast<float>(srcY) * invTexHeight_;
    if (flipX) std::swap(u, u2);
    if (flipY) std::swap(v, v2);
    drawTransformed(texture, x, y, originX, originY, width, height, scaleX, scaleY, rotation, u, v, u, v2, u2, v2, u2,
                    v);
}

void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y, float width, float height, int32_t srcX,
                       int32_t srcY, int32_t srcWidth, int32_t srcHeight, bool flipX, bool flipY) {
    // Has to run before the coordinates below, as it may switch the texture and with it
    // invTexWidth_ and invTexHeight_.
    float *quad = prepareQuad(texture);
    float u = static_cast<float>(srcX) * invTexWidth_;
    float v = static_cast<float>(wrapAdd(srcY, srcHeight)) * invTexHeight_;
    float u2 = static_cast<float>(wrapAdd(srcX, srcWidth)) * invTexWidth_;
    float v2 = static_cast<float>(srcY) * invTexHeight_;
    if (flipX) std::swap(u, u2);
    if (flipY) std::swap(v, v2);
    float fx2 = x + width, fy2 = y + height;
    putQuad(quad, colorPacked_, x, y, x, fy2, fx2, fy2, fx2, y, u, v, u, v2, u2, v2, u2, v);
}

void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y, int32_t srcX, int32_t srcY, int32_t srcWidth,
                       int32_t srcHeight) {
    float *quad = prepareQuad(texture);
    float u = static_cast<float>(srcX) * invTexWidth_;
    float v = static_cast<float>(wrapAdd(srcY, srcHeight)) * invTexHeight_;
    float u2 = static_cast<float>(wrapAdd(srcX, srcWidth)) * invTexWidth_;
    float v2 = static_cast<float>(srcY) * invTexHeight_;
    // The quad takes the source size as its world size, one unit per texel.
    float fx2 = x + static_cast<float>(srcWidth), fy2 = y + static_cast<float>(srcHeight);
    putQuad(quad, colorPacked_, x, y, x, fy2, fx2, fy2, fx2, y, u, v, u, v2, u2, v2, u2, v);
}

// u, v belong to the lower-left corner and u2, v2 to the upper-right one, so an upright image
// needs v greater than v2.
void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y, float width, float height, float u, float v,
                       float u2, float v2) {
    float *quad = prepareQuad(texture);
    float fx2 = x + width, fy2 = y + height;
    putQuad(quad, colorPacked_, x, y, x, fy2, fx2, fy2, fx2, y, u, v, u, v2, u2, v2, u2, v);
}

void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y) {
    // Raises the state error before the texture is asked for its size.
    checkDrawing();
    draw(texture, x, y, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
}

void SpriteBatch::draw(const Ref<Texture> &texture, float x, float y, float width, float height) {
    // Shows the whole texture, with v 1 at the lower edge and 0 at the upper one.
    draw(texture, x, y, width, height, 0.0f, 1.0f, 1.0f, 0.0f);
}

// Copies ready-made vertices in pieces as large as the array allows. With room for 100 floats, 60
// in use and 100 to add, it copies 40, flushes, and copies the other 60 to the start. The count
// should cover whole quads of 20 floats, because flush draws idx_ / 20 sprites. Colour and
// position come from the caller's floats, so the batch's own colour plays no part.
void SpriteBatch::draw(const Ref<Texture> &texture, std::span<const float> spriteVertices, int32_t offset,
                       int32_t count) {
    checkDrawing();
    // The signs are tested first, since a negative number would turn huge as size_t; adding in
    // size_t then keeps the sum from overflowing int32_t.
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > spriteVertices.size())
        throw IndexException("Vertex range " + toText(offset) + " + " + toText(count) + " outside an array of " +
                             toText(static_cast<int32_t>(spriteVertices.size())));
    const int32_t capacity = static_cast<int32_t>(vertices_.size());
    int32_t remaining;
    if (texture != lastTexture_) {
        switchTexture(texture);
        remaining = capacity;
    } else {
        remaining = capacity - idx_;
        if (remaining == 0) {
            flush();
            remaining = capacity;
        }
    }
    int32_t copyCount = std::min(remaining, count);
    std::copy_n(spriteVertices.data() + offset, copyCount, vertices_.data() + idx_);
    idx_ += copyCount;
    count -= copyCount;
    while (count > 0) {
        // Moves past the piece copied last, so it must come before copyCount takes its new value.
        // After the flush idx_ is 0, which is why the copy goes to the start of the array.
        offset += copyCount;
        flush();
        copyCount = std::min(capacity, count);
        std::copy_n(spriteVertices.data() + offset, copyCount, vertices_.data());
        idx_ += copyCount;
        count -= copyCount;
    }
}

void SpriteBatch::draw(const TextureRegion &region, float x, float y) {
    draw(region, x, y, static_cast<float>(region.getRegionWidth()), static_cast<float>(region.getRegionHeight()));
}

void SpriteBatch::draw(const TextureRegion &region, float x, float y, float width, float height) {
    float *quad = prepareQuad(region.texture);
    float fx2 = x + width, fy2 = y + height;
    putQuad(quad, colorPacked_, x, y, x, fy2, fx2, fy2, fx2, y, region.u, region.v2, region.u, region.v, region.u2,
            region.v, region.u2, region.v2);
}

void SpriteBatch::draw(const TextureRegion &region, float x, float y, float originX, float originY, float width,
                       float height, float scaleX, float scaleY, float rotation) {
    drawTransformed(region.texture, x, y, originX, originY, width, height, scaleX, scaleY, rotation, region.u,
                    region.v2, region.u, region.v, region.u2, region.v, region.u2, region.v2);
}

// Turns the image by a quarter inside an unchanged quad by moving the texture coordinates one
// corner on. Clockwise, the region's lower-left coordinates (u, v2) go to the upper-left corner;
// otherwise its upper-left ones (u, v) go to the lower-left. Width and height are not exchanged,
// so the caller passes those of the turned image.
void SpriteBatch::draw(const TextureRegion &region, float x, float y, float originX, float originY, float width,
                       float height, float scaleX, float scaleY, float rotation, bool clockwise) {
    const float u = region.u, v = region.v, u2 = region.u2, v2 = region.v2;
    if (clockwise)
        drawTransformed(region.texture, x, y, originX, originY, width, height, scaleX, scaleY, rotation, u2, v2, u, v2,
                        u, v, u2, v);
    else
        drawTransformed(region.texture, x, y, originX, originY, width, height, scaleX, scaleY, rotation, u, v, u2, v,
                        u2, v2, u, v2);
}

void SpriteBatch::draw(const TextureRegion &region, float width, float height, const Affine2 &transform) {
    float *quad = prepareQuad(region.texture);
    const Affine2 &t = transform;
    // Sends the corners (0, 0), (0, height), (width, height) and (width, 0) through the matrix;
    // m02 and m12 are the translation, which is all that remains for the first one.
    putQuad(quad, colorPacked_, t.m02, t.m12, t.m01 * height + t.m02, t.m11 * height + t.m12,
            t.m00 * width + t.m01 * height + t.m02, t.m10 * width + t.m11 * height + t.m12, t.m00 * width + t.m02,
            t.m10 * width + t.m12, region.u, region.v2, region.u, region.v, region.u2, region.v, region.u2, region.v2);
}

// Draws what is queued and empties the array: 60 floats are 3 sprites and 18 indices. The early
// return matters before the first draw, when lastTexture_ is still null. The shader must be bound
// already, by begin or setShader.
void SpriteBatch::flush() {
    if (idx_ == 0) return;
    renderCalls++;
    totalRenderCalls++;
    int32_t spritesInBatch = idx_ / SPRITE_SIZE;
    maxSpritesInBatch = std::max(maxSpritesInBatch, spritesInBatch);
    int32_t count = spritesInBatch * 6;

    lastTexture_->bind();
    mesh_->setVertices(vertices_, 0, idx_);
    GL20 &gl = *Vuz::gl;
    if (blendingDisabled_) {
        gl.glDisable(GL20::GL_BLEND);
    } else {
        gl.glEnable(GL20::GL_BLEND);
        // A source factor of -1 leaves the blend function to the caller, who can then set it
        // directly in GL.
        if (blendSrcFunc_ != -1)
            gl.glBlendFuncSeparate(blendSrcFunc_, blendDstFunc_, blendSrcFuncAlpha_, blendDstFuncAlpha_);
    }
    mesh_->render(*getShader(), GL20::GL_TRIANGLES, 0, count);
    idx_ = 0;
}

void SpriteBatch::disableBlending() {
    if (blendingDisabled_) return;
    // Quads queued so far must still be drawn blended, so they go out before the flag changes;
    // enableBlending does the same in reverse.
    flush();
    blendingDisabled_ = true;
}

void SpriteBatch::enableBlending() {
    if (!blendingDisabled_) return;
    flush();
    blendingDisabled_ = false;
}

void SpriteBatch::setBlendFunction(int32_t srcFunc, int32_t dstFunc) {
    setBlendFunctionSeparate(srcFunc, dstFunc, srcFunc, dstFunc);
}

void SpriteBatch::setBlendFunctionSeparate(int32_t srcFuncColor, int32_t dstFuncColor, int32_t srcFuncAlpha,
                                           int32_t dstFuncAlpha) {
    // Setting the same factors again must not flush, or it would split a batch for nothing.
    if (blendSrcFunc_ == srcFuncColor && blendDstFunc_ == dstFuncColor && blendSrcFuncAlpha_ == srcFuncAlpha &&
        blendDstFuncAlpha_ == dstFuncAlpha)
        return;
    flush();
    blendSrcFunc_ = srcFuncColor;
    blendDstFunc_ = dstFuncColor;
    blendSrcFuncAlpha_ = srcFuncAlpha;
    blendDstFuncAlpha_ = dstFuncAlpha;
}

// A second call does nothing. Queued quads are not drawn here, so end has to come first.
void SpriteBatch::dispose() {
    if (disposed_) return;
    disposed_ = true;
    mesh_->dispose();
    if (ownsShader_ && shader_) shader_->dispose();
}

// Quads already queued are drawn under the old matrix. Outside begin and end the new one is only
// stored, and the next begin uploads it.
void SpriteBatch::setProjectionMatrix(const Matrix4 &projection) {
    if (drawing_) flush();
    projectionMatrix_.set(projection);
    if (drawing_) setupMatrices();
}

void SpriteBatch::setTransformMatrix(const Matrix4 &transform) {
    if (drawing_) flush();
    transformMatrix_.set(transform);
    if (drawing_) setupMatrices();
}

// Writes to the shader that is currently bound, so it must follow the bind. Points go through the
// transform first and the projection second. The sampler reads texture unit 0.
void SpriteBatch::setupMatrices() {
    combinedMatrix_.set(projectionMatrix_).mul(transformMatrix_);
    ShaderProgram &shader = *getShader();
    shader.setUniformMatrix("u_projTrans", combinedMatrix_);
    shader.setUniformi("u_texture", 0);
}

void SpriteBatch::switchTexture(const Ref<Texture> &texture) {
    // Must run before lastTexture_ changes, because the queued quads belong to the old texture. It
    // also leaves the array empty, which prepareQuad and the vertex-copying draw count on.
    flush();
    lastTexture_ = texture;
    invTexWidth_ = 1.0f / static_cast<float>(texture->getWidth());
    invTexHeight_ = 1.0f / static_cast<float>(texture->getHeight());
}

// Queued quads are drawn with the previous shader first. While drawing, the new one is bound at
// once and given the matrices, since uniforms belong to each shader program separately; otherwise
// begin does both.
void SpriteBatch::setShader(const Ref<ShaderProgram> &shader) {
    if (drawing_) flush();
    customShader_ = shader;
    if (drawing_) {
        getShader()->bind();
        setupMatrices();
    }
}

} // namespace vuz
