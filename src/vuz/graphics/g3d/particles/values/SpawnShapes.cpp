// The spawn shapes: the base with its offsets, the primitive shapes and the mesh shapes.

#include <cmath>

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/values/MeshSpawnShapeValue.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

// Registered without a constructor because spawnAux and copy are pure virtual, so no plain
// instance can exist. The primitive base below leaves them undefined too and is registered the
// same way.
VUZ_TYPE(vuz::particles::SpawnShapeValue) {
    type.base<vuz::particles::ParticleValue>();
}
VUZ_TYPE(vuz::particles::PrimitiveSpawnShapeValue) {
    type.base<vuz::particles::SpawnShapeValue>();
}
// These names are the ones that EllipseSpawnShapeValue::read compares against, so renaming a
// constant means changing that method as well.
VUZ_TYPE(vuz::particles::PrimitiveSpawnShapeValue::SpawnSide) {
    using S = vuz::particles::PrimitiveSpawnShapeValue::SpawnSide;
    type.nested().constant("both", S::both).constant("top", S::top).constant("bottom", S::bottom);
}
VUZ_TYPE(vuz::particles::PointSpawnShapeValue) {
    type.base<vuz::particles::PrimitiveSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::LineSpawnShapeValue) {
    type.base<vuz::particles::PrimitiveSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::RectangleSpawnShapeValue) {
    type.base<vuz::particles::PrimitiveSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::EllipseSpawnShapeValue) {
    type.base<vuz::particles::PrimitiveSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::CylinderSpawnShapeValue) {
    type.base<vuz::particles::PrimitiveSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::MeshSpawnShapeValue) {
    type.base<vuz::particles::SpawnShapeValue>();
}
VUZ_TYPE(vuz::particles::UnweightedMeshSpawnShapeValue) {
    type.base<vuz::particles::MeshSpawnShapeValue>().constructor();
}
VUZ_TYPE(vuz::particles::WeightMeshSpawnShapeValue) {
    type.base<vuz::particles::MeshSpawnShapeValue>().constructor();
}

namespace vuz::particles {
namespace {

// ±e/2 by one integer draw.
float signDraw(float e) {
    // The integer draw includes its upper bound, so it yields 0 or 1: an extent of 4 gives -2 or
    // 2. A zero extent gives a zero of either sign, which compares equal to 0; the rectangle's
    // edge case relies on that to notice a flat axis.
    return MathUtils::random(1) == 0 ? -e / 2 : e / 2;
}
// A point of [-e/2, e/2).
float fillDraw(float e) {
    // Shifts a draw from zero up to the extent by half of it: for an extent of 4, a draw of 3
    // becomes 1. A zero extent gives 0.
    return MathUtils::random(e) - e / 2;
}

} // namespace

// Base

Vector3 &SpawnShapeValue::spawn(Vector3 &vector, float percent) {
    // The shape must come first, since the shapes here overwrite the whole vector, while the
    // offsets are added to it. An inactive offset makes no draw, so switching one on or off shifts
    // the random numbers that follow.
    spawnAux(vector, percent);
    if (xOffsetValue->active) vector.x += xOffsetValue->newLowValue();
    if (yOffsetValue->active) vector.y += yOffsetValue->newLowValue();
    if (zOffsetValue->active) vector.z += zOffsetValue->newLowValue();
    return vector;
}

void SpawnShapeValue::load(const ParticleValue &value) {
    ParticleValue::load(value);
    // The reference cast throws std::bad_cast when the argument is not a spawn shape; by then the
    // active flag has already been copied. The offsets are loaded into this object's own values
    // rather than shared, so a copy can be edited independently.
    const auto &shape = dynamic_cast<const SpawnShapeValue &>(value);
    xOffsetValue->load(*shape.xOffsetValue);
    yOffsetValue->load(*shape.yOffsetValue);
    zOffsetValue->load(*shape.zOffsetValue);
}

void SpawnShapeValue::write(Json &json) {
    ParticleValue::write(json);
    json.writeValue("xOffsetValue", box(xOffsetValue), Class::of<RangedNumericValue>());
    json.writeValue("yOffsetValue", box(yOffsetValue), Class::of<RangedNumericValue>());
    json.writeValue("zOffsetValue", box(zOffsetValue), Class::of<RangedNumericValue>());
}

void SpawnShapeValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    ParticleValue::read(json, jsonData);
    // Unlike load, this replaces the offset objects themselves, so a Ref taken before the read no
    // longer belongs to this shape.
    xOffsetValue = json::readObject<RangedNumericValue>(json, jsonData, "xOffsetValue");
    yOffsetValue = json::readObject<RangedNumericValue>(json, jsonData, "yOffsetValue");
    zOffsetValue = json::readObject<RangedNumericValue>(json, jsonData, "zOffsetValue");
}

// Primitive shapes

void PrimitiveSpawnShapeValue::setActive(bool value) {
    // The flag applies to the shape as a whole, while the extents are needed whenever it is used
    // and therefore stay active.
    SpawnShapeValue::setActive(value);
    spawnWidthValue->setActive(true);
    spawnHeightValue->setActive(true);
    spawnDepthValue->setActive(true);
}

// Fixes a base and a span per axis for the coming cycle; extents then only scales the span. With
// low 2 and high 10 the span is 8, so a scale of 0.5 gives 6; if relative, the span stays 10 and
// the result is 7. Until the first call the bases and spans are zero, so the extents are zero too.
void PrimitiveSpawnShapeValue::start() {
    spawnWidth = spawnWidthValue->newLowValue();
    spawnWidthDiff = spawnWidthValue->newHighValue();
    // The low value has to be drawn and stored before this, as the span is measured from it. Each
    // axis makes two draws, low then high, and the axes go in the order width, height, depth.
    if (!spawnWidthValue->isRelative()) spawnWidthDiff -= spawnWidth;
    spawnHeight = spawnHeightValue->newLowValue();
    spawnHeightDiff = spawnHeightValue->newHighValue();
    if (!spawnHeightValue->isRelative()) spawnHeightDiff -= spawnHeight;
    spawnDepth = spawnDepthValue->newLowValue();
    spawnDepthDiff = spawnDepthValue->newHighValue();
    if (!spawnDepthValue->isRelative()) spawnDepthDiff -= spawnDepth;
}

// Changes only the high bounds; the low bounds and the curves stay. The new size shows after the
// next start, because extents works from the numbers drawn there.
void PrimitiveSpawnShapeValue::setDimensions(float width, float height, float depth) {
    spawnWidthValue->setHigh(width);
    spawnHeightValue->setHigh(height);
    spawnDepthValue->setHigh(depth);
}

// Copies the settings but not the numbers drawn by start, so a freshly copied shape needs its own
// start before it spawns. A source that is not a primitive shape throws std::bad_cast after the
// base part has been copied.
void PrimitiveSpawnShapeValue::load(const ParticleValue &value) {
    SpawnShapeValue::load(value);
    const auto &shape = dynamic_cast<const PrimitiveSpawnShapeValue &>(value);
    edges = shape.edges;
    spawnWidthValue->load(*shape.spawnWidthValue);
    spawnHeightValue->load(*shape.spawnHeightValue);
    spawnDepthValue->load(*shape.spawnDepthValue);
}

void PrimitiveSpawnShapeValue::write(Json &json) {
    SpawnShapeValue::write(json);
    json.writeValue("spawnWidthValue", box(spawnWidthValue), Class::of<ScaledNumericValue>());
    json.writeValue("spawnHeightValue", box(spawnHeightValue), Class::of<ScaledNumericValue>());
    json.writeValue("spawnDepthValue", box(spawnDepthValue), Class::of<ScaledNumericValue>());
    json.writeValue("edges", Value(edges));
}

// Replaces the three extent objects. The drawn bases and spans are neither written nor read, so
// start has to run after reading.
void PrimitiveSpawnShapeValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    SpawnShapeValue::read(json, jsonData);
    spawnWidthValue = json::readObject<ScaledNumericValue>(json, jsonData, "spawnWidthValue");
    spawnHeightValue = json::readObject<ScaledNumericValue>(json, jsonData, "spawnHeightValue");
    spawnDepthValue = json::readObject<ScaledNumericValue>(json, jsonData, "spawnDepthValue");
    edges = json::readBool(jsonData, "edges");
}

// Each axis has its own curve, so the proportions of the shape can change over the run. An index
// error from getScale passes through to the spawn call.
void PrimitiveSpawnShapeValue::extents(float percent, float &width, float &height, float &depth) const {
    width = spawnWidth + spawnWidthDiff * spawnWidthValue->getScale(percent);
    height = spawnHeight + spawnHeightDiff * spawnHeightValue->getScale(percent);
    depth = spawnDepth + spawnDepthDiff * spawnDepthValue->getScale(percent);
}

// Makes no random draw, so particles spawned at the same percent share this point until offsets
// are added.
void PointSpawnShapeValue::spawnAux(Vector3 &vector, float percent) {
    float width, height, depth;
    extents(percent, width, height, depth);
    vector.set(width, height, depth);
}

void LineSpawnShapeValue::spawnAux(Vector3 &vector, float percent) {
    float width, height, depth;
    extents(percent, width, height, depth);
    // One fraction serves all three axes, which keeps the point on the segment; separate fractions
    // would fill a box. For extents (4, 8, 2) and a fraction of 0.25 the point is (1, 2, 0.5).
    const float a = MathUtils::random();
    vector.set(a * width, a * height, a * depth);
}

void RectangleSpawnShapeValue::spawnAux(Vector3 &vector, float percent) {
    float width, height, depth;
    extents(percent, width, height, depth);
    if (!edges) {
        // Each axis is drawn independently over its full extent, which spreads the points evenly
        // through the box.
        vector.x = fillDraw(width);
        vector.y = fillDraw(height);
        vector.z = fillDraw(depth);
        return;
    }
    // Picks the axis the face is perpendicular to: -1 is x, 0 is z and 1 is y, both bounds being
    // included. The three are equally likely whatever the extents, so a narrow pair of faces
    // receives as many points on average as a wide pair.
    const int32_t face = MathUtils::random(-1, 1);
    float x, y, z;
    if (face == -1) {
        x = signDraw(width);
        // A non-zero x lies on one of the two x faces, and the other coordinates fill that face.
        // With zero width there is no such pair of faces, so y and z go to their limits and the
        // point is a corner of the flat box: height 2 and depth 4 give (0, ±1, ±2).
        if (x != 0) {
            y = fillDraw(height);
            z = fillDraw(depth);
        } else {
            y = signDraw(height);
            z = signDraw(depth);
        }
    } else if (face == 0) {
        z = signDraw(depth);
        // The same rule for the z faces: with zero depth, the point goes to a corner in x and y.
        if (z != 0) {
            y = fillDraw(height);
            x = fillDraw(width);
        } else {
            y = signDraw(height);
            x = signDraw(width);
        }
    } else {
        y = signDraw(height);
        // The same rule for the y faces: with zero height, the point goes to a corner in x and z.
        if (y != 0) {
            x = fillDraw(width);
            z = fillDraw(depth);
        } else {
            x = signDraw(width);
            z = signDraw(depth);
        }
    }
    vector.set(x, y, z);
}

void EllipseSpawnShapeValue::spawnAux(Vector3 &vector, float percent) {
    float width, height, depth;
    extents(percent, width, height, depth);
    // The angle sets the sign of y through its sine. For positive heights, 0 to PI gives the upper
    // half, 0 down to -PI the lower half, and the full turn both.
    const float maxT = side == SpawnSide::both  ? MathUtils::PI2
                       : side == SpawnSide::top ? MathUtils::PI
                                                : -MathUtils::PI;
    const float t = MathUtils::random(0.0f, maxT);
    float rx, ry, rz;
    if (edges) {
        // A flat ellipsoid has no surface to sample, so the point is put on the outline of the
        // ellipse in the remaining plane. Without this case the general formula would scatter
        // points across the disc instead of along its rim. The first zero extent found decides the
        // plane.
        if (width == 0) {
            vector.set(0, height / 2 * MathUtils::sin(t), depth / 2 * MathUtils::cos(t));
            return;
        }
        if (height == 0) {
            vector.set(width / 2 * MathUtils::cos(t), 0, depth / 2 * MathUtils::sin(t));
            return;
        }
        if (depth == 0) {
            vector.set(width / 2 * MathUtils::cos(t), height / 2 * MathUtils::sin(t), 0);
            return;
        }
        rx = width / 2;
        ry = height / 2;
        rz = depth / 2;
    } else {
        // Shrinks each radius by its own draw. Every coordinate can only come closer to the centre
        // than the matching surface point, so the result stays inside the ellipsoid.
        rx = MathUtils::random(width / 2);
        ry = MathUtils::random(height / 2);
        rz = MathUtils::random(depth / 2);
    }
    // A uniform height z on the unit sphere with a uniform angle t covers that sphere evenly;
    // drawing a second angle instead would crowd the poles. r is the radius of the circle at that
    // height, so z = 0.6 gives r = 0.8. The radii then stretch the unit point to the ellipsoid.
    const float z = MathUtils::random(-1.0f, 1.0f);
    const float r = std::sqrt(1 - z * z);
    vector.set(MathUtils::cos(t) * (r * rx), MathUtils::sin(t) * (ry * r), rz * z);
}

void EllipseSpawnShapeValue::load(const ParticleValue &value) {
    PrimitiveSpawnShapeValue::load(value);
    // Throws std::bad_cast for a primitive shape of another kind, after the extents and edges have
    // been copied.
    side = dynamic_cast<const EllipseSpawnShapeValue &>(value).side;
}

void EllipseSpawnShapeValue::write(Json &json) {
    PrimitiveSpawnShapeValue::write(json);
    json.writeValue("side", box(side), Class::of<SpawnSide>());
}

void EllipseSpawnShapeValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    PrimitiveSpawnShapeValue::read(json, jsonData);
    // A name outside the three known ones throws and leaves side unchanged, though the inherited
    // fields have been replaced by then.
    const std::string name = json::required(jsonData, "side")->asString().value_or("");
    if (name == "both")
        side = SpawnSide::both;
    else if (name == "top")
        side = SpawnSide::top;
    else if (name == "bottom")
        side = SpawnSide::bottom;
    else
        throw SerializationException("Unknown spawn side: " + name);
}

void CylinderSpawnShapeValue::spawnAux(Vector3 &vector, float percent) {
    float width, height, depth;
    extents(percent, width, height, depth);
    // The height is drawn over the full extent in both modes; edges concerns only the curved side,
    // so the end caps get no special treatment.
    const float y = MathUtils::random(height) - height / 2;
    if (!edges) {
        // Independent draws shrink the two diameters, which puts the point inside the ellipse of
        // the full width and depth.
        width = MathUtils::random(width);
        depth = MathUtils::random(depth);
    }
    const float rx = width / 2, rz = depth / 2;
    float angle;
    // With both radii present any angle will do. If one is zero the ellipse is a line, and the
    // angle is set to one of its ends: ±90 degrees gives z = ±rz when rx is zero, 0 or 180 gives x
    // = ±rx when rz is zero. With both zero the point falls on the axis.
    if (rx != 0 && rz != 0)
        angle = MathUtils::random(360.0f);
    else if (rx == 0)
        angle = MathUtils::random(1) == 0 ? -90.0f : 90.0f;
    else
        angle = MathUtils::random(1) == 0 ? 0.0f : 180.0f;
    vector.set(MathUtils::cosDeg(angle) * rx, y, MathUtils::sinDeg(angle) * rz);
}

// Mesh shapes

Vector3 &MeshSpawnShapeValue::Triangle::pick(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                                             float y3, float z3, Vector3 &out) {
    float a = MathUtils::random(), b = MathUtils::random();
    // Two independent draws cover the parallelogram of the two edges; fold its far half back.
    if (a + b > 1) {
        // Mirrors the pair through the middle of the parallelogram: a = 0.75 and b = 0.5 add up to
        // 1.25 and become 0.25 and 0.5, inside the triangle. Folding keeps the spread even and
        // avoids drawing again.
        a = 1 - a;
        b = 1 - b;
    }
    return out.set((x1 + a * (x2 - x1)) + b * (x3 - x1), (y1 + a * (y2 - y1)) + b * (y3 - y1),
                   (z1 + a * (z2 - z1)) + b * (z3 - z1));
}

void MeshSpawnShapeValue::setMesh(const Ref<Mesh> &newMesh, const Ref<Model> &newModel) {
    // Checked before anything is assigned, so a rejected mesh leaves the previous mesh and model
    // in place.
    if (!newMesh->getVertexAttribute(VertexAttributes::Usage::Position))
        throw VuzRuntimeException("Mesh vertices must have Usage.Position");
    model = newModel;
    mesh = newMesh;
}

void MeshSpawnShapeValue::init() {
    if (!mesh) throw VuzRuntimeException("The mesh spawn shape has no mesh");
    // An indexed mesh is judged by its indices, any other by its vertices, matching the way
    // triangles are read when spawning. Fewer than three would leave no triangle to choose from.
    const bool triangle = mesh->getNumIndices() > 0 ? mesh->getNumIndices() >= 3 : mesh->getNumVertices() >= 3;
    if (!triangle) throw VuzRuntimeException("The mesh spawn shape's mesh has no triangle");
}

void MeshSpawnShapeValue::load(const ParticleValue &value) {
    SpawnShapeValue::load(value);
    const auto &shape = dynamic_cast<const MeshSpawnShapeValue &>(value);
    // Goes through setMesh rather than assigning the fields, so the position check is applied. A
    // source without a mesh leaves this shape's own mesh in place.
    if (shape.mesh) setMesh(shape.mesh, shape.model);
}

void MeshSpawnShapeValue::save(AssetManager &manager, ResourceData &data) {
    // The block is created even when there is no model, because load asks for its block before it
    // can tell whether an asset was saved.
    Ref<ResourceData::SaveData> saveData = data.createSaveData();
    if (!model) return;
    std::optional<std::string> fileName = manager.getAssetFileName(LoadedAsset(model));
    if (!fileName) throw SerializationException("The spawn shape's model was not loaded through the asset manager");
    saveData->saveAsset(*fileName, Class::of<Model>());
    // The mesh is stored as its place in the model's list, and load picks the mesh at the same
    // place from the reloaded model.
    saveData->save("index", Value(model->meshes.indexOf(mesh, true)));
}

void MeshSpawnShapeValue::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData();
    Ref<AssetDescriptor> descriptor = saveData->loadAsset();
    // No saved asset means the shape was saved without a model, so the current mesh is kept.
    if (!descriptor) return;
    Ref<Model> loaded = manager.get(*descriptor).as<Model>();
    if (!loaded) throw VuzRuntimeException("Model is null");
    Value index = saveData->load("index");
    if (index.isNull()) throw SerializationException("Missing key: index");
    setMesh(loaded->meshes.get(toInt(unbox<double>(index))), loaded);
}

void UnweightedMeshSpawnShapeValue::setMesh(const Ref<Mesh> &newMesh, const Ref<Model> &newModel) {
    MeshSpawnShapeValue::setMesh(newMesh, newModel);
    // Sizes and offsets arrive in bytes and are divided by 4 to count floats: a 32-byte vertex has
    // a stride of 8, and an offset of 12 becomes 3. Vertices and indices are copied here, so later
    // changes to the mesh are not seen until setMesh is called again.
    vertexSize = newMesh->getVertexSize() / 4;
    positionOffset = newMesh->getVertexAttribute(VertexAttributes::Usage::Position)->offset / 4;
    const int32_t indicesCount = newMesh->getNumIndices();
    indexed = indicesCount > 0;
    indices.assign(static_cast<size_t>(indicesCount), 0);
    if (indexed) {
        newMesh->getIndices(indices);
        // Integer division drops an incomplete last triangle: 7 indices make 2 triangles.
        triangleCount = indicesCount / 3;
    }
    vertexCount = newMesh->getNumVertices();
    vertices.assign(static_cast<size_t>(vertexCount) * static_cast<size_t>(vertexSize), 0.0f);
    newMesh->getVertices(vertices);
}

void UnweightedMeshSpawnShapeValue::spawnAux(Vector3 &vector, float) {
    size_t p1, p2, p3;
    const size_t stride = static_cast<size_t>(vertexSize);
    if (indexed) {
        // The draw includes its upper bound, hence the minus one; multiplying by 3 lands on the
        // first index of a triangle.
        const size_t i = static_cast<size_t>(MathUtils::random(triangleCount - 1)) * 3;
        auto corner = [&](size_t k) {
            // Indices are held as signed 16-bit numbers but mean unsigned ones: 40000 is stored as
            // -25536. Without the cast through uint16_t it would widen to a huge offset.
            return static_cast<size_t>(static_cast<uint16_t>(indices[i + k])) * stride +
                   static_cast<size_t>(positionOffset);
        };
        p1 = corner(0);
        p2 = corner(1);
        p3 = corner(2);
    } else {
        // The last allowed start is vertexCount - 3, so the two vertices after it still exist:
        // with 6 vertices the start is 0 to 3.
        p1 = static_cast<size_t>(MathUtils::random(vertexCount - 3)) * stride + static_cast<size_t>(positionOffset);
        p2 = p1 + stride;
        p3 = p2 + stride;
    }
    const float *v = vertices.data();
    Triangle::pick(v[p1], v[p1 + 1], v[p1 + 2], v[p2], v[p2 + 1], v[p2 + 2], v[p3], v[p3 + 1], v[p3 + 2], vector);
}

void WeightMeshSpawnShapeValue::calculateWeights() {
    // Clearing first lets the weights be rebuilt for a new mesh without keeping the old triangles.
    distribution.clear();
    const int32_t indicesCount = mesh->getNumIndices();
    const int32_t vertexCount = mesh->getNumVertices();
    const size_t stride = static_cast<size_t>(mesh->getVertexSize() / 4);
    const size_t positionOffset =
        static_cast<size_t>(mesh->getVertexAttribute(VertexAttributes::Usage::Position)->offset / 4);
    std::vector<float> vertices(static_cast<size_t>(vertexCount) * stride);
    mesh->getVertices(vertices);
    float total = 0;
    auto addTriangle = [&](size_t p1, size_t p2, size_t p3) {
        const float *v = vertices.data();
        auto triangle =
            make<Triangle>(v[p1], v[p1 + 1], v[p1 + 2], v[p2], v[p2 + 1], v[p2 + 2], v[p3], v[p3 + 1], v[p3 + 2]);
        // The true area, half the length of the cross product of two edges.
        Vector3 e1(triangle->x2 - triangle->x1, triangle->y2 - triangle->y1, triangle->z2 - triangle->z1);
        const Vector3 e2(triangle->x3 - triangle->x1, triangle->y3 - triangle->y1, triangle->z3 - triangle->z1);
        // crs stores the product in e1, which is why e1 is not const. Perpendicular edges of 3 and
        // 4 give a length of 12 and an area of 6.
        const float area = e1.crs(e2).len() * 0.5f;
        total += area;
        distribution.add(triangle, area);
    };
    if (indicesCount > 0) {
        std::vector<int16_t> indices(static_cast<size_t>(indicesCount));
        mesh->getIndices(indices);
        auto at = [&](size_t i) {
            return static_cast<size_t>(static_cast<uint16_t>(indices[i])) * stride + positionOffset;
        };
        // Testing i + 2 skips an incomplete last triangle and avoids subtracting from an unsigned
        // size: 5 indices yield one triangle, 2 yield none.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            addTriangle(at(i), at(i + 1), at(i + 2));
    } else {
        // Adds a triangle for each run of three neighbouring vertices, the same runs that the
        // unweighted shape draws from.
        for (size_t k = 0; k + 2 < static_cast<size_t>(vertexCount); k++)
            addTriangle(k * stride + positionOffset, (k + 1) * stride + positionOffset,
                        (k + 2) * stride + positionOffset);
    }
    // When every triangle has zero area there is no total to normalise by, so all get the same
    // chance. An empty distribution is left as it is.
    if (total > 0)
        distribution.generateNormalized();
    else if (distribution.size() > 0)
        distribution.generateUniform();
}

void WeightMeshSpawnShapeValue::spawnAux(Vector3 &vector, float) {
    // Choosing a triangle by area and then an even point within it spreads particles evenly over
    // the surface, however unequal the triangles. calculateWeights must have filled the
    // distribution beforehand.
    distribution.value()->pick(vector);
}

} // namespace vuz::particles
