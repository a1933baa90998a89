/*
 * Holds one colour together with a type that tells which role it plays, so a single class serves
 * all seven roles. The types are registered from their aliases during static initialisation and
 * then joined into a mask, against which constructors check the type they are given. The factories
 * are shorthands that fix the type, and copies go through the same checked constructors.
 */
#pragma once
// A colour of a material or an environment: diffuse, specular, ambient, emissive, reflection, ambient light
// or fog.

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g3d/Attribute.h"

namespace vuz {

class ColorAttribute : public Attribute {
public:
    static inline const std::string DiffuseAlias = "diffuseColor";
    // Each alias is declared before the type registered from it because static members are
    // initialised in order, and register_ needs the finished string.
    static inline const int64_t Diffuse = register_(DiffuseAlias);
    static inline const std::string SpecularAlias = "specularColor";
    static inline const int64_t Specular = register_(SpecularAlias);
    static inline const std::string AmbientAlias = "ambientColor";
    static inline const int64_t Ambient = register_(AmbientAlias);
    static inline const std::string EmissiveAlias = "emissiveColor";
    static inline const int64_t Emissive = register_(EmissiveAlias);
    static inline const std::string ReflectionAlias = "reflectionColor";
    static inline const int64_t Reflection = register_(ReflectionAlias);
    static inline const std::string AmbientLightAlias = "ambientLightColor";
    static inline const int64_t AmbientLight = register_(AmbientLightAlias);
    static inline const std::string FogAlias = "fogColor";
    static inline const int64_t Fog = register_(FogAlias);
    // Has to follow all the types it combines, for the same reason of initialisation order. A new
    // colour type must be added here too, or the constructors will reject it.
    static inline const int64_t Mask = Ambient | Diffuse | Specular | Emissive | Reflection | AmbientLight | Fog;

    Color color;

    // Construction: "Invalid type specified" for a type outside the kind's mask; a null colour is skipped.
    explicit ColorAttribute(int64_t type);
    ColorAttribute(int64_t type, const Color *color);
    // Forwards the address only for the duration of the call; the colour's values are copied, so
    // the argument need not outlive it.
    ColorAttribute(int64_t type, const Color &color) : ColorAttribute(type, &color) {}
    ColorAttribute(int64_t type, float r, float g, float b, float a);
    // Delegating means a copy gets its base part from the type alone and its own colour values.
    explicit ColorAttribute(const ColorAttribute &copyFrom) : ColorAttribute(copyFrom.type, &copyFrom.color) {}

    // One shared bit is enough, so a mask that mixes a colour type with other types gives true,
    // while a zero mask gives false.
    static bool is(int64_t mask) { return (Mask & mask) != 0; }
    static Ref<ColorAttribute> createDiffuse(const Color &color);
    static Ref<ColorAttribute> createDiffuse(float r, float g, float b, float a);
    static Ref<ColorAttribute> createSpecular(const Color &color);
    static Ref<ColorAttribute> createSpecular(float r, float g, float b, float a);
    static Ref<ColorAttribute> createAmbient(const Color &color);
    static Ref<ColorAttribute> createAmbient(float r, float g, float b, float a);
    static Ref<ColorAttribute> createEmissive(const Color &color);
    static Ref<ColorAttribute> createEmissive(float r, float g, float b, float a);
    static Ref<ColorAttribute> createReflection(const Color &color);
    static Ref<ColorAttribute> createReflection(float r, float g, float b, float a);
    static Ref<ColorAttribute> createAmbientLight(const Color &color);
    static Ref<ColorAttribute> createAmbientLight(float r, float g, float b, float a);
    static Ref<ColorAttribute> createFog(const Color &color);
    static Ref<ColorAttribute> createFog(float r, float g, float b, float a);

    Ref<Attribute> copy() const override;
    // Larger packed colours sort first.
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
