/*
 * Declares one attribute class that serves seven kinds of material texture, told apart by the type
 * each instance carries. Each kind has an alias, a type registered under it and a pair of
 * factories. The types are bits that combine into Mask, which the constructors consult through
 * is() to refuse foreign types. Ordering and hashing cover the type, the descriptor and the
 * coordinate fields, so a change to these public fields changes both.
 */
#pragma once
// A texture of a material with the part of it to use (offsets and scales of the texture coordinates) and
// the texture-coordinate set of the mesh it is sampled with.

#include "vuz/graphics/g3d/Attribute.h"
#include "vuz/graphics/g3d/utils/TextureDescriptor.h"

namespace vuz {

// Forward declarations are enough here, because the class only refers to these types by reference
// or through Ref.
class Texture;
class TextureRegion;

class TextureAttribute : public Attribute {
public:
    // Each alias must stand above its type: statics are initialised in order of declaration, and
    // register_ reads the alias.
    static inline const std::string DiffuseAlias = "diffuseTexture";
    static inline const int64_t Diffuse = register_(DiffuseAlias);
    static inline const std::string SpecularAlias = "specularTexture";
    static inline const int64_t Specular = register_(SpecularAlias);
    static inline const std::string BumpAlias = "bumpTexture";
    static inline const int64_t Bump = register_(BumpAlias);
    static inline const std::string NormalAlias = "normalTexture";
    static inline const int64_t Normal = register_(NormalAlias);
    static inline const std::string AmbientAlias = "ambientTexture";
    static inline const int64_t Ambient = register_(AmbientAlias);
    static inline const std::string EmissiveAlias = "emissiveTexture";
    static inline const int64_t Emissive = register_(EmissiveAlias);
    static inline const std::string ReflectionAlias = "reflectionTexture";
    static inline const int64_t Reflection = register_(ReflectionAlias);
    // Must follow all seven types, whose values it reads at initialisation. A new kind has to be
    // added here too, or the constructors reject it.
    static inline const int64_t Mask = Diffuse | Specular | Bump | Normal | Ambient | Emissive | Reflection;

    TextureDescriptor textureDescription;
    // The defaults, offset 0 and scale 1, select the whole texture.
    float offsetU = 0;
    float offsetV = 0;
    float scaleU = 1;
    float scaleV = 1;
    int32_t uvIndex = 0;

    // Construction: "Invalid type specified" for a type outside the kind's mask.
    explicit TextureAttribute(int64_t type);
    TextureAttribute(int64_t type, const TextureDescriptor &descriptor);
    TextureAttribute(int64_t type, const TextureDescriptor &descriptor, float offsetU, float offsetV, float scaleU,
                     float scaleV, int32_t uvIndex = 0);
    // Offsets, scales and uvIndex keep their defaults.
    TextureAttribute(int64_t type, const Ref<Texture> &texture);
    TextureAttribute(int64_t type, const TextureRegion &region);
    // Being explicit, it rules out copies by plain assignment syntax or by passing the attribute
    // by value; copy() calls it directly.
    explicit TextureAttribute(const TextureAttribute &copyFrom);

    // True when at least one bit of the argument is among the seven kinds, so a combination such
    // as Diffuse | Normal passes and 0 does not.
    static bool is(int64_t mask) { return (Mask & mask) != 0; }
    // Each factory makes a new attribute of the kind in its name; the region forms take over the
    // region's bounds as well as its texture.
    static Ref<TextureAttribute> createDiffuse(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createDiffuse(const TextureRegion &region);
    static Ref<TextureAttribute> createSpecular(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createSpecular(const TextureRegion &region);
    static Ref<TextureAttribute> createNormal(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createNormal(const TextureRegion &region);
    static Ref<TextureAttribute> createBump(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createBump(const TextureRegion &region);
    static Ref<TextureAttribute> createAmbient(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createAmbient(const TextureRegion &region);
    static Ref<TextureAttribute> createEmissive(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createEmissive(const TextureRegion &region);
    static Ref<TextureAttribute> createReflection(const Ref<Texture> &texture);
    static Ref<TextureAttribute> createReflection(const TextureRegion &region);

    // The region's texture, with its u, v as offsets and its extent as scales.
    virtual void set(const TextureRegion &region);

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
