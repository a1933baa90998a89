/*
 * Collects vertices in a float array on the CPU and draws them as one batch. begin stores the
 * matrix and primitive type, the attribute setters write into the current vertex's slot, and
 * vertex writes the position and moves on to the next slot. flush binds the program, uploads the
 * filled part of the array, renders the mesh and rewinds the counters. The generated shaders and
 * the mesh layout share attribute names, so the two must change together.
 */
#include "vuz/graphics/glutils/ImmediateModeRenderer20.h"

#include "vuz/graphics/Color.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// The names must match those declared in createVertexShader. The position comes first, which is
// why vertex() writes at the slot's start without an offset.
Ref<VertexAttributes> layoutFor(bool hasNormals, bool hasColors, int32_t numTexCoords) {
    using Usage = VertexAttributes::Usage;
    std::vector<Ref<VertexAttribute>> attributes{make<VertexAttribute>(Usage::Position, 3, "a_position")};
    if (hasNormals) attributes.push_back(make<VertexAttribute>(Usage::Normal, 3, "a_normal"));
    if (hasColors) attributes.push_back(make<VertexAttribute>(Usage::ColorPacked, 4, "a_color"));
    for (int32_t i = 0; i < numTexCoords; i++)
        attributes.push_back(make<VertexAttribute>(Usage::TexCoords, 2, "a_texCoord" + toText(i)));
    return make<VertexAttributes>(std::move(attributes));
}

} // namespace

ImmediateModeRenderer20::ImmediateModeRenderer20(int32_t maxVertices, bool hasNormals, bool hasColors,
                                                 int32_t numTexCoords)
    : ImmediateModeRenderer20(maxVertices, hasNormals, hasColors, numTexCoords,
                              createDefaultShader(hasNormals, hasColors, numTexCoords)) {
    // The constructor delegated to leaves the program unowned, so ownership is claimed only after
    // it has finished.
    ownsShader_ = true;
}

ImmediateModeRenderer20::ImmediateModeRenderer20(int32_t maxVertices, bool hasNormals, bool hasColors,
                                                 int32_t numTexCoords, const Ref<ShaderProgram> &shader)
    : maxVertices_(maxVertices), shader_(shader), numTexCoords_(numTexCoords) {
    auto layout = layoutFor(hasNormals, hasColors, numTexCoords);
    // The zero is the index count: the mesh has no indices and vertices are drawn in the order
    // they were added.
    mesh_ = make<Mesh>(false, maxVertices, 0, layout);
    // The layout measures bytes while the array holds floats of 4 bytes. Position, normal, packed
    // colour and one texture set take 3 + 3 + 1 + 2 = 9 floats, or 36 bytes.
    vertexSize_ = layout->vertexSize / 4;
    vertices_.assign(static_cast<size_t>(maxVertices) * static_cast<size_t>(vertexSize_), 0.0f);
    normalOffset_ = layout->getOffset(VertexAttributes::Usage::Normal, 0);
    colorOffset_ = layout->getOffset(VertexAttributes::Usage::ColorPacked, 0);
    texCoordOffset_ = layout->getOffset(VertexAttributes::Usage::TexCoords, 0);
    for (int32_t i = 0; i < numTexCoords; i++)
        shaderUniformNames_.push_back("u_sampler" + toText(i));
}

// The program is bound only in flush, so vertices already collected are drawn with the new one.
void ImmediateModeRenderer20::setShader(const Ref<ShaderProgram> &shader) {
    if (ownsShader_) shader_->dispose();
    shader_ = shader;
    ownsShader_ = false;
}

// Vertices still waiting are neither drawn nor dropped here; they would be drawn with the new
// matrix and primitive type, so end the previous batch first.
void ImmediateModeRenderer20::begin(const Matrix4 &projModelView, int32_t primitiveType) {
    projModelView_.set(projModelView);
    primitiveType_ = primitiveType;
}

// With 5000 vertices of 9 floats the array holds 45000. Vertex 5001 would start at 45000, so its
// position fails the check and the error names index 45002, the last float asked for.
float *ImmediateModeRenderer20::slot(int32_t at, int32_t count) {
    if (at < 0 || static_cast<size_t>(at) + static_cast<size_t>(count) > vertices_.size())
        throw IndexException("Index " + toText(at + count - 1) + " out of bounds for length " +
                             toText(static_cast<int32_t>(vertices_.size())));
    return &vertices_[static_cast<size_t>(at)];
}

// Colour takes one float, with four 8-bit channels packed into its bits. It applies to the vertex
// that the next vertex() call completes and is not carried over to later ones; a slot that is not
// set keeps whatever an earlier batch left there.
void ImmediateModeRenderer20::color(const Color &color) {
    *slot(vertexIdx_ + colorOffset_, 1) = color.toFloatBits();
}

void ImmediateModeRenderer20::color(float r, float g, float b, float a) {
    *slot(vertexIdx_ + colorOffset_, 1) = Color::toFloatBits(r, g, b, a);
}

void ImmediateModeRenderer20::color(float colorBits) {
    *slot(vertexIdx_ + colorOffset_, 1) = colorBits;
}

// Each call for the same vertex fills the next texture set: the first writes at the set offset,
// the second two floats further on. The sets must therefore be given in order, before vertex().
void ImmediateModeRenderer20::texCoord(float u, float v) {
    float *at = slot(vertexIdx_ + texCoordOffset_ + numSetTexCoords_, 2);
    at[0] = u;
    at[1] = v;
    // Counts floats, not sets.
    numSetTexCoords_ += 2;
}

void ImmediateModeRenderer20::normal(float x, float y, float z) {
    float *at = slot(vertexIdx_ + normalOffset_, 3);
    at[0] = x;
    at[1] = y;
    at[2] = z;
}

// Completes the vertex, so its colour, normal and texture coordinates must be set before this
// call; afterwards they would land in the next slot.
void ImmediateModeRenderer20::vertex(float x, float y, float z) {
    float *at = slot(vertexIdx_, 3);
    at[0] = x;
    at[1] = y;
    at[2] = z;
    numSetTexCoords_ = 0;
    vertexIdx_ += vertexSize_;
    numVertices_++;
}

// An empty batch makes no GL calls. The matrix and primitive type survive, so more vertices can be
// added after a flush without another begin.
void ImmediateModeRenderer20::flush() {
    if (numVertices_ == 0) return;
    shader_->bind();
    shader_->setUniformMatrix("u_projModelView", projModelView_);
    // Sampler i reads texture unit i; the caller binds the textures to those units beforehand.
    for (int32_t i = 0; i < numTexCoords_; i++)
        shader_->setUniformi(shaderUniformNames_[static_cast<size_t>(i)], i);
    // vertexIdx_ is the number of floats filled so far, so only completed vertices are uploaded,
    // not the whole array.
    mesh_->setVertices(vertices_, 0, vertexIdx_);
    mesh_->render(*shader_, primitiveType_);
    numSetTexCoords_ = 0;
    vertexIdx_ = 0;
    numVertices_ = 0;
}

// A program supplied by the caller is left alone and stays the caller's to dispose.
void ImmediateModeRenderer20::dispose() {
    if (ownsShader_ && shader_ != nullptr) shader_->dispose();
    mesh_->dispose();
}

Ref<ShaderProgram> ImmediateModeRenderer20::createDefaultShader(bool hasNormals, bool hasColors, int32_t numTexCoords) {
    auto shader = make<ShaderProgram>(createVertexShader(hasNormals, hasColors, numTexCoords),
                                      createFragmentShader(hasNormals, hasColors, numTexCoords));
    if (!shader->isCompiled()) throw VuzRuntimeException("Error compiling shader: " + shader->getLog());
    return shader;
}

// Builds the source piece by piece so that it declares just the attributes of the layout. The
// normal is declared but has no part in the output, as there is no lighting.
std::string ImmediateModeRenderer20::createVertexShader(bool hasNormals, bool hasColors, int32_t numTexCoords) {
    std::string shader = "attribute vec4 a_position;\n";
    if (hasNormals) shader += "attribute vec3 a_normal;\n";
    if (hasColors) shader += "attribute vec4 a_color;\n";
    for (int32_t i = 0; i < numTexCoords; i++)
        shader += "attribute vec2 a_texCoord" + toText(i) + ";\n";
    shader += "uniform mat4 u_projModelView;\n";
    if (hasColors) shader += "varying vec4 v_col;\n";
    for (int32_t i = 0; i < numTexCoords; i++)
        shader += "varying vec2 v_tex" + toText(i) + ";\n";
    shader += "void main() {\n   gl_Position = u_projModelView * a_position;\n";
    // Scaling by 255/254 makes a packed alpha of 254 fully opaque: 254/255 x 255/254 = 1.
    if (hasColors) shader += "   v_col = a_color;\n   v_col.a *= 255.0 / 254.0;\n";
    for (int32_t i = 0; i < numTexCoords; i++)
        shader += "   v_tex" + toText(i) + " = a_texCoord" + toText(i) + ";\n";
    return shader + "   gl_PointSize = 1.0;\n}\n";
}

// Multiplies the vertex colour, or white without colours, by a sample from each texture set. With
// colours and two sets the result is v_col times the sample of u_sampler0 times that of
// u_sampler1. The varyings must match those of the vertex shader.
std::string ImmediateModeRenderer20::createFragmentShader(bool, bool hasColors, int32_t numTexCoords) {
    std::string shader = "#ifdef GL_ES\nprecision mediump float;\n#endif\n";
    if (hasColors) shader += "varying vec4 v_col;\n";
    for (int32_t i = 0; i < numTexCoords; i++)
        shader += "varying vec2 v_tex" + toText(i) + ";\nuniform sampler2D u_sampler" + toText(i) + ";\n";
    shader += "void main() {\n   gl_FragColor = ";
    shader += hasColors ? "v_col" : "vec4(1, 1, 1, 1)";
    if (numTexCoords > 0) shader += " * ";
    // The last factor closes without a trailing multiplication sign, which would otherwise break
    // the expression.
    for (int32_t i = 0; i < numTexCoords; i++)
        shader += " texture2D(u_sampler" + toText(i) + ",  v_tex" + toText(i) + (i == numTexCoords - 1 ? ")" : ") *");
    return shader + ";\n}";
}

} // namespace vuz
