/*
 * Exercises the material attributes as plain values: which type masks their constructors take,
 * what the short constructors fill in, and how two attributes compare, test equal and hash. Order
 * is checked through sign(), because the tests rely on the direction of compareTo and not on its
 * size. Texture attributes have a fixture of their own that keeps an application, a GL context and
 * a texture alive around each test.
 */
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/CubemapAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"

namespace vuz {
namespace {

using test::errorMessageOf;

TEST(AttributeKindsTest, KindsWithATypeMaskRefuseOtherTypes) {
    const std::vector<std::function<void()>> builds{
        [] { ColorAttribute(TextureAttribute::Diffuse); },
        [] { TextureAttribute(ColorAttribute::Diffuse); },
        [] { CubemapAttribute(ColorAttribute::Fog); },
        [] { DepthTestAttribute(ColorAttribute::Fog, 515, 0, 1, true); },
    };
    for (size_t i = 0; i < builds.size(); i++)
        EXPECT_EQ(errorMessageOf(builds[i]), "Invalid type specified") << i;
    // Float and int attributes accept any type.
    EXPECT_EQ(FloatAttribute(ColorAttribute::Fog, 1).type, ColorAttribute::Fog);
}

TEST(AttributeKindsTest, DefaultsAndShortForms) {
    // The cast gives the null a type, so the overload taking a BlendingAttribute pointer is
    // chosen; a null source must end in the same defaults as no argument.
    BlendingAttribute plain, fromNull(static_cast<const BlendingAttribute *>(nullptr));
    for (const BlendingAttribute *b : {&plain, &fromNull}) {
        EXPECT_TRUE(b->blended);
        EXPECT_EQ(b->sourceFunction, 770);
        EXPECT_EQ(b->destFunction, 771);
        EXPECT_EQ(b->opacity, 1.0f);
    }
    ColorAttribute noColor(ColorAttribute::Diffuse, static_cast<const Color *>(nullptr));
    EXPECT_EQ(noColor.color, Color(0, 0, 0, 0));
    // Channels are clamped to 0..1: 2 becomes 1, 0.5 stays and -1 becomes 0.
    EXPECT_EQ(ColorAttribute(ColorAttribute::Fog, 2, 0.5f, -1, 1).color, Color(1, 0.5f, 0, 1));

    DepthTestAttribute writes(true), less(513, false);
    EXPECT_EQ(writes.depthFunc, 515);
    EXPECT_EQ(writes.depthRangeNear, 0);
    EXPECT_EQ(writes.depthRangeFar, 1);
    EXPECT_EQ(less.depthFunc, 513);
    EXPECT_FALSE(less.depthMask);
    EXPECT_EQ(less.depthRangeFar, 1);

    // The two kinds read a mask differently. Blending refuses foreign bits, so 0 passes and an
    // added Fog bit fails; colour wants a bit of its own and ignores others, so 0 fails and Fog
    // with a texture bit passes.
    EXPECT_TRUE(BlendingAttribute::is(0));
    EXPECT_FALSE(ColorAttribute::is(0));
    EXPECT_TRUE(ColorAttribute::is(ColorAttribute::Fog | TextureAttribute::Diffuse));
    EXPECT_FALSE(BlendingAttribute::is(BlendingAttribute::Type | ColorAttribute::Fog));
}

// One pair of the same attribute type. The order must flip when a and b are swapped, and equal
// covers both equals() and the hashes.
struct OrderCase {
    const char *name;
    Ref<Attribute> a, b;
    int32_t order; // sign of a.compareTo(b)
    bool equal;
};

int sign(int32_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(AttributeKindsTest, OrderAndEqualityOfTwoAttributesOfOneType) {
    // The nearly equal pair shows that order and equality measure differently: 0.5 and 0.5000005
    // are 5e-7 apart, which compareTo treats as no difference while equals() and the hash tell
    // them apart.
    const std::vector<OrderCase> cases{
        {"higher opacity first", make<BlendingAttribute>(0.8f), make<BlendingAttribute>(0.5f), -1, false},
        {"blended after unblended", make<BlendingAttribute>(true, 1.0f), make<BlendingAttribute>(false, 1.0f), 1,
         false},
        {"nearly equal opacity", make<BlendingAttribute>(0.5f), make<BlendingAttribute>(0.5000005f), 0, false},
        {"smaller float first", FloatAttribute::createShininess(0.5f), FloatAttribute::createShininess(0.8f), -1,
         false},
        {"int difference", IntAttribute::createCullFace(1028), IntAttribute::createCullFace(1029), -1, false},
        {"larger colour first", ColorAttribute::createDiffuse(1, 1, 1, 1), ColorAttribute::createDiffuse(0, 0, 0, 1),
         -1, false},
        {"equal colours", ColorAttribute::createDiffuse(1, 0, 0, 1), ColorAttribute::createDiffuse(1, 0, 0, 1), 0,
         true},
        {"depth writers first", make<DepthTestAttribute>(515, true), make<DepthTestAttribute>(515, false), -1, false},
        {"depth function", make<DepthTestAttribute>(513), make<DepthTestAttribute>(515), -1, false},
        {"depth near", make<DepthTestAttribute>(515, 0.2f, 1.0f), make<DepthTestAttribute>(515, 0.1f, 1.0f), 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(c.a->compareTo(*c.b)), c.order);
        EXPECT_EQ(sign(c.b->compareTo(*c.a)), -c.order);
        EXPECT_EQ(c.a->equals(c.b.get()), c.equal);
        // Unequal pairs must hash differently too. Hashes may collide in general, so a new case
        // has to use values that don't.
        EXPECT_EQ(c.a->hashCode() == c.b->hashCode(), c.equal);
    }
    // Different types order by type, whatever the kinds.
    auto diffuse = ColorAttribute::createDiffuse(1, 1, 1, 1);
    auto shininess = FloatAttribute::createShininess(1);
    EXPECT_EQ(sign(diffuse->compareTo(*shininess)), diffuse->type < shininess->type ? -1 : 1);
    EXPECT_FALSE(diffuse->equals(shininess.get()));
}

TEST(AttributeKindsTest, HashesFoldTheValuesInTheirOrder) {
    IntAttribute cull(IntAttribute::CullFace, 1029);
    // The type bit is hashed first and multiplied by a factor of the kind (983, 977 or 953 here)
    // before the value is added.
    EXPECT_EQ(cull.hashCode(), 983 * (7489 * cull.typeBit) + 1029);
    FloatAttribute shininess(FloatAttribute::Shininess, 1.0f);
    // A float enters the hash by its bits, not its value: 0x3f800000 is 1.0f in IEEE 754 form.
    EXPECT_EQ(shininess.hashCode(), 977 * (7489 * shininess.typeBit) + 0x3f800000);
    ColorAttribute white(ColorAttribute::Diffuse, 1, 1, 1, 1);
    EXPECT_EQ(white.hashCode(), 953 * (7489 * white.typeBit) + Color::WHITE.toIntBits());
}

// Members are built in declaration order, so the application and the context exist before the
// texture, and TearDown disposes the texture while both are still there.
class TextureAttributeTest : public ::testing::Test {
protected:
    test::RecordingApplication app;
    test::GLContext context;
    Ref<Texture> texture = make<Texture>(make<Pixmap>(4, 4, Pixmap::Format::RGBA8888));
    void TearDown() override { texture->dispose(); }
};

TEST_F(TextureAttributeTest, ARegionGivesOffsetsAndScales) {
    // The region runs from u 0.25 to 0.75 and v 0 to 0.5, so the scales are its extents: 0.75 -
    // 0.25 and 0.5 - 0.
    TextureRegion region(texture, 0.25f, 0.0f, 0.75f, 0.5f);
    auto attribute = TextureAttribute::createDiffuse(region);
    EXPECT_EQ(attribute->textureDescription.texture, texture);
    EXPECT_EQ(attribute->offsetU, 0.25f);
    EXPECT_EQ(attribute->offsetV, 0.0f);
    EXPECT_EQ(attribute->scaleU, 0.5f);
    EXPECT_EQ(attribute->scaleV, 0.5f);
}

TEST_F(TextureAttributeTest, ACopySharesTheTextureButNotTheDescriptor) {
    auto source = TextureAttribute::createDiffuse(texture);
    auto copy = std::static_pointer_cast<TextureAttribute>(source->copy());
    EXPECT_EQ(copy->textureDescription.texture, texture);
    EXPECT_TRUE(copy->equals(source.get()));
    copy->textureDescription.minFilter = Texture::TextureFilter::Linear;
    EXPECT_FALSE(source->textureDescription.minFilter.has_value());
    EXPECT_FALSE(copy->equals(source.get()));
    // A filter given sorts after none (GL value above 0).
    EXPECT_EQ(sign(copy->compareTo(*source)), 1);
    // The descriptor is the same as the source's, so the order has to come from the numbers after
    // it: offsets 0, 0 and scales 2, 1.
    auto scaled = make<TextureAttribute>(TextureAttribute::Diffuse, source->textureDescription, 0, 0, 2, 1);
    EXPECT_EQ(sign(scaled->compareTo(*source)), 1);
}

} // namespace
} // namespace vuz
