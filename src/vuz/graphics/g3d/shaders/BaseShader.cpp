/*
 * Keeps a table of named uniforms, resolves it once against a compiled program, and then feeds
 * values to that program while drawing. A uniform's ID is its index in the parallel lists of
 * names, validators and setters, and after init also in the locations. Registration therefore has
 * to finish before init, which sorts the uniforms that have setters into global ones, set once per
 * begin, and local ones, set for each renderable. Drawing runs as begin, any number of render
 * calls, then end; the last mesh stays bound between renders so that neighbours sharing it skip
 * the rebinding.
 */
#include "vuz/graphics/g3d/shaders/BaseShader.h"

#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g3d/Environment.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/g3d/utils/TextureBinder.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// Each mask must be fully covered: the material and environment masks by their own flags, the
// overall mask by both together. An overall mask of binary 110 passes with material 010 and
// environment 100. A missing renderable, material or environment counts as no flags, so only zero
// masks pass then.
bool BaseShader::Uniform::validate(BaseShader &, int32_t, const Renderable *renderable) {
    const int64_t matFlags = renderable && renderable->material ? renderable->material->getMask() : 0;
    const int64_t envFlags = renderable && renderable->environment ? renderable->environment->getMask() : 0;
    return (matFlags & materialMask) == materialMask && (envFlags & environmentMask) == environmentMask &&
           ((matFlags | envFlags) & overallMask) == overallMask;
}

int32_t BaseShader::register_(const std::string &alias, std::shared_ptr<Validator> validator,
                              std::shared_ptr<Setter> setter) {
    // IDs index the locations, whose size is fixed by init, so a uniform added later would have no
    // entry.
    if (locations) throw VuzRuntimeException("Cannot register an uniform after initialization");
    int32_t existing = getUniformID(alias);
    // Registering a known alias again replaces its validator and setter but keeps its ID, so a
    // subclass can override a uniform without disturbing IDs already handed out.
    if (existing >= 0) {
        validators[existing] = std::move(validator);
        setters[existing] = std::move(setter);
        return existing;
    }
    uniforms.push_back(alias);
    validators.push_back(std::move(validator));
    setters.push_back(std::move(setter));
    return static_cast<int32_t>(uniforms.size()) - 1;
}

int32_t BaseShader::register_(const Ref<Uniform> &uniform, std::shared_ptr<Setter> setter) {
    // The aliasing shared_ptr shares ownership with the uniform, which keeps it alive as long as
    // the table holds it as a validator.
    return register_(uniform->alias, std::shared_ptr<Validator>(uniform, uniform.get()), std::move(setter));
}

int32_t BaseShader::getUniformID(const std::string &alias) const {
    for (size_t i = 0; i < uniforms.size(); i++)
        if (uniforms[i] == alias) return static_cast<int32_t>(i);
    return -1;
}

void BaseShader::init(const Ref<ShaderProgram> &shaderProgram, const Renderable *renderable) {
    if (locations) throw VuzRuntimeException("Already initialized");
    // Both checks come before any state changes, so a program that failed to compile leaves the
    // shader uninitialised, with the compile log as the message.
    if (!shaderProgram->isCompiled()) throw VuzRuntimeException(shaderProgram->getLog());
    program = shaderProgram;
    const int32_t n = static_cast<int32_t>(uniforms.size());
    locations.emplace(n, -1);
    for (int32_t i = 0; i < n; i++) {
        const auto &validator = validators[i];
        const auto &setter = setters[i];
        int32_t location = -1;
        // Without a validator the uniform is always looked up. If validation fails, the location
        // stays -1 and the uniform counts as absent even if the program declares it.
        if (!validator || validator->validate(*this, i, renderable)) {
            location = program->fetchUniformLocation(uniforms[i], false);
            // A uniform found without a setter keeps its location but joins neither list, so its
            // value has to be sent through a set call.
            if (location >= 0 && setter) {
                if (setter->isGlobal(*this, i))
                    globalUniforms.add(i);
                else
                    localUniforms.add(i);
            }
        }
        (*locations)[i] = location;
        // Releases the validator and setter of an unused uniform while keeping its slot, so the
        // IDs after it do not move.
        if (location < 0) {
            validators[i] = nullptr;
            setters[i] = nullptr;
        }
    }
    // Records where the program expects each vertex attribute of the sample mesh. Attributes the
    // program does not use are left out and later come back as -1.
    if (renderable && renderable->meshPart->mesh) {
        for (const auto &attribute : renderable->meshPart->mesh->getVertexAttributes()) {
            int32_t location = program->getAttributeLocation(attribute->alias);
            if (location >= 0) attributes.put(attribute->getKey(), location);
        }
    }
}

void BaseShader::begin(Camera &newCamera, RenderContext &newContext) {
    camera = &newCamera;
    context = &newContext;
    // The program must be bound before the global setters below send their values to it.
    program->bind();
    currentMesh_ = nullptr;
    currentMeshRef_ = nullptr;
    for (int32_t i = 0; i < globalUniforms.size; i++) {
        int32_t id = globalUniforms.items[i];
        // Global setters get null for the renderable and the attributes, so they may rely only on
        // the shader, its camera and its context.
        if (setters[id]) setters[id]->set(*this, id, nullptr, nullptr);
    }
}

// Returns a view of tempArray_, in attribute order, valid until the next call. render and end read
// the same array again to unbind the current mesh, so nothing else may refill it in between.
std::span<const int32_t> BaseShader::getAttributeLocations(const VertexAttributes &attrs) {
    tempArray_.clear();
    for (const auto &attribute : attrs)
        tempArray_.add(attributes.get(attribute->getKey(), -1));
    tempArray_.shrink();
    return std::span<const int32_t>(tempArray_.items.data(), tempArray_.size);
}

void BaseShader::render(Renderable &renderable) {
    // A zero determinant means the transform flattens the object, for example a scale of (1, 0,
    // 1), so it is skipped before any uniform is set.
    if (renderable.worldTransform.det3x3() == 0) return;
    // The collection is reused between renderables, so it is emptied first to keep the previous
    // one's attributes out. The material is applied after the environment.
    combinedAttributes_.clear();
    if (renderable.environment) combinedAttributes_.set(renderable.environment->attributes);
    if (renderable.material) combinedAttributes_.set(renderable.material->attributes);
    render(renderable, combinedAttributes_);
}

void BaseShader::render(Renderable &renderable, Attributes &combinedAttributes) {
    // Local uniforms are sent for every renderable, even when the mesh is the same as before.
    for (int32_t i = 0; i < localUniforms.size; i++) {
        int32_t id = localUniforms.items[i];
        if (setters[id]) setters[id]->set(*this, id, &renderable, &combinedAttributes);
    }
    Mesh *mesh = renderable.meshPart->mesh.get();
    if (currentMesh_ != mesh) {
        // The old mesh must be unbound before getAttributeLocations runs below, because that call
        // overwrites the locations the old mesh was bound with.
        if (currentMesh_)
            currentMesh_->unbind(*program, std::span<const int32_t>(tempArray_.items.data(), tempArray_.size));
        currentMesh_ = mesh;
        // Holding a reference keeps the mesh alive until it is unbound, even if the renderable
        // drops it meanwhile.
        currentMeshRef_ = renderable.meshPart->mesh;
        currentMesh_->bind(*program, getAttributeLocations(currentMesh_->getVertexAttributes()));
    }
    renderable.meshPart->render(*program, false);
}

void BaseShader::end() {
    // Nothing is bound if no renderable was drawn since begin, or if all were skipped.
    if (currentMesh_) {
        currentMesh_->unbind(*program, std::span<const int32_t>(tempArray_.items.data(), tempArray_.size));
        currentMesh_ = nullptr;
        currentMeshRef_ = nullptr;
    }
}

void BaseShader::dispose() {
    program = nullptr;
    uniforms.clear();
    validators.clear();
    setters.clear();
    localUniforms.clear();
    globalUniforms.clear();
    // Without locations the shader counts as uninitialised, so register_ and init accept calls
    // again, while has and loc report every ID as absent.
    locations.reset();
}

bool BaseShader::has(int32_t inputID) const {
    return locations && inputID >= 0 && inputID < static_cast<int32_t>(locations->size()) && (*locations)[inputID] >= 0;
}

// Gives -1 for an ID out of range, for a uniform the program lacks and for any ID before init, so
// callers need only one test.
int32_t BaseShader::loc(int32_t inputID) const {
    return locations && inputID >= 0 && inputID < static_cast<int32_t>(locations->size()) ? (*locations)[inputID] : -1;
}

// Each setter returns false and sends nothing when the uniform is absent. Call is evaluated only
// after that test, so a texture is not bound for a uniform the program does not use. Params
// carries its own parentheses so that its commas do not split the macro arguments.
#define VUZ_SET_UNIFORM(Params, Call)                                                                                  \
    bool BaseShader::set Params {                                                                                      \
        int32_t location = loc(uniform);                                                                               \
        if (location < 0) return false;                                                                                \
        Call;                                                                                                          \
        return true;                                                                                                   \
    }
// These need the program to be bound, as begin leaves it. The two texture overloads also use the
// context stored by begin: they bind the texture through its binder and send the number it returns
// as the value.
VUZ_SET_UNIFORM((int32_t uniform, const Matrix4 &value), program->setUniformMatrix(location, value))
VUZ_SET_UNIFORM((int32_t uniform, const Matrix3 &value), program->setUniformMatrix(location, value))
VUZ_SET_UNIFORM((int32_t uniform, const Vector3 &value), program->setUniformf(location, value))
VUZ_SET_UNIFORM((int32_t uniform, const Vector2 &value), program->setUniformf(location, value))
VUZ_SET_UNIFORM((int32_t uniform, const Color &value), program->setUniformf(location, value))
VUZ_SET_UNIFORM((int32_t uniform, float value), program->setUniformf(location, value))
VUZ_SET_UNIFORM((int32_t uniform, float v1, float v2), program->setUniformf(location, v1, v2))
VUZ_SET_UNIFORM((int32_t uniform, float v1, float v2, float v3), program->setUniformf(location, v1, v2, v3))
VUZ_SET_UNIFORM((int32_t uniform, float v1, float v2, float v3, float v4),
                program->setUniformf(location, v1, v2, v3, v4))
VUZ_SET_UNIFORM((int32_t uniform, int32_t value), program->setUniformi(location, value))
VUZ_SET_UNIFORM((int32_t uniform, int32_t v1, int32_t v2), program->setUniformi(location, v1, v2))
VUZ_SET_UNIFORM((int32_t uniform, int32_t v1, int32_t v2, int32_t v3), program->setUniformi(location, v1, v2, v3))
VUZ_SET_UNIFORM((int32_t uniform, int32_t v1, int32_t v2, int32_t v3, int32_t v4),
                program->setUniformi(location, v1, v2, v3, v4))
VUZ_SET_UNIFORM((int32_t uniform, const TextureDescriptor &textureDesc),
                program->setUniformi(location, context->textureBinder->bind(textureDesc)))
VUZ_SET_UNIFORM((int32_t uniform, GLTexture &texture),
                program->setUniformi(location, context->textureBinder->bind(texture)))
#undef VUZ_SET_UNIFORM

} // namespace vuz
