#pragma once
// Spawn points on the triangles of a GL mesh, chosen uniformly (unweighted) or by area (weighted). The mesh
// travels through the effect's resources as a mesh of a model, never through JSON.

#include <cstdint>
#include <vector>

#include "vuz/graphics/g3d/particles/values/SpawnShapeValue.h"
#include "vuz/math/CumulativeDistribution.h"

namespace vuz {
class Mesh;
class Model;
} // namespace vuz

namespace vuz::particles {

class MeshSpawnShapeValue : public SpawnShapeValue {
public:
    class Triangle : public Object {
    public:
        float x1, y1, z1, x2, y2, z2, x3, y3, z3;
        Triangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3)
            : x1(x1), y1(y1), z1(z1), x2(x2), y2(y2), z2(z2), x3(x3), y3(y3), z3(z3) {}
        // A uniform point of the triangle: two draws, folded back when they land in the mirrored half.
        static Vector3 &pick(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                             Vector3 &out);
        virtual Vector3 &pick(Vector3 &out) const { return pick(x1, y1, z1, x2, y2, z2, x3, y3, z3, out); }
    };

    // Neither is owned.
    Ref<Mesh> mesh;
    Ref<Model> model;

    // "Mesh vertices must have Usage.Position" for a mesh without positions.
    virtual void setMesh(const Ref<Mesh> &newMesh, const Ref<Model> &newModel);
    virtual void setMesh(const Ref<Mesh> &newMesh) { setMesh(newMesh, nullptr); }
    // A shape read from a file whose mesh had no model has none: refused here rather than at the first spawn.
    void init() override;
    using SpawnShapeValue::load;
    void load(const ParticleValue &value) override;
    // Always one anonymous entry; the model and the mesh's index in it when there is a model.
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;
};

// Keeps its own copy of the mesh's vertices and indices.
class UnweightedMeshSpawnShapeValue : public MeshSpawnShapeValue {
public:
    std::vector<float> vertices;
    std::vector<int16_t> indices;
    bool indexed = false;
    int32_t positionOffset = 0, vertexSize = 0, vertexCount = 0, triangleCount = 0;

    UnweightedMeshSpawnShapeValue() = default;
    explicit UnweightedMeshSpawnShapeValue(const UnweightedMeshSpawnShapeValue &other) : MeshSpawnShapeValue() {
        load(other);
    }
    using MeshSpawnShapeValue::setMesh;
    void setMesh(const Ref<Mesh> &newMesh, const Ref<Model> &newModel) override;
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<UnweightedMeshSpawnShapeValue>(*this); }
};

// Picks triangles by their area, computed at init.
class WeightMeshSpawnShapeValue : public MeshSpawnShapeValue {
public:
    CumulativeDistribution<Ref<Triangle>> distribution;

    WeightMeshSpawnShapeValue() = default;
    explicit WeightMeshSpawnShapeValue(const WeightMeshSpawnShapeValue &other) : MeshSpawnShapeValue() { load(other); }
    void init() override {
        MeshSpawnShapeValue::init();
        calculateWeights();
    }
    // Each triangle weighs its true area; when every one weighs 0 they are chosen uniformly.
    virtual void calculateWeights();
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<WeightMeshSpawnShapeValue>(*this); }
};

} // namespace vuz::particles
