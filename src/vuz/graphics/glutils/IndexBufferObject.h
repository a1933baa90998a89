#pragma once
// Indices in a GL element array buffer, filled whole with glBufferData at the next bind after any change
// (at once while bound).

#include "vuz/graphics/glutils/IndexData.h"
#include "vuz/graphics/glutils/IndexStore.h"

namespace vuz {

class IndexBufferObject : public Object, public IndexData, private IndexStore {
public:
    explicit IndexBufferObject(int32_t maxIndices) : IndexBufferObject(true, maxIndices) {}
    // Made for 0 indices it reports 0 held and 0 capacity for its whole life.
    IndexBufferObject(bool isStatic, int32_t maxIndices);
    // Draws the caller's block as it stands; dispose leaves it alone.
    IndexBufferObject(bool isStatic, const Ref<ByteBuffer> &data);

    int32_t getNumIndices() override { return empty_ ? 0 : buffer_->limit(); }
    int32_t getNumMaxIndices() override { return empty_ ? 0 : buffer_->capacity(); }
    void setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    void setIndices(ShortBuffer &indices) override;
    void updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    ShortBuffer &getBuffer() override;
    void bind() override;
    void unbind() override;
    void invalidate() override;
    void dispose() override;

private:
    bool ownsBuffer_;
    int32_t bufferHandle_;
    bool isDirty_ = true;
    bool isBound_ = false;
    int32_t usage_;
    bool empty_;

    void bufferChanged();
};

} // namespace vuz
