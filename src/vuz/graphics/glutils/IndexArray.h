#pragma once
// Indices in client memory only: indexed draws are handed the block itself.

#include "vuz/graphics/glutils/IndexData.h"
#include "vuz/graphics/glutils/IndexStore.h"

namespace vuz {

class IndexArray : public Object, public IndexData, private IndexStore {
public:
    // Made for 0 indices it reports 0 held and 0 capacity for its whole life.
    explicit IndexArray(int32_t maxIndices);

    int32_t getNumIndices() override { return empty_ ? 0 : buffer_->limit(); }
    int32_t getNumMaxIndices() override { return empty_ ? 0 : buffer_->capacity(); }
    void setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    void setIndices(ShortBuffer &indices) override;
    void updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count) override;
    ShortBuffer &getBuffer() override { return *buffer_; }
    void bind() override {}
    void unbind() override {}
    void invalidate() override {}
    void dispose() override;

private:
    bool empty_;
};

} // namespace vuz
