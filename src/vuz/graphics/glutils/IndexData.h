#pragma once
// The store of a mesh's 16-bit vertex indices, drawn as unsigned shorts.

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/NumberBuffer.h"

namespace vuz {

class IndexData : public Disposable {
public:
    virtual int32_t getNumIndices() = 0;
    virtual int32_t getNumMaxIndices() = 0;
    // Replaces the contents with count indices from indices[offset]; ranges outside the array or the store
    // are an index error and change nothing.
    virtual void setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) = 0;
    // Replaces the contents with the source's remaining indices; the source's position stays.
    virtual void setIndices(ShortBuffer &indices) = 0;
    // Overwrites count indices from index targetOffset on; the number held stays.
    virtual void updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset,
                               int32_t count) = 0;
    virtual ShortBuffer &getBuffer() = 0;
    virtual void bind() = 0;
    virtual void unbind() = 0;
    virtual void invalidate() = 0;
};

} // namespace vuz
