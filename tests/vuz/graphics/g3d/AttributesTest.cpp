/*
 * Checks sets of attributes that are keyed by type, where each type is one bit of a 64-bit mask.
 * Names are registered to bits first; a set then keeps its attributes sorted by bit, and its mask
 * is the union of their types. Lookup, removal, comparison and hashing all build on that order and
 * mask. Material adds an id to such a set, and the last test shows where the id counts.
 */
#include "vuz/graphics/g3d/Attributes.h"

#include <gtest/gtest.h>

#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"

namespace vuz {
namespace {

// The tests do not rely on which bit a type received; where order matters they compare the values.
const int64_t diffuse = ColorAttribute::Diffuse;
const int64_t specular = ColorAttribute::Specular;

// Lists the types in the set's own iteration order, which lets a test check the sorting.
std::vector<int64_t> typesOf(const Attributes &set) {
    std::vector<int64_t> types;
    for (const auto &attribute : set)
        types.push_back(attribute->type);
    return types;
}

TEST(AttributeRegistryTest, AliasesOwnOneBitEachAndMatchExactly) {
    // The count is taken before the lookups to show that asking for an unknown alias does not
    // register it. An unknown alias gives 0, which is no type at all.
    int32_t before = Attribute::getRegisteredCount();
    EXPECT_EQ(Attribute::getAttributeType("diffuseColor"), diffuse);
    EXPECT_EQ(Attribute::getAttributeType("DiffuseColor"), 0);
    EXPECT_EQ(Attribute::getAttributeType("noSuchAlias"), 0);
    EXPECT_EQ(Attribute::getRegisteredCount(), before);
    // Every registered type is one bit, and no two aliases share one.
    for (int64_t type : {BlendingAttribute::Type, ColorAttribute::Fog, FloatAttribute::AlphaTest,
                         IntAttribute::CullFace, TextureAttribute::Reflection})
        EXPECT_EQ(type & (type - 1), 0) << type;
    EXPECT_EQ(Attribute::getAttributeAlias(0), std::nullopt);
    // A mask with several bits gets the alias of its lowest registered bit, so the expected name
    // depends on which of the two types is smaller.
    EXPECT_EQ(Attribute::getAttributeAlias(specular | TextureAttribute::Bump),
              specular < TextureAttribute::Bump ? "specularColor" : "bumpTexture");
    // No attribute is registered for this bit, so there is no alias to return.
    EXPECT_EQ(Attribute::getAttributeAlias(int64_t(1) << 62), std::nullopt);
    EXPECT_EQ(ColorAttribute(diffuse).toString(), "diffuseColor");
}

TEST(AttributesTest, SetKeepsOneAttributePerTypeInTypeOrder) {
    Attributes set;
    auto red = ColorAttribute::createDiffuse(1, 0, 0, 1);
    auto shiny = FloatAttribute::createShininess(8);
    auto spec = ColorAttribute::createSpecular(0, 1, 0, 1);
    set.set(shiny, red, spec);
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.getMask(), diffuse | specular | FloatAttribute::Shininess);
    // The expected order is worked out by sorting, as the arguments above were given in another
    // order.
    std::vector<int64_t> sorted{diffuse, specular, FloatAttribute::Shininess};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(typesOf(set), sorted);

    // Replacing in place keeps size and mask; of two of one type in one call the later wins.
    auto blue = ColorAttribute::createDiffuse(0, 0, 1, 1);
    auto green = ColorAttribute::createDiffuse(0, 1, 0, 1);
    set.set(blue, green);
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.get(diffuse), green);
    EXPECT_EQ(set.get<ColorAttribute>(diffuse)->color, Color(0, 1, 0, 1));
    // The typed lookup also checks the class: a ColorAttribute is stored under this type, so
    // asking for a FloatAttribute gives null.
    EXPECT_EQ(set.get<FloatAttribute>(diffuse), nullptr);
}

TEST(AttributesTest, LookupsOfSeveralTypesAndRemoval) {
    Attributes set;
    auto red = ColorAttribute::createDiffuse(1, 0, 0, 1);
    auto spec = ColorAttribute::createSpecular(0, 1, 0, 1);
    set.set(red, spec);
    // has() needs every bit of the mask to be present, and an empty mask is answered with false.
    EXPECT_FALSE(set.has(0));
    EXPECT_TRUE(set.has(diffuse | specular));
    EXPECT_FALSE(set.has(diffuse | FloatAttribute::Shininess));
    // The single lookup wants one exact type, so a combined mask finds nothing even though both
    // attributes are there. The form with an output array collects each match and passes over
    // absent types.
    EXPECT_EQ(set.get(diffuse | specular), nullptr);
    Array<Ref<Attribute>> out;
    set.get(out, diffuse | specular | FloatAttribute::Shininess);
    ASSERT_EQ(out.size, 2);
    EXPECT_EQ(out.items[0]->type, std::min(diffuse, specular));

    // Removing a type that is not in the set changes nothing.
    set.remove(FloatAttribute::Shininess);
    EXPECT_EQ(set.size(), 2);
    // One call removes the attribute of each bit in the mask, and the mask is cleared along with
    // them.
    set.remove(diffuse | specular);
    EXPECT_EQ(set.size(), 0);
    EXPECT_EQ(set.getMask(), 0);
}

TEST(AttributesTest, EqualityHashAndOrderFollowTheValuesNotTheInsertionOrder) {
    Attributes a, b, c;
    a.set(ColorAttribute::createDiffuse(1, 0, 0, 1), FloatAttribute::createShininess(4));
    b.set(FloatAttribute::createShininess(4), ColorAttribute::createDiffuse(1, 0, 0, 1));
    c.set(FloatAttribute::createShininess(5), ColorAttribute::createDiffuse(1, 0, 0, 1));
    EXPECT_EQ(typesOf(a), typesOf(b));
    EXPECT_TRUE(a.equals(&b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_EQ(a.compareTo(b), 0);

    // Same types, other values: the same kinds, but not equal.
    EXPECT_TRUE(a.same(&c));
    EXPECT_FALSE(a.same(&c, true));
    EXPECT_FALSE(a.equals(&c));
    // The masks are equal, so the values decide: the colours match and shininess 4 comes before 5.
    EXPECT_EQ(a.compareTo(c), -1);

    // Sets with different masks order by mask, smaller first.
    Attributes small, large;
    small.set(ColorAttribute::createDiffuse(1, 1, 1, 1));
    large.set(TextureAttribute(TextureAttribute::Diffuse).copy());
    // The sign is derived from the two type bits, and swapping the operands must reverse it.
    int expected = diffuse < TextureAttribute::Diffuse ? -1 : 1;
    EXPECT_EQ(small.compareTo(large), expected);
    EXPECT_EQ(large.compareTo(small), -expected);
}

TEST(AttributesTest, TheHashFollowsItsFormula) {
    Attributes set;
    auto color = ColorAttribute::createDiffuse(1, 0, 0, 1);
    set.set(color);
    int64_t mask = set.getMask();
    // The first attribute's hash is multiplied by 7 and by the mask in 64-bit arithmetic.
    int64_t r = 71 + mask + mask * color->hashCode() * 7;
    // The upper half is folded into the lower before the cut to 32 bits. For example, r = 2^32 + 5
    // gives 5 ^ 1 = 4.
    EXPECT_EQ(set.hashCode(), static_cast<int32_t>(r ^ (r >> 32)));
}

TEST(MaterialTest, DefaultIdsCountUpAndCopiesHoldTheirOwnAttributes) {
    // The counter is shared by all materials in the process, so the expected ids are worked out
    // from its present value and not from a fixed number.
    int32_t next = Material::counter() + 1;
    Material first, second;
    Material named("wood");
    EXPECT_EQ(first.id, "mtl" + std::to_string(next));
    EXPECT_EQ(second.id, "mtl" + std::to_string(next + 1));
    // Two unnamed materials used two numbers; the one named wood used none.
    EXPECT_EQ(Material::counter(), next + 1);

    auto source = make<Material>("wood", std::initializer_list<Ref<Attribute>>{
                                             ColorAttribute::createDiffuse(1, 0, 0, 1), make<BlendingAttribute>(0.5f)});
    auto copy = source->copy();
    EXPECT_EQ(copy->id, "wood");
    EXPECT_TRUE(copy->equals(source.get()));
    EXPECT_EQ(copy->hashCode(), source->hashCode());
    // The copy is equal but holds its own attribute objects, so changing one material does not
    // reach the other.
    EXPECT_NE(copy->get(diffuse), source->get(diffuse));

    Material other("oak", *source);
    // Equality of materials includes the id, whereas same() compares only the attributes, so oak
    // and wood differ in the first and agree in the second.
    EXPECT_FALSE(other.equals(source.get()));
    EXPECT_TRUE(other.same(source.get(), true));
}

} // namespace
} // namespace vuz
