#pragma once
// The geometric spawn shapes: extents along x, y and z that follow curves over the emitter's run, drawn
// once per cycle by start.

#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"
#include "vuz/graphics/g3d/particles/values/SpawnShapeValue.h"

namespace vuz::particles {

class PrimitiveSpawnShapeValue : public SpawnShapeValue {
public:
    enum class SpawnSide { both, top, bottom };

    Ref<ScaledNumericValue> spawnWidthValue = make<ScaledNumericValue>();
    Ref<ScaledNumericValue> spawnHeightValue = make<ScaledNumericValue>();
    Ref<ScaledNumericValue> spawnDepthValue = make<ScaledNumericValue>();
    float spawnWidth = 0, spawnWidthDiff = 0, spawnHeight = 0, spawnHeightDiff = 0, spawnDepth = 0,
          spawnDepthDiff = 0;
    bool edges = false;

    // Keeps the three extents active whatever the argument.
    void setActive(bool value) override;
    void start() override;
    virtual bool isEdges() const { return edges; }
    virtual void setEdges(bool value) { edges = value; }
    virtual ScaledNumericValue &getSpawnWidth() { return *spawnWidthValue; }
    virtual ScaledNumericValue &getSpawnHeight() { return *spawnHeightValue; }
    virtual ScaledNumericValue &getSpawnDepth() { return *spawnDepthValue; }
    virtual void setDimensions(float width, float height, float depth);
    using SpawnShapeValue::load;
    void load(const ParticleValue &value) override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;

protected:
    // Width, height and depth at the percent.
    void extents(float percent, float &width, float &height, float &depth) const;
};

// The extents themselves as the point.
class PointSpawnShapeValue : public PrimitiveSpawnShapeValue {
public:
    PointSpawnShapeValue() = default;
    explicit PointSpawnShapeValue(const PointSpawnShapeValue &other) : PrimitiveSpawnShapeValue() { load(other); }
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<PointSpawnShapeValue>(*this); }
};

// A point of the segment from the origin to (width, height, depth).
class LineSpawnShapeValue : public PrimitiveSpawnShapeValue {
public:
    LineSpawnShapeValue() = default;
    explicit LineSpawnShapeValue(const LineSpawnShapeValue &other) : PrimitiveSpawnShapeValue() { load(other); }
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<LineSpawnShapeValue>(*this); }
};

// A point of the box centred on the origin, inside it or (edges) on a face.
class RectangleSpawnShapeValue : public PrimitiveSpawnShapeValue {
public:
    RectangleSpawnShapeValue() = default;
    explicit RectangleSpawnShapeValue(const RectangleSpawnShapeValue &other) : PrimitiveSpawnShapeValue() {
        load(other);
    }
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<RectangleSpawnShapeValue>(*this); }
};

// A point of the ellipsoid centred on the origin, inside it or (edges) on its surface, optionally one half.
class EllipseSpawnShapeValue : public PrimitiveSpawnShapeValue {
public:
    SpawnSide side = SpawnSide::both;

    EllipseSpawnShapeValue() = default;
    explicit EllipseSpawnShapeValue(const EllipseSpawnShapeValue &other) : PrimitiveSpawnShapeValue() { load(other); }
    virtual SpawnSide getSide() const { return side; }
    virtual void setSide(SpawnSide value) { side = value; }
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<EllipseSpawnShapeValue>(*this); }
    using PrimitiveSpawnShapeValue::load;
    void load(const ParticleValue &value) override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

// A point of the y-aligned elliptic cylinder centred on the origin, inside it or (edges) on its side.
class CylinderSpawnShapeValue : public PrimitiveSpawnShapeValue {
public:
    CylinderSpawnShapeValue() = default;
    explicit CylinderSpawnShapeValue(const CylinderSpawnShapeValue &other) : PrimitiveSpawnShapeValue() {
        load(other);
    }
    void spawnAux(Vector3 &vector, float percent) override;
    Ref<SpawnShapeValue> copy() override { return make<CylinderSpawnShapeValue>(*this); }
};

} // namespace vuz::particles
