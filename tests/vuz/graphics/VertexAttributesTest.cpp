/*
 * Checks how a list of vertex attributes lays out one vertex, and how attributes and lists are
 * compared, keyed and walked. Building a list writes a byte offset into the attribute objects
 * themselves, so lists made from the same objects affect each other. For that reason the tests
 * create new attributes except where sharing is the point.
 */
#include "vuz/graphics/VertexAttributes.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

using Usage = VertexAttributes::Usage;

Ref<VertexAttributes> layout(std::vector<Ref<VertexAttribute>> attributes) {
    return make<VertexAttributes>(std::move(attributes));
}

TEST(VertexAttributesTest, OffsetsAndVertexSize) {
    // Two floats take 8 bytes, the packed colour 4 and two texture coordinates 8, giving offsets
    // 0, 8 and 12 and a size of 20.
    auto batch = layout({make<VertexAttribute>(Usage::Position, 2, "a_position"), VertexAttribute::ColorPacked(),
                         VertexAttribute::TexCoords(0)});
    EXPECT_EQ(batch->get(1).offset, 8);
    EXPECT_EQ(batch->get(2).offset, 12);
    EXPECT_EQ(batch->vertexSize, 20);
    auto full = layout({VertexAttribute::Position(), VertexAttribute::ColorPacked(), VertexAttribute::TexCoords(0)});
    EXPECT_EQ(full->vertexSize, 24);
    // getOffset counts in floats, not bytes: 16 / 4 = 4. A usage that is not in the list gives 0,
    // the same answer as for the first attribute.
    EXPECT_EQ(full->getOffset(Usage::TexCoords), 4);
    EXPECT_EQ(full->getOffset(Usage::ColorUnpacked), 0);
    // The usage has to match exactly; a combination of two bits finds neither attribute.
    EXPECT_EQ(full->findByUsage(Usage::Position | Usage::TexCoords), nullptr);
    // The low half joins the usage bits 1, 4 and 16 to 21, and the high half holds the attribute
    // count, 3.
    EXPECT_EQ(full->getMaskWithSizePacked(), 21 + (int64_t{3} << 32));
    // A GL_INT attribute adds no bytes to the layout, so the normal after it also starts at 0.
    auto ints = layout({make<VertexAttribute>(1, 2, GL20::GL_INT, false, "a_i"), VertexAttribute::Normal()});
    EXPECT_EQ(ints->get(1).offset, 0);
    EXPECT_EQ(test::errorMessageOf([] { layout({}); }), "attributes must be >= 1");
    EXPECT_THROW(full->get(3), IndexException);
}

TEST(VertexAttributesTest, AttributeFactoriesAndKeys) {
    auto tex = VertexAttribute::TexCoords(1);
    EXPECT_EQ(tex->alias, "a_texCoord1");
    // The unit sits in the low byte: 1025 is 4 * 256 + 1, and 1538 is 6 * 256 + 2.
    EXPECT_EQ(tex->getKey(), 1025);
    EXPECT_EQ(VertexAttribute::BoneWeight(2)->getKey(), 1538);
    VertexAttribute packed(Usage::ColorPacked, 4, "c"), unpacked(Usage::ColorUnpacked, 4, "c");
    EXPECT_EQ(packed.type, GL20::GL_UNSIGNED_BYTE);
    EXPECT_TRUE(packed.normalized);
    EXPECT_EQ(unpacked.type, GL20::GL_FLOAT);
    EXPECT_FALSE(unpacked.normalized);
    auto moved = VertexAttribute::Position();
    // The offset belongs to the list an attribute was put in, so neither equality nor hash may
    // depend on it.
    moved->offset = 12;
    EXPECT_TRUE(moved->equals(VertexAttribute::Position().get()));
    EXPECT_EQ(moved->hashCode(), VertexAttribute::Position()->hashCode());
}

TEST(VertexAttributesTest, SharedAttributesTakeTheLaterOffsets) {
    auto position = VertexAttribute::Position();
    auto color = VertexAttribute::ColorPacked();
    auto first = layout({position, color});
    // The result is dropped on purpose. Building it puts the colour at 0 and the position at 4,
    // and the first list sees this through the shared objects.
    layout({color, position});
    EXPECT_EQ(first->get(0).offset, 4);
    EXPECT_EQ(first->toString(), "[(a_position, 1, 3, 4)\n(a_color, 4, 4, 0)\n]");
}

TEST(VertexAttributesTest, Order) {
    auto two = layout({VertexAttribute::Position(), VertexAttribute::Normal()});
    auto three = layout({VertexAttribute::Position(), VertexAttribute::Normal(), VertexAttribute::TexCoords(0)});
    // The longer list sorts after the shorter one; with equal usages the texture unit decides.
    EXPECT_GT(three->compareTo(*two), 0);
    auto unit0 = layout({VertexAttribute::TexCoords(0), VertexAttribute::Position()});
    auto unit1 = layout({VertexAttribute::TexCoords(1), VertexAttribute::Position()});
    EXPECT_LT(unit0->compareTo(*unit1), 0);
    EXPECT_TRUE(unit0->equals(layout({VertexAttribute::TexCoords(0), VertexAttribute::Position()}).get()));
    EXPECT_FALSE(unit0->equals(unit1.get()));
}

TEST(VertexAttributesTest, NestedWalksAreDetected) {
    auto list = layout({VertexAttribute::Position(), VertexAttribute::Normal()});
    auto outer = list->iterator();
    EXPECT_EQ(outer->next()->alias, "a_position");
    // A second iterator() call returns another iterator and makes the first invalid, so the outer
    // walk fails at its next step instead of going on with a wrong position.
    auto inner = list->iterator();
    EXPECT_NE(inner.get(), outer.get());
    EXPECT_EQ(test::errorMessageOf([&] { outer->hasNext(); }), "#iterator() cannot be used nested.");
    EXPECT_EQ(test::errorMessageOf([&] { inner->remove(); }), "Remove not allowed.");
    inner->next();
    inner->next();
    // Past the end, the message is just the failing index, 2 for a list of two.
    EXPECT_EQ(test::errorMessageOf([&] { inner->next(); }), "2");
}

} // namespace
} // namespace vuz
