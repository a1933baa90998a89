#pragma once
// The GPU-side form of a model description: static meshes with their ranges, materials made of attributes,
// a tree of nodes whose parts bind a range to a material, and keyframe animations on nodes. A model owns its
// meshes and the textures it loaded and releases them in dispose(); instances draw it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Disposable.h"

namespace vuz {

class BoundingBox;
class ModelAnimation;
class ModelData;
class ModelMaterial;
class ModelMesh;
class ModelNode;
class NodePart;
class TextureProvider;

class Model : public Object, public Disposable {
public:
    Array<Ref<Material>> materials;
    Array<Ref<Node>> nodes;
    Array<Ref<Animation>> animations;
    Array<Ref<Mesh>> meshes;
    // Every range of every mesh, in mesh order, then part order.
    Array<Ref<MeshPart>> meshParts;

    // Construction: empty, or built from a description with textures from files or the given provider. A
    // build that fails releases what it made and raises the failure again.
    Model() = default;
    explicit Model(const ModelData &data);
    Model(const ModelData &data, TextureProvider &textureProvider);

    // Resources: added unless that very object is there; the live list (the model loader takes the textures
    // the asset manager owns out of it).
    virtual void manageDisposable(const std::shared_ptr<Disposable> &disposable);
    virtual std::vector<std::shared_ptr<Disposable>> &getManagedDisposables() { return disposables_; }
    // Releases every managed resource once; a second call does nothing.
    void dispose() override;

    // Transforms and bounds, in model space.
    virtual void calculateTransforms();
    virtual BoundingBox &calculateBoundingBox(BoundingBox &out);
    virtual BoundingBox &extendBoundingBox(BoundingBox &out);

    // Lookups: animations and materials ignore letter case unless told otherwise, nodes do not.
    virtual Ref<Animation> getAnimation(const std::string &id, bool ignoreCase = true) const;
    virtual Ref<Material> getMaterial(const std::string &id, bool ignoreCase = true) const;
    virtual Ref<Node> getNode(const std::string &id, bool recursive = true, bool ignoreCase = false) const;

protected:
    virtual void load(const ModelData &data, TextureProvider &textureProvider);
    virtual void loadAnimations(const std::vector<Ref<ModelAnimation>> &modelAnimations);
    virtual void loadNodes(const std::vector<Ref<ModelNode>> &modelNodes);
    virtual Ref<Node> loadNode(const ModelNode &modelNode);
    virtual void loadMeshes(const std::vector<Ref<ModelMesh>> &modelMeshes);
    virtual Ref<Mesh> convertMesh(const ModelMesh &modelMesh);
    virtual void loadMaterials(const std::vector<Ref<ModelMaterial>> &modelMaterials, TextureProvider &provider);
    virtual Ref<Material> convertMaterial(const ModelMaterial &material, TextureProvider &textureProvider);

private:
    using BoneMap = std::vector<std::pair<std::string, class Matrix4>>;

    std::vector<std::shared_ptr<Disposable>> disposables_;
    // The node parts with bones met while loading nodes, resolved once the whole tree is there.
    std::vector<std::pair<Ref<NodePart>, BoneMap>> nodePartBones_;
    // Mesh parts and materials by id while nodes load, so that a model of many meshes links its node parts in
    // linear time; null between loads.
    struct PartIndex;
    std::shared_ptr<const PartIndex> partIndex_;
    bool disposed_ = false;

    void build(const ModelData &data, TextureProvider &textureProvider);
};

} // namespace vuz
