/*
 * Pairs a client block from IndexStore with one GL buffer handle. The dirty and bound flags decide
 * together whether a write is uploaded at once or at the next bind.
 */
#pragma once
// Indices in a GL element array buffer allocated once at full capacity and refreshed with glBufferSubData.

#include "vuz/graphics/glutils/IndexData.h"
#include "vuz/graphics/glutils/IndexStore.h"

namespace vuz {

class IndexBufferObjectSubData : public Object, public IndexData, private IndexStore {
public:
    explicit IndexBufferObjectSubData(int32_t maxIndices) : IndexBufferObjectSubData(true, maxIndices) {}
    IndexBufferObjectSubData(bool isStatic, int32_t maxIndices);

    // Both counts come from the short view, so they are right before any upload.
    int32_t getNumIndices() override { return buffer_->limit(); }
    int32_t getNumMaxIndices() override { return buffer_->capacity(); }
    void setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    void setIndices(ShortBuffer &indices) override;
    void updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    ShortBuffer &getBuffer() override;
    void bind() override;
    void unbind() override;
    void invalidate() override;
    void dispose() override;

private:
    // 0 after dispose, which makes bind throw.
    int32_t bufferHandle_;
    // Starts true so that the first bind uploads; cleared by each upload.
    bool isDirty_ = true;
    bool isBound_ = false;
    int32_t usage_;

    int32_t createBufferObject();
    void bufferChanged();
};

} // namespace vuz
