/*
 * Counts the GL calls a vertex buffer makes when it is bound to a shader repeatedly, with other
 * attribute locations, and with too few of them. The vertex array object remembers the attribute
 * pointers, so they are set again only if the locations differ from those of the last bind.
 */
#include "vuz/graphics/glutils/VertexBufferObjectWithVAO.h"

#include <gtest/gtest.h>

#include "support/gl/GLContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

TEST(VertexBufferObjectWithVAOTest, PointersAreSetAgainOnlyWhenLocationsChange) {
    // Vertex array objects are part of ES 3, so this test asks for that context.
    test::GLContext context(test::GLContext::ES3);
    const char *fragment = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    auto first = make<ShaderProgram>("attribute vec4 a_position;\nattribute vec4 a_color;\n"
                                     "void main() { gl_Position = a_position + a_color; }\n",
                                     fragment);
    auto layout = make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{VertexAttribute::Position(), VertexAttribute::ColorPacked()});
    auto store = make<VertexBufferObjectWithVAO>(true, 3, layout);
    auto &recorder = context.record();
    for (int i = 0; i < 2; i++) {
        store->bind(*first);
        store->unbind(*first);
    }
    // Two attributes are set up in the first round and none in the second. The array object is
    // still bound and unbound in both rounds, which makes 2 * 2 = 4 calls.
    EXPECT_EQ(recorder.count("glVertexAttribPointer"), 2);
    EXPECT_EQ(recorder.count("glBindVertexArray"), 4);

    recorder.clear();
    // The buffer lists position first, so handing it the color location first moves both
    // attributes. Both old locations are disabled before the two pointers are set again.
    int32_t swapped[] = {first->getAttributeLocation("a_color"), first->getAttributeLocation("a_position")};
    store->bind(*first, swapped);
    store->unbind(*first, swapped);
    EXPECT_EQ(recorder.count("glDisableVertexAttribArray"), 2);
    EXPECT_EQ(recorder.count("glVertexAttribPointer"), 2);

    recorder.clear();
    // One location for two attributes runs out at the second, which must raise an error rather
    // than read past the array.
    int32_t one[] = {swapped[0]};
    EXPECT_THROW(store->bind(*first, one), IndexException);
    context.stopRecording();
    store->unbind(*first);
    store->dispose();
    first->dispose();
}

} // namespace
} // namespace vuz
