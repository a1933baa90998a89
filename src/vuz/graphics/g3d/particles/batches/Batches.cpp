// The buffered base, the billboard, point-sprite and model-instance batches.

#include <algorithm>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/ModelInstance.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/batches/BillboardParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/ModelInstanceParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/PointSpriteParticleBatch.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardControllerRenderData.h"
#include "vuz/graphics/g3d/particles/renderers/PointSpriteControllerRenderData.h"
#include "vuz/graphics/g3d/shaders/DefaultShader.h"
#include "vuz/math/Matrix3.h"
#include "vuz/utils/SerializationException.h"

VUZ_TYPE(vuz::particles::ParticleShader::AlignMode) {
    using A = vuz::particles::ParticleShader::AlignMode;
    type.nested().constant("Screen", A::Screen).constant("ViewPoint", A::ViewPoint);
}
// BillboardParticleBatch::save stores one of these under "cfg", and load applies both fields.
VUZ_TYPE(vuz::particles::BillboardParticleBatch::Config) {
    using C = vuz::particles::BillboardParticleBatch::Config;
    type.nested().constructor().field("useGPU", &C::useGPU).field("mode", &C::mode);
}

namespace vuz::particles {
namespace {

constexpr int32_t GL_TRIANGLES = 4;
constexpr int32_t GL_POINTS = 0;

// The file name the asset manager knows the texture by, or a serialization error: a saved effect must load.
std::string assetFileName(AssetManager &manager, const Ref<Texture> &texture, const char *owner) {
    // A null texture ends in the same error, so a batch without a texture cannot be saved.
    std::optional<std::string> name = texture ? manager.getAssetFileName(LoadedAsset(texture)) : std::nullopt;
    if (!name)
        throw SerializationException(std::string("The ") + owner +
                                     "'s texture was not loaded through the asset manager");
    return *name;
}

// The material must hold a diffuse texture attribute; both allocRenderable methods put one there,
// even while the texture is null.
Ref<TextureAttribute> diffuseOf(const Renderable &renderable) {
    return renderable.material->get<TextureAttribute>(TextureAttribute::Diffuse);
}

} // namespace

// Buffered base

void BufferedParticleBatch::begin() {
    renderData.clear();
    bufferedParticlesCount = 0;
}

void BufferedParticleBatch::draw(const Ref<ParticleControllerRenderData> &data) {
    // The size is read again when sorting and filling, while the arrays are sized from the sum
    // made here. A controller's particle count must therefore not grow between draw and end.
    const int32_t size = data->controller->particles->size;
    if (size <= 0) return;
    renderData.add(data);
    bufferedParticlesCount += size;
}

// Storage is grown first because the sorter and the fill methods write by index without checking.
// The sorter then supplies the slot of each particle, and flush writes the vertices to those
// slots. With no particles, flush is not called at all.
void BufferedParticleBatch::end() {
    if (bufferedParticlesCount <= 0) return;
    ensureCapacity(bufferedParticlesCount);
    flush(sorter->sort(renderData));
}

void BufferedParticleBatch::ensureCapacity(int32_t capacity) {
    // Storage grows to exactly the requested count and never shrinks: after 1000, a request for
    // 1200 reallocates, and a later one for 900 changes nothing.
    if (currentCapacity >= capacity) return;
    sorter->ensureCapacity(capacity);
    allocParticlesData(capacity);
    currentCapacity = capacity;
}

void BufferedParticleBatch::resetCapacity() {
    // A capacity of zero makes the next ensureCapacity with a positive count allocate again, which
    // is needed once the vertex size has changed.
    currentCapacity = bufferedParticlesCount = 0;
}

void BufferedParticleBatch::setCamera(Camera *value) {
    camera = value;
    // The sorter keeps its own camera pointer for the depths, while the batch uses its own to
    // orient billboards, so both must be set together.
    sorter->setCamera(value);
}

// A new sorter knows neither the camera nor the capacity. Without the last call its arrays could
// stay too short, because the batch's ensureCapacity returns early when the batch itself is
// already large enough.
void BufferedParticleBatch::setSorter(const Ref<ParticleSorter> &value) {
    sorter = value;
    sorter->setCamera(camera);
    sorter->ensureCapacity(currentCapacity);
}

// Billboards

const Ref<VertexAttributes> &BillboardParticleBatch::GPU_ATTRIBUTES() {
    // 3 + 2 + 4 + 4 = 13 floats per vertex, in the order in which fillVerticesGPU writes them.
    static const Ref<VertexAttributes> attributes = make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(VertexAttributes::Usage::Position, 3, "a_position"),
                                          make<VertexAttribute>(VertexAttributes::Usage::TexCoords, 2, "a_texCoord0"),
                                          make<VertexAttribute>(VertexAttributes::Usage::ColorUnpacked, 4, "a_color"),
                                          make<VertexAttribute>(sizeAndRotationUsage, 4, "a_sizeAndRotation")});
    return attributes;
}

// 3 + 2 + 4 = 9 floats per vertex, matching putCpuQuad. Size and rotation are missing because they
// are already worked into the positions.
const Ref<VertexAttributes> &BillboardParticleBatch::CPU_ATTRIBUTES() {
    static const Ref<VertexAttributes> attributes = make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(VertexAttributes::Usage::Position, 3, "a_position"),
                                          make<VertexAttribute>(VertexAttributes::Usage::TexCoords, 2, "a_texCoord0"),
                                          make<VertexAttribute>(VertexAttributes::Usage::ColorUnpacked, 4, "a_color")});
    return attributes;
}

Ref<Object> BillboardParticleBatch::RenderablePool::newObject() {
    // Renderables made by the pool thus get the batch's current layout, texture and shader.
    return batch_->allocRenderable();
}

BillboardParticleBatch::BillboardParticleBatch(ParticleShader::AlignMode alignMode, bool gpu, int32_t capacity,
                                               Ref<BlendingAttribute> blending, Ref<DepthTestAttribute> depthTest)
    : blendingAttribute(blending ? std::move(blending) : make<BlendingAttribute>(1, 771, 1.0f)),
      depthTestAttribute(depthTest ? std::move(depthTest) : make<DepthTestAttribute>(515, false)) {
    // The order matters: the indices are copied into each mesh that initRenderData causes to be
    // made, and ensureCapacity needs the vertex size set there. The two setters rebuild only if
    // the value differs from the member's default; after such a rebuild the vertex array is sized
    // again at the next end that has particles.
    allocIndices();
    initRenderData();
    ensureCapacity(capacity);
    setUseGpu(gpu);
    setAlignMode(alignMode);
}

void BillboardParticleBatch::allocIndices() {
    indices.resize(static_cast<size_t>(MAX_PARTICLES_PER_MESH) * 6);
    for (int32_t k = 0; k < MAX_PARTICLES_PER_MESH; k++) {
        // Each particle owns four consecutive vertices, joined as two triangles that share a
        // diagonal. Particle 2 starts at vertex 8 and gets the indices 8, 9, 10, 10, 11, 8. The
        // highest vertex number of a mesh must fit in 16 bits.
        const auto v = static_cast<int16_t>(k * 4);
        int16_t *quad = &indices[static_cast<size_t>(k) * 6];
        quad[0] = v;
        quad[1] = static_cast<int16_t>(v + 1);
        quad[2] = static_cast<int16_t>(v + 2);
        quad[3] = static_cast<int16_t>(v + 2);
        quad[4] = static_cast<int16_t>(v + 3);
        quad[5] = v;
    }
}

void BillboardParticleBatch::setVertexData() {
    // Attributes and vertex size describe the same layout and must change together.
    currentAttributes = useGPU ? GPU_ATTRIBUTES() : CPU_ATTRIBUTES();
    currentVertexSize = useGPU ? GPU_VERTEX_SIZE : CPU_VERTEX_SIZE;
}

Ref<Renderable> BillboardParticleBatch::allocRenderable() {
    auto renderable = make<Renderable>();
    renderable->meshPart->primitiveType = GL_TRIANGLES;
    renderable->meshPart->offset = 0;
    // Blending and depth attributes are shared by all renderables of the batch, but each gets its
    // own texture attribute, which is why setTexture has to visit them one by one.
    renderable->material = make<Material>(std::initializer_list<Ref<Attribute>>{
        blendingAttribute, depthTestAttribute, TextureAttribute::createDiffuse(texture)});
    // Each mesh has room for a full load of particles. The indices never change, so they are set
    // once here, and flush only replaces the vertices and the size of the part.
    auto mesh = make<Mesh>(false, MAX_VERTICES_PER_MESH, MAX_PARTICLES_PER_MESH * 6, currentAttributes);
    mesh->setIndices(indices);
    renderable->meshPart->mesh = mesh;
    renderable->shader = shader;
    return renderable;
}

// On the GPU path the alignment mode is built into the shader. On the CPU path the quads already
// face the camera, so the default shader is enough.
std::shared_ptr<Shader> BillboardParticleBatch::getShader(const Ref<Renderable> &renderable) {
    std::shared_ptr<Shader> made;
    if (useGPU)
        made = make<ParticleShader>(renderable, ParticleShader::Config(mode));
    else
        made = make<DefaultShader>(renderable);
    made->init();
    return made;
}

void BillboardParticleBatch::allocShader() {
    // A shader is built from a renderable, and a renderable carries the shader, so the first one
    // is made without it and completed afterwards. It then goes into the pool for flush to use.
    Ref<Renderable> renderable = allocRenderable();
    shader = getShader(renderable);
    renderable->shader = shader;
    renderablePool.free(renderable);
}

void BillboardParticleBatch::clearRenderablesPool() {
    // Renderables in use go back first so that the loop disposes of their meshes too. The free
    // count is taken before the loop because obtain lowers it, and exactly that many are taken
    // out.
    renderablePool.freeAll(renderables);
    for (int32_t i = 0, free = renderablePool.getFree(); i < free; i++)
        renderablePool.obtain<Renderable>()->meshPart->mesh->dispose();
    renderables.clear();
}

// Rebuilds everything that depends on the vertex layout or the shader. The layout is chosen first
// because allocShader already makes a mesh with it, and the old renderables go because their
// meshes have the previous layout.
void BillboardParticleBatch::initRenderData() {
    setVertexData();
    clearRenderablesPool();
    // The shader of the previous layout is released here rather than left to leak its program.
    if (shader) shader->dispose();
    // Cleared so that the renderable made in allocShader does not pick up the disposed shader.
    shader.reset();
    allocShader();
    resetCapacity();
}

void BillboardParticleBatch::allocParticlesData(int32_t capacity) {
    // Four vertices per particle: 1000 particles at 9 floats a vertex take 36000 floats.
    vertices.assign(static_cast<size_t>(capacity) * 4 * static_cast<size_t>(currentVertexSize), 0.0f);
    allocRenderables(capacity);
}

void BillboardParticleBatch::allocRenderables(int32_t capacity) {
    // Rounds up to whole meshes: if a mesh held 100 particles, 250 particles would need 3.
    const int32_t meshCount = (capacity + MAX_PARTICLES_PER_MESH - 1) / MAX_PARTICLES_PER_MESH;
    // Only free renderables are counted. In end this covers all of them, because begin has
    // returned those of the previous frame, and just the missing ones are added.
    const int32_t free = renderablePool.getFree();
    for (int32_t i = free; i < meshCount; i++)
        renderablePool.free(renderablePool.newObject());
}

void BillboardParticleBatch::setUseGpu(bool value) {
    // An unchanged value must cost nothing, since a switch disposes of all meshes and the shader.
    if (useGPU == value) return;
    useGPU = value;
    initRenderData();
    allocRenderables(bufferedParticlesCount);
}

void BillboardParticleBatch::setAlignMode(ParticleShader::AlignMode value) {
    if (mode == value) return;
    mode = value;
    // On the CPU path the mode only selects the fill method in flush, so there is nothing to
    // rebuild.
    if (useGPU) {
        initRenderData();
        allocRenderables(bufferedParticlesCount);
    }
}

void BillboardParticleBatch::setTexture(const Ref<Texture> &value) {
    // Takes back the renderables in use, so getRenderables yields nothing until the next flush.
    renderablePool.freeAll(renderables);
    renderables.clear();
    std::vector<Ref<Renderable>> pooled;
    // The pool is emptied before any renderable is returned. Freeing within this loop could hand
    // out the same one again and leave others with the old texture.
    for (int32_t i = 0, free = renderablePool.getFree(); i < free; i++)
        pooled.push_back(renderablePool.obtain<Renderable>());
    for (const Ref<Renderable> &renderable : pooled) {
        diffuseOf(*renderable)->textureDescription.texture = value;
        renderablePool.free(renderable);
    }
    // Renderables made later take their texture from here.
    texture = value;
}

void BillboardParticleBatch::begin() {
    BufferedParticleBatch::begin();
    // The previous frame's renderables are reused from here on, so they have to be collected with
    // getRenderables before the next begin.
    renderablePool.freeAll(renderables);
    renderables.clear();
}

void BillboardParticleBatch::flush(const std::vector<int32_t> &offsets) {
    // Only the CPU path looks at the mode here; on the GPU path the shader was built for it.
    if (useGPU)
        fillVerticesGPU(offsets);
    else if (mode == ParticleShader::AlignMode::Screen)
        fillVerticesToScreenCPU(offsets);
    else
        fillVerticesToViewPointCPU(offsets);

    const int32_t total = 4 * bufferedParticlesCount;
    // Cuts the sorted vertices into consecutive runs, one per mesh, so the order also holds from
    // one renderable to the next. If a mesh held 400 vertices, 250 particles with 1000 vertices
    // would go out as 400, 400 and 200.
    for (int32_t v = 0; v < total;) {
        const int32_t n = std::min(total - v, MAX_VERTICES_PER_MESH);
        Ref<Renderable> renderable = renderablePool.obtain<Renderable>();
        // Four vertices become six indices: a run of 200 vertices is 50 quads and draws 300
        // indices.
        renderable->meshPart->size = (n / 4) * 6;
        // Start and length are counted in floats, hence the factor.
        renderable->meshPart->mesh->setVertices(vertices, v * currentVertexSize, n * currentVertexSize);
        renderable->meshPart->update();
        renderables.add(renderable);
        v += n;
    }
}

namespace {

// The channels of one particle, read for its four vertices.
struct Billboard {
    // sx and sy are half the width and height, already multiplied by the particle's scale. The
    // pairs u, v and u2, v2 are opposite corners of the texture region.
    float x, y, z, u, v, u2, v2, sx, sy, r, g, b, a, cosine, sine;
};

// Calls visit once per particle, with t running on across all render data in the same order as the
// sorter's count, so that offsets[t] is the slot of this very particle. The cast is unchecked:
// only billboard render data may have been passed to draw.
template <class Visit> void eachBillboard(const Array<Ref<ParticleControllerRenderData>> &renderData, Visit visit) {
    int32_t t = 0;
    for (const Ref<ParticleControllerRenderData> &base : renderData) {
        auto &data = static_cast<BillboardControllerRenderData &>(*base);
        const int32_t size = data.controller->particles->size;
        const auto &position = data.positionChannel->data;
        const auto &region = data.regionChannel->data;
        const auto &color = data.colorChannel->data;
        const auto &rotation = data.rotationChannel->data;
        const auto &scale = data.scaleChannel->data;
        for (int32_t p = 0; p < size; p++, t++) {
            // Channels are flat arrays with their own strides: with a stride of 3, particle 3
            // starts at element 9.
            const size_t pk = static_cast<size_t>(p * data.positionChannel->strideSize);
            const size_t rk = static_cast<size_t>(p * data.regionChannel->strideSize);
            const size_t ck = static_cast<size_t>(p * data.colorChannel->strideSize);
            const size_t ok = static_cast<size_t>(p * data.rotationChannel->strideSize);
            const float s = scale[static_cast<size_t>(p * data.scaleChannel->strideSize)];
            visit(t,
                  Billboard{position[pk], position[pk + 1], position[pk + 2], region[rk + ParticleChannels::UOffset],
                            region[rk + ParticleChannels::VOffset], region[rk + ParticleChannels::U2Offset],
                            region[rk + ParticleChannels::V2Offset], region[rk + ParticleChannels::HalfWidthOffset] * s,
                            region[rk + ParticleChannels::HalfHeightOffset] * s, color[ck], color[ck + 1],
                            color[ck + 2], color[ck + 3], rotation[ok + ParticleChannels::CosineOffset],
                            rotation[ok + ParticleChannels::SineOffset]});
        }
    }
}

// Shared scratch of the billboard filling (main thread only).
Vector3 TMP_LOOK, TMP_RIGHT, TMP_UP, TMP_T, TMP_B, TMP_CORNER;
Matrix3 TMP_ROTATION;

} // namespace

void BillboardParticleBatch::fillVerticesGPU(const std::vector<int32_t> &offsets) {
    const size_t stride = static_cast<size_t>(currentVertexSize);
    eachBillboard(renderData, [&](int32_t t, const Billboard &b) {
        // The slot is in particles, so slot 5 with 13 floats per vertex starts at float 5 * 13 * 4
        // = 260.
        float *out = &vertices[static_cast<size_t>(offsets[static_cast<size_t>(t)]) * stride * 4];
        // Texture coordinates and the offset from the centre for each corner, going round the quad
        // in the order allocIndices expects. The lower corners take v2, the upper ones v.
        const float corners[4][4] = {
            {b.u, b.v2, -b.sx, -b.sy}, {b.u2, b.v2, b.sx, -b.sy}, {b.u2, b.v, b.sx, b.sy}, {b.u, b.v, -b.sx, b.sy}};
        for (const auto &c : corners) {
            // All four vertices carry the same centre. Offset, cosine and sine are passed on
            // unapplied, which leaves turning and facing the camera to the shader.
            const float vertex[GPU_VERTEX_SIZE] = {b.x, b.y, b.z,  c[0], c[1],     b.r,   b.g,
                                                   b.b, b.a, c[2], c[3], b.cosine, b.sine};
            std::copy(vertex, vertex + GPU_VERTEX_SIZE, out);
            out += stride;
        }
    });
}

namespace {

// Writes the four CPU vertices of a particle with corner offsets ±T ± B, turned about look unless cosine is 1.
void putCpuQuad(float *out, const Billboard &b, const Vector3 &t, const Vector3 &bb, const Vector3 &look) {
    // Corner order and texture coordinates agree with fillVerticesGPU, so both layouts can use the
    // same indices.
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uvs[4][2] = {{b.u, b.v2}, {b.u2, b.v2}, {b.u2, b.v}, {b.u, b.v}};
    // A cosine of 1 means no turn, so the matrix is skipped.
    const bool turned = b.cosine != 1;
    if (turned) TMP_ROTATION.setToRotation(look, b.cosine, b.sine);
    for (int i = 0; i < 4; i++) {
        // With t = (2, 0, 0) and bb = (0, 1, 0) the corners are (-2, -1, 0), (2, -1, 0), (2, 1, 0)
        // and (-2, 1, 0).
        TMP_CORNER.set(t.x * signs[i][0] + bb.x * signs[i][1], t.y * signs[i][0] + bb.y * signs[i][1],
                       t.z * signs[i][0] + bb.z * signs[i][1]);
        // Turned while still relative to the centre; the position is added afterwards, so the quad
        // spins in place.
        if (turned) TMP_CORNER.mul(TMP_ROTATION);
        const float vertex[BillboardParticleBatch::CPU_VERTEX_SIZE] = {
            TMP_CORNER.x + b.x, TMP_CORNER.y + b.y, TMP_CORNER.z + b.z, uvs[i][0], uvs[i][1], b.r, b.g, b.b, b.a};
        std::copy(vertex, vertex + BillboardParticleBatch::CPU_VERTEX_SIZE, out);
        out += BillboardParticleBatch::CPU_VERTEX_SIZE;
    }
}

} // namespace

void BillboardParticleBatch::fillVerticesToScreenCPU(const std::vector<int32_t> &offsets) {
    // All quads share one orientation, so the axes are computed once. A camera looking along (0,
    // 0, -1) with up (0, 1, 0) gives look (0, 0, 1) and right (1, 0, 0). The up vector is used as
    // it is and must have unit length, or the quads change height.
    TMP_LOOK.set(camera->direction).scl(-1);
    TMP_RIGHT.set(camera->up).crs(TMP_LOOK).nor();
    TMP_UP.set(camera->up);
    const size_t stride = static_cast<size_t>(currentVertexSize);
    eachBillboard(renderData, [&](int32_t t, const Billboard &b) {
        // scl works in place, so the shared axes are copied before being scaled for one particle.
        TMP_T.set(TMP_RIGHT).scl(b.sx);
        TMP_B.set(TMP_UP).scl(b.sy);
        putCpuQuad(&vertices[static_cast<size_t>(offsets[static_cast<size_t>(t)]) * stride * 4], b, TMP_T, TMP_B,
                   TMP_LOOK);
    });
}

void BillboardParticleBatch::fillVerticesToViewPointCPU(const std::vector<int32_t> &offsets) {
    const size_t stride = static_cast<size_t>(currentVertexSize);
    eachBillboard(renderData, [&](int32_t t, const Billboard &b) {
        // Here look points from the particle to the camera and differs per particle, so the axes
        // are computed each time. Up is derived from look and right because the camera's own up is
        // in general not perpendicular to look.
        TMP_LOOK.set(camera->position).sub(b.x, b.y, b.z).nor();
        TMP_RIGHT.set(camera->up).crs(TMP_LOOK).nor();
        TMP_UP.set(TMP_LOOK).crs(TMP_RIGHT);
        TMP_T.set(TMP_RIGHT).scl(b.sx);
        TMP_B.set(TMP_UP).scl(b.sy);
        putCpuQuad(&vertices[static_cast<size_t>(offsets[static_cast<size_t>(t)]) * stride * 4], b, TMP_T, TMP_B,
                   TMP_LOOK);
    });
}

void BillboardParticleBatch::getRenderables(Array<Ref<Renderable>> &out, Pool &pool) {
    for (const Ref<Renderable> &renderable : renderables) {
        // The caller gets copies from its own pool, while the originals stay in the batch's list
        // for reuse.
        Ref<Renderable> copy = pool.obtain<Renderable>();
        copy->set(*renderable);
        out.add(copy);
    }
}

void BillboardParticleBatch::save(AssetManager &manager, ResourceData &data) {
    // The key is fixed and must be unique, so a second billboard batch saved into the same
    // document throws.
    Ref<ResourceData::SaveData> saveData = data.createSaveData("billboardBatch");
    saveData->save("cfg", Value(make<Config>(useGPU, mode)));
    saveData->saveAsset(assetFileName(manager, texture, "billboard batch"), Class::of<Texture>());
}

void BillboardParticleBatch::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData("billboardBatch");
    // A document without an entry for this batch leaves it unchanged.
    if (!saveData) return;
    // The texture is stored in the batch, so it carries over to the renderables that a rebuild by
    // the setters below makes.
    if (Ref<AssetDescriptor> descriptor = saveData->loadAsset()) setTexture(manager.get(*descriptor).as<Texture>());
    auto cfg = unbox<Ref<Config>>(saveData->load("cfg"));
    if (!cfg) throw SerializationException("Missing key: cfg");
    setUseGpu(cfg->useGPU);
    // Without a stored mode the current one is kept.
    if (cfg->mode) setAlignMode(*cfg->mode);
}

void BillboardParticleBatch::dispose() {
    // Releases the meshes, both free and in use, and then the shader. The texture is not disposed
    // of here.
    clearRenderablesPool();
    if (shader) shader->dispose();
    shader.reset();
}

// Point sprites

const Ref<VertexAttributes> &PointSpriteParticleBatch::CPU_ATTRIBUTES() {
    // 3 + 4 + 4 + 3 = 14 floats, and a particle takes a single vertex.
    static const Ref<VertexAttributes> attributes = make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(VertexAttributes::Usage::Position, 3, "a_position"),
                                          make<VertexAttribute>(VertexAttributes::Usage::ColorUnpacked, 4, "a_color"),
                                          make<VertexAttribute>(VertexAttributes::Usage::TexCoords, 4, "a_region"),
                                          make<VertexAttribute>(sizeAndRotationUsage, 3, "a_sizeAndRotation")});
    return attributes;
}

void PointSpriteParticleBatch::enablePointSprites() {
    Vuz::gl->glEnable(0x8642);
    // The second capability is enabled on desktop only; without an app it is left alone.
    if (Vuz::app && Vuz::app->getType() == Application::ApplicationType::Desktop) Vuz::gl->glEnable(0x8861);
    pointSpritesEnabled = true;
}

PointSpriteParticleBatch::PointSpriteParticleBatch(int32_t capacity, const ParticleShader::Config &config,
                                                   Ref<BlendingAttribute> blending, Ref<DepthTestAttribute> depthTest)
    : blendingAttribute(blending ? std::move(blending) : make<BlendingAttribute>(1, 771, 1.0f)),
      depthTestAttribute(depthTest ? std::move(depthTest) : make<DepthTestAttribute>(515, false)) {
    if (!pointSpritesEnabled) enablePointSprites();
    // The renderable comes first because ensureCapacity puts the mesh into it, and the shader last
    // because it is built from the finished renderable.
    allocRenderable();
    ensureCapacity(capacity);
    auto shader = make<ParticleShader>(renderable, config);
    shader->init();
    renderable->shader = shader;
}

void PointSpriteParticleBatch::allocRenderable() {
    renderable = make<Renderable>();
    renderable->meshPart->primitiveType = GL_POINTS;
    renderable->meshPart->offset = 0;
    // The texture stays null until setTexture or load supplies one.
    renderable->material = make<Material>(std::initializer_list<Ref<Attribute>>{
        blendingAttribute, depthTestAttribute, TextureAttribute::createDiffuse(Ref<Texture>())});
}

void PointSpriteParticleBatch::allocParticlesData(int32_t capacity) {
    vertices.assign(static_cast<size_t>(capacity) * CPU_VERTEX_SIZE, 0.0f);
    // A mesh has a fixed size, so growing means replacing it, and the old one is disposed of first
    // to release its buffers. The new one has no indices, as points are drawn straight from the
    // vertices.
    if (renderable->meshPart->mesh) renderable->meshPart->mesh->dispose();
    renderable->meshPart->mesh = make<Mesh>(false, capacity, 0, CPU_ATTRIBUTES());
}

void PointSpriteParticleBatch::flush(const std::vector<int32_t> &offsets) {
    // Counts across all render data as the sorter does, so offsets[t] is the slot of the current
    // particle.
    int32_t t = 0;
    for (const Ref<ParticleControllerRenderData> &base : renderData) {
        auto &data = static_cast<PointSpriteControllerRenderData &>(*base);
        const int32_t size = data.controller->particles->size;
        for (int32_t p = 0; p < size; p++, t++) {
            // One vertex per particle, so slot 5 starts at float 5 * 14 = 70.
            float *out = &vertices[static_cast<size_t>(offsets[static_cast<size_t>(t)]) * CPU_VERTEX_SIZE];
            const float *position =
                &data.positionChannel->data[static_cast<size_t>(p * data.positionChannel->strideSize)];
            const float *color = &data.colorChannel->data[static_cast<size_t>(p * data.colorChannel->strideSize)];
            const float *region = &data.regionChannel->data[static_cast<size_t>(p * data.regionChannel->strideSize)];
            const float *rotation =
                &data.rotationChannel->data[static_cast<size_t>(p * data.rotationChannel->strideSize)];
            const float scale = data.scaleChannel->data[static_cast<size_t>(p * data.scaleChannel->strideSize)];
            std::copy(position, position + 3, out + CPU_POSITION_OFFSET);
            std::copy(color, color + 4, out + CPU_COLOR_OFFSET);
            std::copy(region, region + 4, out + CPU_REGION_OFFSET);
            // The scale is stored as it is; the region's half width and height, which billboards
            // multiply in, are not used.
            out[CPU_SIZE_AND_ROTATION_OFFSET] = scale;
            out[CPU_SIZE_AND_ROTATION_OFFSET + 1] = rotation[ParticleChannels::CosineOffset];
            out[CPU_SIZE_AND_ROTATION_OFFSET + 2] = rotation[ParticleChannels::SineOffset];
        }
    }
    // Without indices the size is the number of vertices, which equals the number of particles.
    renderable->meshPart->size = bufferedParticlesCount;
    // Uploads only the filled front part, since the array may be larger after a fuller frame.
    renderable->meshPart->mesh->setVertices(vertices, 0, bufferedParticlesCount * CPU_VERTEX_SIZE);
    renderable->meshPart->update();
}

void PointSpriteParticleBatch::setTexture(const Ref<Texture> &texture) {
    // The batch has just one renderable, so there is no pool to walk as there is for billboards.
    diffuseOf(*renderable)->textureDescription.texture = texture;
}

Ref<Texture> PointSpriteParticleBatch::getTexture() const {
    // Yields null if no texture is set or if it is of another kind.
    return std::dynamic_pointer_cast<Texture>(diffuseOf(*renderable)->textureDescription.texture);
}

void PointSpriteParticleBatch::getRenderables(Array<Ref<Renderable>> &out, Pool &pool) {
    // The renderable outlives the frame and still holds the last vertices, so the count, zeroed by
    // begin, decides whether there is anything to show.
    if (bufferedParticlesCount <= 0) return;
    Ref<Renderable> copy = pool.obtain<Renderable>();
    copy->set(*renderable);
    out.add(copy);
}

void PointSpriteParticleBatch::save(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.createSaveData("pointSpriteBatch");
    // Only the texture is stored; the shader configuration is not.
    saveData->saveAsset(assetFileName(manager, getTexture(), "point-sprite batch"), Class::of<Texture>());
}

void PointSpriteParticleBatch::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData("pointSpriteBatch");
    // As with billboards, a missing entry leaves the batch as it is.
    if (!saveData) return;
    if (Ref<AssetDescriptor> descriptor = saveData->loadAsset()) setTexture(manager.get(*descriptor).as<Texture>());
}

void PointSpriteParticleBatch::dispose() {
    if (renderable->meshPart->mesh) renderable->meshPart->mesh->dispose();
    if (renderable->shader) renderable->shader->dispose();
}

// Model instances

void ModelInstanceParticleBatch::begin() {
    controllersRenderData.clear();
    bufferedParticlesCount = 0;
}

void ModelInstanceParticleBatch::draw(const Ref<ParticleControllerRenderData> &data) {
    // The cast is unchecked, so only model-instance render data may be passed. Nothing is sorted
    // or copied, and a controller without particles adds nothing later.
    controllersRenderData.add(std::static_pointer_cast<ModelInstanceControllerRenderData>(data));
    bufferedParticlesCount += data->controller->particles->size;
}

void ModelInstanceParticleBatch::getRenderables(Array<Ref<Renderable>> &out, Pool &pool) {
    // The instances deliver their renderables straight into the caller's list. The particle count
    // is read now rather than at draw, so the controllers must stay unchanged until the
    // renderables have been collected.
    for (const Ref<ModelInstanceControllerRenderData> &data : controllersRenderData)
        for (int32_t i = 0, size = data->controller->particles->size; i < size; i++)
            data->modelInstanceChannel->get<ModelInstance>(i)->getRenderables(out, pool);
}

} // namespace vuz::particles
