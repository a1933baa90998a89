/*
 * Exercises the index stores IndexArray, IndexBufferObject and IndexBufferObjectSubData on a GLES
 * 2.0 context. Indices go into a buffer in memory first and reach GL on bind(), or at once if the
 * store is already bound. The tests cover zero capacity, partial updates, reading from a caller's
 * buffer, and use after dispose.
 */
#include "vuz/graphics/glutils/IndexBufferObject.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/IndexArray.h"
#include "vuz/graphics/glutils/IndexBufferObjectSubData.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

using test::errorMessageOf;

class IndexBufferObjectTest : public ::testing::Test {
protected:
    test::GLContext context{test::GLContext::ES2};
};

TEST_F(IndexBufferObjectTest, StoresMadeForNoIndicesStayEmpty) {
    std::vector<int16_t> one{1};
    auto array = make<IndexArray>(0);
    auto object = make<IndexBufferObject>(true, 0);
    auto subData = make<IndexBufferObjectSubData>(true, 0);
    for (IndexData *store : {static_cast<IndexData *>(array.get()), static_cast<IndexData *>(object.get())}) {
        // One index is offered to a store with no room. It is ignored without an error, and both
        // counts stay 0.
        store->setIndices(one, 0, 1);
        EXPECT_EQ(store->getNumIndices(), 0);
        EXPECT_EQ(store->getNumMaxIndices(), 0);
        store->dispose();
    }
    EXPECT_EQ(subData->getNumMaxIndices(), 0);
    subData->dispose();
}

TEST_F(IndexBufferObjectTest, UpdateKeepsEveryIndexForTheNextUpload) {
    auto store = make<IndexBufferObject>(true, 6);
    std::vector<int16_t> indices{0, 1, 2, 3, 4, 5}, two{7, 8};
    store->setIndices(indices, 0, 6);
    // Binding first matters: the update below then takes the path that uploads immediately.
    store->bind();
    // Two indices from source offset 0 replace those at target offset 2, so 2 and 3 become 7 and
    // 8. The count must stay 6 and not drop to the 2 just written.
    store->updateIndices(2, two, 0, 2);
    EXPECT_EQ(store->getNumIndices(), 6);
    // The bound update uploads at once; all six indices must have reached GL.
    auto size = BufferUtils::newIntBuffer(1);
    Vuz::gl->glGetBufferParameteriv(GL20::GL_ELEMENT_ARRAY_BUFFER, GL20::GL_BUFFER_SIZE, size.get());
    // Six 16-bit indices are 12 bytes.
    EXPECT_EQ(size->get(0), 12);
    std::vector<int16_t> read(6);
    store->getBuffer().get(std::span<int16_t>(read));
    EXPECT_EQ(read, (std::vector<int16_t>{0, 1, 7, 8, 4, 5}));
    store->unbind();
    store->dispose();
}

TEST_F(IndexBufferObjectTest, ShortBufferSourceKeepsItsPosition) {
    auto store = make<IndexBufferObjectSubData>(true, 8);
    auto source = BufferUtils::newShortBuffer(10);
    // The range between position 2 and limit 8 gives 6 indices. The caller's position must still
    // be 2 afterwards, so the same buffer can be passed again.
    source->position(2);
    source->limit(8);
    store->setIndices(*source);
    EXPECT_EQ(store->getNumIndices(), 6);
    EXPECT_EQ(source->position(), 2);
    store->dispose();
}

TEST_F(IndexBufferObjectTest, FirstBindUploadsAndDisposedStoresRefuse) {
    auto object = make<IndexBufferObject>(true, 4);
    auto subData = make<IndexBufferObjectSubData>(true, 4);
    // Recording starts after the constructors, so the one glBufferData counted comes from bind().
    // It happens although no index was ever set, and the second bind finds nothing new to upload.
    auto &recorder = context.record();
    object->bind();
    object->unbind();
    EXPECT_EQ(recorder.count("glBufferData"), 1);
    object->bind();
    EXPECT_EQ(recorder.count("glBufferData"), 1);
    object->unbind();
    context.stopRecording();
    object->dispose();
    subData->dispose();
    // Both classes refuse to bind after dispose, each with its own message.
    EXPECT_EQ(errorMessageOf([&] { object->bind(); }), "No buffer allocated!");
    EXPECT_EQ(errorMessageOf([&] { subData->bind(); }), "IndexBufferObject cannot be used after it has been disposed.");
}

} // namespace
} // namespace vuz
