#pragma once
// The immutable ordered list of a vertex's attributes: it assigns each attribute its byte offset and gives
// the vertex size, the stride of every attribute pointer.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vuz/graphics/VertexAttribute.h"
#include "vuz/utils/Iterator.h"

namespace vuz {

class VertexAttributes : public Object {
public:
    // The usage bits of the engine's own attributes; other subsystems add bits of their own.
    struct Usage {
        static constexpr int32_t Position = 1;
        static constexpr int32_t ColorUnpacked = 2;
        static constexpr int32_t ColorPacked = 4;
        static constexpr int32_t Normal = 8;
        static constexpr int32_t TexCoords = 16;
        static constexpr int32_t BoneWeight = 64;
        static constexpr int32_t Tangent = 128;
        static constexpr int32_t Binormal = 256;
    };

    // A walk over the attributes that fails once a newer walk of the same list has started.
    class ReadonlyIterator : public Object, public Iterator<Ref<VertexAttribute>> {
    public:
        explicit ReadonlyIterator(const std::vector<Ref<VertexAttribute>> &array) : array_(array) {}
        bool hasNext() override;
        Ref<VertexAttribute> &next() override;
        void remove() override;
        void reset() { index_ = 0; }
        ReadonlyIterator &iterator() { return *this; }

    private:
        friend class VertexAttributes;
        const std::vector<Ref<VertexAttribute>> &array_;
        size_t index_ = 0;
        bool valid_ = true;
    };

    // The size of one vertex in bytes.
    const int32_t vertexSize;

    // The attribute objects are shared, not copied: a later list built from them rewrites their offsets.
    // An empty list is an argument error.
    explicit VertexAttributes(std::vector<Ref<VertexAttribute>> attributes);
    VertexAttributes(std::initializer_list<Ref<VertexAttribute>> attributes)
        : VertexAttributes(std::vector<Ref<VertexAttribute>>(attributes)) {}

    // The offset in floats of the first attribute with exactly this usage, else the default.
    int32_t getOffset(int32_t usage, int32_t defaultIfNotFound = 0) const;
    // The first attribute whose usage equals the argument (no bit test), else null.
    VertexAttribute *findByUsage(int32_t usage) const;
    int32_t size() const { return static_cast<int32_t>(attributes_.size()); }
    // An index error outside 0 .. size - 1.
    VertexAttribute &get(int32_t index) const;
    // The OR of every usage, cached.
    int64_t getMask() const;
    int64_t getMaskWithSizePacked() const { return getMask() | (static_cast<int64_t>(size()) << 32); }
    int32_t compareTo(const VertexAttributes &other) const;

    // Two reusable walks handed out in turn (a fresh one each time when Collections::allocateIterators is on),
    // so a nested walk of the same list is detected. Range-for walks the storage directly.
    Ref<ReadonlyIterator> iterator();
    auto begin() const { return attributes_.begin(); }
    auto end() const { return attributes_.end(); }

    bool equals(const Object *other) const override;
    int32_t hashCode() const override;
    std::string toString() const override;

private:
    std::vector<Ref<VertexAttribute>> attributes_;
    mutable int64_t mask_ = -1;
    Ref<ReadonlyIterator> iterator1_, iterator2_;

    static int32_t calculateOffsets(const std::vector<Ref<VertexAttribute>> &attributes);
};

} // namespace vuz
