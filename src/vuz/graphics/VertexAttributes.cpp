/*
 * Lays out a vertex from its ordered attributes and lets layouts be searched, ordered, compared,
 * hashed and walked. The constructor writes the running byte offset into each shared attribute
 * object and keeps the sum as the vertex size; lookups then read those offsets back. The usage
 * mask is computed on first demand and kept, and iterator() hands out two stored walks in turn, so
 * starting one ends the other.
 */
#include "vuz/graphics/VertexAttributes.h"

#include "vuz/utils/Collections.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// The header declares vertexSize before attributes_, so the offsets are computed while the
// parameter still holds the list. With the members swapped, calculateOffsets would see a
// moved-from vector.
VertexAttributes::VertexAttributes(std::vector<Ref<VertexAttribute>> attributes)
    : vertexSize(calculateOffsets(attributes)), attributes_(std::move(attributes)) {}

// Position (3 floats), packed colour (4 bytes) and one TexCoords (2 floats) get the offsets 0, 12
// and 16, and the total is 24.
int32_t VertexAttributes::calculateOffsets(const std::vector<Ref<VertexAttribute>> &attributes) {
    if (attributes.empty()) throw ArgumentException("attributes must be >= 1");
    int32_t total = 0;
    for (auto &attribute : attributes) {
        attribute->offset = total;
        total += attribute->getSizeInBytes();
    }
    return total;
}

int32_t VertexAttributes::getOffset(int32_t usage, int32_t defaultIfNotFound) const {
    VertexAttribute *attribute = findByUsage(usage);
    // Byte offsets become float indices, so 16 bytes give 4; a byte offset that is no multiple of
    // 4 is rounded down.
    return attribute == nullptr ? defaultIfNotFound : attribute->offset / 4;
}

VertexAttribute *VertexAttributes::findByUsage(int32_t usage) const {
    for (auto &attribute : attributes_)
        if (attribute->usage == usage) return attribute.get();
    return nullptr;
}

VertexAttribute &VertexAttributes::get(int32_t index) const {
    if (index < 0 || index >= size())
        throw IndexException("Index " + toText(index) + " out of bounds for length " + toText(size()));
    return *attributes_[static_cast<size_t>(index)];
}

int64_t VertexAttributes::getMask() const {
    // The value -1 marks a mask not yet computed. Position with TexCoords gives 1 | 16 = 17.
    if (mask_ == -1) {
        int64_t result = 0;
        for (auto &attribute : attributes_)
            result |= static_cast<int64_t>(attribute->usage);
        mask_ = result;
    }
    return mask_;
}

// Orders by size, then mask, then attribute by attribute from the last to the first. Aliases take
// no part, so a result of 0 does not imply equals().
int32_t VertexAttributes::compareTo(const VertexAttributes &other) const {
    if (size() != other.size()) return size() - other.size();
    int64_t m1 = getMask(), m2 = other.getMask();
    if (m1 != m2) return m1 < m2 ? -1 : 1;
    for (int32_t i = size() - 1; i >= 0; --i) {
        const VertexAttribute &a = get(i), &b = other.get(i);
        if (a.usage != b.usage) return a.usage - b.usage;
        if (a.unit != b.unit) return a.unit - b.unit;
        if (a.numComponents != b.numComponents) return a.numComponents - b.numComponents;
        if (a.normalized != b.normalized) return a.normalized ? 1 : -1;
        if (a.type != b.type) return a.type - b.type;
    }
    return 0;
}

bool VertexAttributes::equals(const Object *other) const {
    if (other == this) return true;
    auto *list = dynamic_cast<const VertexAttributes *>(other);
    if (list == nullptr || list->size() != size()) return false;
    for (size_t i = 0; i < attributes_.size(); i++)
        if (!attributes_[i]->equals(list->attributes_[i].get())) return false;
    return true;
}

int32_t VertexAttributes::hashCode() const {
    int64_t result = 61 * static_cast<int64_t>(attributes_.size());
    for (auto &attribute : attributes_)
        result = wrapAdd(wrapMul(result, int64_t{61}), static_cast<int64_t>(attribute->hashCode()));
    // Folds the high half into the low one, so the upper 32 bits still count after the cast.
    return static_cast<int32_t>(result ^ (result >> 32));
}

Ref<VertexAttributes::ReadonlyIterator> VertexAttributes::iterator() {
    if (Collections::allocateIterators) return make<ReadonlyIterator>(attributes_);
    if (iterator1_ == nullptr) {
        iterator1_ = make<ReadonlyIterator>(attributes_);
        iterator2_ = make<ReadonlyIterator>(attributes_);
    }
    // Both walks start out valid, so the first call hands out the second one, and later calls
    // alternate. A loop nested in another over the same list therefore invalidates the outer walk,
    // whose next hasNext() throws.
    auto &out = iterator1_->valid_ ? iterator2_ : iterator1_;
    auto &other = iterator1_->valid_ ? iterator1_ : iterator2_;
    out->index_ = 0;
    out->valid_ = true;
    other->valid_ = false;
    return out;
}

bool VertexAttributes::ReadonlyIterator::hasNext() {
    if (!valid_) throw VuzRuntimeException("#iterator() cannot be used nested.");
    return index_ < array_.size();
}

Ref<VertexAttribute> &VertexAttributes::ReadonlyIterator::next() {
    if (index_ >= array_.size()) throw NoElementException(toText(static_cast<int32_t>(index_)));
    if (!valid_) throw VuzRuntimeException("#iterator() cannot be used nested.");
    // The reference is to the list's own slot with const cast away. Callers must not assign
    // through it, since the offsets, vertex size and cached mask would not follow.
    return const_cast<Ref<VertexAttribute> &>(array_[index_++]);
}

void VertexAttributes::ReadonlyIterator::remove() {
    throw VuzRuntimeException("Remove not allowed.");
}

std::string VertexAttributes::toString() const {
    std::string out = "[";
    for (auto &a : attributes_)
        out += "(" + a->alias + ", " + toText(a->usage) + ", " + toText(a->numComponents) + ", " + toText(a->offset) +
               ")\n";
    return out + "]";
}

} // namespace vuz
