/*
 * Builds a drawable model from a model description. Meshes and materials are converted first,
 * because the node tree links its parts to them by id. Animations follow, since their tracks need
 * the finished nodes, and the transforms are calculated last. Meshes and textures join one list of
 * disposables as they are made, which is what dispose() releases and what lets a failed build
 * clean up. The id indexes used on the way hold views into the strings of the indexed objects, so
 * those ids must not change while an index is in use.
 */
#include "vuz/graphics/g3d/model/Model.h"

#include <map>
#include <string_view>
#include <unordered_map>

#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/graphics/g3d/utils/TextureProvider.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/Class.h"

// Named so that effect files can list assets of this type.
VUZ_TYPE(vuz::Model) {}

namespace vuz {

namespace {

// Returns the first match in list order, or null. Items without an id are passed over, so they can
// never be found.
template <class T> Ref<T> findById(const Array<Ref<T>> &items, const std::string &id, bool ignoreCase) {
    for (int32_t i = 0; i < items.size; i++) {
        const auto &item = items.items[i];
        if (item->id && (ignoreCase ? equalsIgnoreCase(*item->id, id) : *item->id == id)) return item;
    }
    return nullptr;
}

// The texture attribute type of a texture usage, or 0 for usages that attach nothing.
int64_t textureTypeOf(int32_t usage) {
    switch (usage) {
    case ModelTexture::USAGE_DIFFUSE:
        return TextureAttribute::Diffuse;
    case ModelTexture::USAGE_EMISSIVE:
        return TextureAttribute::Emissive;
    case ModelTexture::USAGE_AMBIENT:
        return TextureAttribute::Ambient;
    case ModelTexture::USAGE_SPECULAR:
        return TextureAttribute::Specular;
    case ModelTexture::USAGE_NORMAL:
        return TextureAttribute::Normal;
    case ModelTexture::USAGE_BUMP:
        return TextureAttribute::Bump;
    case ModelTexture::USAGE_REFLECTION:
        return TextureAttribute::Reflection;
    default:
        return 0;
    }
}

// Nodes by id, each id standing for the node Node::getNode finds first: a list's own nodes before the nodes
// below them, in list order.
using NodesById = std::unordered_map<std::string_view, Node *>;

// Two passes keep the search order of Node::getNode. With roots A and B, where B and a child of A
// are both called "arm", the first pass enters B and try_emplace then ignores the child.
void indexNodes(const Array<Ref<Node>> &nodes, NodesById &index) {
    for (int32_t i = 0; i < nodes.size; i++)
        if (const Ref<Node> &node = nodes.items[i]; node->id) index.try_emplace(*node->id, node.get());
    for (int32_t i = 0; i < nodes.size; i++)
        indexNodes(nodes.items[i]->getChildren(), index);
}

// The index holds plain pointers and string views and keeps nothing alive, so the nodes must stay
// in place for as long as it is used.
NodesById nodesById(const Array<Ref<Node>> &nodes) {
    NodesById index;
    indexNodes(nodes, index);
    return index;
}

Node *nodeOf(const NodesById &index, const std::string &id) {
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// Turns the keys of one property into a track. A missing list gives null, while a list that is
// present but empty gives an empty track, which callers have to tell apart. A key without a value
// takes the node's own value.
template <class T, class V>
NodeAnimation::Track<T> trackOf(const std::optional<std::vector<ModelNodeKeyframe<V>>> &keys, const T &own,
                                float &duration) {
    if (!keys) return nullptr;
    auto track = make<Array<Ref<NodeKeyframe<T>>>>(true, static_cast<int32_t>(keys->size()));
    for (const auto &key : *keys) {
        // The caller's duration only ever rises: starting from 1.2, keys at 0, 0.5 and 2 leave it
        // at 2.
        if (key.keytime > duration) duration = key.keytime;
        track->add(make<NodeKeyframe<T>>(key.keytime, key.value ? *key.value : own));
    }
    return track;
}

} // namespace

// The first mesh part and the first material of each id, as a search in list order finds them.
struct Model::PartIndex {
    // The keys view the id strings inside the objects, and the reference stored beside each key
    // keeps that string alive.
    std::unordered_map<std::string_view, Ref<MeshPart>> meshParts;
    std::unordered_map<std::string_view, Ref<Material>> materials;

    explicit PartIndex(const Model &model) {
        meshParts.reserve(static_cast<size_t>(model.meshParts.size));
        for (int32_t i = 0; i < model.meshParts.size; i++)
            if (const Ref<MeshPart> &part = model.meshParts.items[i]; part->id) meshParts.try_emplace(*part->id, part);
        materials.reserve(static_cast<size_t>(model.materials.size));
        for (int32_t i = 0; i < model.materials.size; i++)
            materials.try_emplace(model.materials.items[i]->id, model.materials.items[i]);
    }
    template <class T>
    static Ref<T> find(const std::unordered_map<std::string_view, Ref<T>> &index,
                       const std::optional<std::string> &id) {
        // A missing id and an unknown id both give null, which loadNode turns into an error.
        if (!id) return nullptr;
        auto found = index.find(*id);
        return found == index.end() ? nullptr : found->second;
    }

    class Scope;
};

// Indexes the model for the scope unless an index is in place already; the model holds the index itself.
class Model::PartIndex::Scope {
public:
    // Only the scope that finds no index builds one and becomes its owner. loadNodes opens the
    // outer scope, so the scopes in the recursive loadNode calls reuse its index, while a loadNode
    // call made on its own still gets one. The owner must be decided before the body sets
    // partIndex_.
    explicit Scope(Model &model) : model_(model), owner_(!model.partIndex_) {
        if (owner_) model.partIndex_ = std::make_shared<const PartIndex>(model);
    }
    // Runs on exceptions too, so an index of a load that failed is not mistaken for a current one
    // later.
    ~Scope() {
        if (owner_) model_.partIndex_ = nullptr;
    }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    Model &model_;
    const bool owner_;
};

// The provider lives only for the duration of this constructor.
Model::Model(const ModelData &data) {
    TextureProvider::FileTextureProvider provider;
    build(data, provider);
}

Model::Model(const ModelData &data, TextureProvider &textureProvider) {
    build(data, textureProvider);
}

// Runs inside the constructors, where virtual calls reach Model's own versions of the load methods
// and not a subclass's. An exception leaving a constructor also means the destructor does not run,
// so the release has to happen here.
void Model::build(const ModelData &data, TextureProvider &textureProvider) {
    try {
        load(data, textureProvider);
    } catch (...) {
        // Nobody else holds what was made so far.
        dispose();
        throw;
    }
}

void Model::load(const ModelData &data, TextureProvider &textureProvider) {
    loadMeshes(data.meshes);
    loadMaterials(data.materials, textureProvider);
    loadNodes(data.nodes);
    loadAnimations(data.animations);
    // The nodes so far have only translation, rotation and scale; this fills their local and
    // global matrices.
    calculateTransforms();
}

// Tracks are matched to nodes by id, so the node tree must be complete. A track set that names no
// known node is skipped without an error, unlike a missing bone in loadNodes.
void Model::loadAnimations(const std::vector<Ref<ModelAnimation>> &modelAnimations) {
    const NodesById byId = nodesById(nodes);
    for (const auto &anim : modelAnimations) {
        auto animation = make<Animation>();
        animation->id = anim->id;
        for (const auto &nanim : anim->nodeAnimations) {
            Node *node = nanim->nodeId ? nodeOf(byId, *nanim->nodeId) : nullptr;
            if (!node) continue;
            auto nodeAnim = make<NodeAnimation>();
            nodeAnim->node = node;
            // The three calls share the animation's duration, which ends up covering the latest
            // key of any property of any matched node.
            nodeAnim->translation = trackOf(nanim->translation, node->translation, animation->duration);
            nodeAnim->rotation = trackOf(nanim->rotation, node->rotation, animation->duration);
            nodeAnim->scaling = trackOf(nanim->scaling, node->scale, animation->duration);
            // An empty track is not null, so the sizes are checked as well. One property with keys
            // is enough to keep the node.
            bool keyed = (nodeAnim->translation && nodeAnim->translation->size > 0) ||
                         (nodeAnim->rotation && nodeAnim->rotation->size > 0) ||
                         (nodeAnim->scaling && nodeAnim->scaling->size > 0);
            if (keyed) animation->nodeAnimations.add(nodeAnim);
        }
        // An animation left without animated nodes is dropped, and getAnimation() will not find
        // its id.
        if (animation->nodeAnimations.size > 0) animations.add(animation);
    }
}

// Works in two steps: the tree is built first while parts with bones are noted down, then bone ids
// are resolved to nodes.
void Model::loadNodes(const std::vector<Ref<ModelNode>> &modelNodes) {
    // Entries left from an earlier load would otherwise be bound a second time.
    nodePartBones_.clear();
    {
        // The block ends this scope before the bones are resolved, which releases the index of
        // mesh parts and materials.
        PartIndex::Scope indexed(*this);
        for (const auto &node : modelNodes)
            nodes.add(loadNode(*node));
    }
    // Built only after every root is in the list, since a bone may sit in a later root or deeper
    // than the part it moves.
    const NodesById byId = nodesById(nodes);
    for (auto &[part, bones] : nodePartBones_) {
        // Starts an empty list that is filled in the order of the description, because an entry's
        // position is the bone's index.
        part->invBoneBindTransforms.emplace();
        for (const auto &[boneId, bind] : bones) {
            Node *bone = nodeOf(byId, boneId);
            // A bone that names no node could never be posed.
            if (!bone) throw VuzRuntimeException("Bone node not found: " + boneId);
            // The inverse is worked out once here and then shared, so posing the bones needs just
            // one multiplication per bone.
            part->invBoneBindTransforms->emplace_back(bone, std::make_shared<const Matrix4>(Matrix4(bind).inv()));
        }
    }
}

// Builds a node and, by recursion, its subtree. Transform properties missing from the description
// keep the node's defaults, such as a scale of 1.
Ref<Node> Model::loadNode(const ModelNode &modelNode) {
    auto node = make<Node>();
    node->id = modelNode.id;
    if (modelNode.translation) node->translation.set(*modelNode.translation);
    if (modelNode.rotation) node->rotation.set(*modelNode.rotation);
    if (modelNode.scale) node->scale.set(*modelNode.scale);
    PartIndex::Scope indexed(*this);
    const PartIndex &index = *partIndex_;
    for (const auto &modelPart : modelNode.parts) {
        Ref<MeshPart> meshPart = PartIndex::find(index.meshParts, modelPart->meshPartId);
        Ref<Material> material = PartIndex::find(index.materials, modelPart->materialId);
        // Both links are required: a part with a missing or unknown mesh part or material fails
        // the whole load.
        if (!meshPart || !material) throw VuzRuntimeException("Invalid node: " + node->id.value_or("null"));
        // The node part refers to the same MeshPart object as the meshParts list, not to a copy.
        auto nodePart = make<NodePart>(meshPart, material);
        node->parts.add(nodePart);
        // Bones are only noted here, because the nodes they name may not have been created yet.
        if (modelPart->bones) nodePartBones_.emplace_back(nodePart, *modelPart->bones);
    }
    for (const auto &child : modelNode.children)
        node->addChild(loadNode(*child));
    return node;
}

void Model::loadMeshes(const std::vector<Ref<ModelMesh>> &modelMeshes) {
    for (const auto &mesh : modelMeshes)
        convertMesh(*mesh);
}

// Creates one mesh with one mesh part for each part of the description, and adds them to the model
// itself as well as returning the mesh.
Ref<Mesh> Model::convertMesh(const ModelMesh &modelMesh) {
    int32_t numIndices = 0;
    for (const auto &part : modelMesh.parts)
        numIndices += static_cast<int32_t>(part->indices.size());
    // One part with indices makes the whole mesh indexed; offsets and sizes then count indices
    // instead of vertices.
    const bool hasIndices = numIndices > 0;
    std::vector<Ref<VertexAttribute>> layout;
    for (const auto &attribute : modelMesh.attributes)
        layout.push_back(attribute->copy());
    auto attributes = make<VertexAttributes>(std::move(layout));
    const int32_t floatsPerVertex = attributes->vertexSize / 4;
    // Only whole vertices count. With 24 bytes, or 6 floats, per vertex, 50 floats give 8 vertices
    // and 48 floats are uploaded. An empty layout gives 0 and avoids a division by zero.
    const int32_t numVertices =
        floatsPerVertex > 0 ? static_cast<int32_t>(modelMesh.vertices.size()) / floatsPerVertex : 0;

    auto mesh = make<Mesh>(true, numVertices, numIndices, attributes);
    meshes.add(mesh);
    // Registered before any data is set, so that a failure further down still leaves the mesh to
    // dispose().
    disposables_.push_back(mesh);

    mesh->setVertices(modelMesh.vertices, 0, numVertices * floatsPerVertex);
    std::vector<int16_t> indices;
    indices.reserve(numIndices);
    const int32_t firstPart = meshParts.size;
    int32_t offset = 0;
    // The indices of all parts are joined in part order, and each offset is the sum of the sizes
    // before it: parts of 36 and 12 indices get offsets 0 and 36.
    for (const auto &part : modelMesh.parts) {
        int32_t size = hasIndices ? static_cast<int32_t>(part->indices.size()) : numVertices;
        meshParts.add(make<MeshPart>(part->id, mesh, offset, size, part->primitiveType));
        if (hasIndices) indices.insert(indices.end(), part->indices.begin(), part->indices.end());
        offset += size;
    }
    // Must come before the update() calls, which measure ranges of the mesh's data.
    if (hasIndices) mesh->setIndices(indices);
    // Only this mesh's parts: the earlier ones have their bounds, and redoing them made loading quadratic.
    for (int32_t i = firstPart; i < meshParts.size; i++)
        meshParts.items[i]->update();
    return mesh;
}

void Model::loadMaterials(const std::vector<Ref<ModelMaterial>> &modelMaterials, TextureProvider &provider) {
    for (const auto &material : modelMaterials)
        materials.add(convertMaterial(*material, provider));
}

// Each property that is set becomes one attribute. A shininess of 0 or less and an opacity of
// exactly 1 add none.
Ref<Material> Model::convertMaterial(const ModelMaterial &mtl, TextureProvider &textureProvider) {
    auto result = make<Material>();
    result->id = mtl.id.value_or("");
    if (mtl.ambient) result->set(make<ColorAttribute>(ColorAttribute::Ambient, *mtl.ambient));
    if (mtl.diffuse) result->set(make<ColorAttribute>(ColorAttribute::Diffuse, *mtl.diffuse));
    if (mtl.specular) result->set(make<ColorAttribute>(ColorAttribute::Specular, *mtl.specular));
    if (mtl.emissive) result->set(make<ColorAttribute>(ColorAttribute::Emissive, *mtl.emissive));
    if (mtl.reflection) result->set(make<ColorAttribute>(ColorAttribute::Reflection, *mtl.reflection));
    if (mtl.shininess > 0) result->set(make<FloatAttribute>(FloatAttribute::Shininess, mtl.shininess));
    if (mtl.opacity != 1) result->set(make<BlendingAttribute>(770, 771, mtl.opacity));

    // Shared by the textures of this material only: a file used for two usages is loaded and
    // registered once, while another material asks the provider again.
    std::map<std::string, Ref<Texture>> loaded;
    for (const auto &tex : mtl.textures) {
        // Creates a null entry for a new name; the assignment through the reference then fills the
        // map.
        Ref<Texture> &texture = loaded[tex->fileName];
        if (!texture) {
            texture = textureProvider.load(tex->fileName);
            disposables_.push_back(texture);
        }
        TextureDescriptor descriptor(texture, texture->getMinFilter(), texture->getMagFilter(), texture->getUWrap(),
                                     texture->getVWrap());
        // Without a translation or scaling the texture coordinates stay unchanged: offset 0, scale
        // 1.
        float offsetU = tex->uvTranslation ? tex->uvTranslation->x : 0;
        float offsetV = tex->uvTranslation ? tex->uvTranslation->y : 0;
        float scaleU = tex->uvScaling ? tex->uvScaling->x : 1;
        float scaleV = tex->uvScaling ? tex->uvScaling->y : 1;
        // A usage without an attribute type adds nothing to the material, though its texture has
        // been loaded and is managed.
        if (int64_t type = textureTypeOf(tex->usage))
            result->set(make<TextureAttribute>(type, descriptor, offsetU, offsetV, scaleU, scaleV));
    }
    return result;
}

// Compares object identity. A second entry for the same object would make dispose() release it
// twice.
void Model::manageDisposable(const std::shared_ptr<Disposable> &disposable) {
    for (const auto &held : disposables_)
        if (held == disposable) return;
    disposables_.push_back(disposable);
}

// The flag is set before the loop and never cleared, so resources have to be registered before
// this call to be released by it.
void Model::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const auto &disposable : disposables_)
        disposable->dispose();
}

// Two full passes, because a bone may belong to a later root: every global matrix must be current
// before any bone matrix is derived from it.
void Model::calculateTransforms() {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->calculateTransforms(true);
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->calculateBoneTransforms(true);
}

// Empties the box first, whereas extendBoundingBox() grows what is already in it.
BoundingBox &Model::calculateBoundingBox(BoundingBox &out) {
    out.inf();
    return extendBoundingBox(out);
}

// Uses the nodes' stored global matrices, so call calculateTransforms() first after moving a node.
BoundingBox &Model::extendBoundingBox(BoundingBox &out) {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->extendBoundingBox(out);
    return out;
}

Ref<Animation> Model::getAnimation(const std::string &id, bool ignoreCase) const {
    return findById(animations, id, ignoreCase);
}

// Has its own loop because a material's id is a plain string, not an optional one as findById
// expects.
Ref<Material> Model::getMaterial(const std::string &id, bool ignoreCase) const {
    for (int32_t i = 0; i < materials.size; i++) {
        const auto &material = materials.items[i];
        if (ignoreCase ? equalsIgnoreCase(material->id, id) : material->id == id) return material;
    }
    return nullptr;
}

Ref<Node> Model::getNode(const std::string &id, bool recursive, bool ignoreCase) const {
    return Node::getNode(nodes, id, recursive, ignoreCase);
}

} // namespace vuz
