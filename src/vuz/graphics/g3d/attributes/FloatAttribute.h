/*
 * Pairs one float with a type that says which setting it is, so both settings share the same
 * storage, copying and comparison.
 */
#pragma once
// A float setting of a material: shininess or the alpha-test threshold.

#include "vuz/graphics/g3d/Attribute.h"

namespace vuz {

class FloatAttribute : public Attribute {
public:
    static inline const std::string ShininessAlias = "shininess";
    // Registration reads the alias, so the alias must be declared first.
    static inline const int64_t Shininess = register_(ShininessAlias);
    static inline const std::string AlphaTestAlias = "alphaTest";
    static inline const int64_t AlphaTest = register_(AlphaTestAlias);

    float value = 0;

    // Takes the type as given and leaves value at 0.
    explicit FloatAttribute(int64_t type) : Attribute(type) {}
    FloatAttribute(int64_t type, float value) : Attribute(type), value(value) {}

    static Ref<FloatAttribute> createShininess(float value);
    static Ref<FloatAttribute> createAlphaTest(float value);

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
