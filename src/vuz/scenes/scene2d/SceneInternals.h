#pragma once
// Internal to the scene graph: owning references to actors reached through back links, and snapshot walks
// of a SnapshotArray that end however the walk is left.

#include <span>

#include "vuz/utils/Object.h"
#include "vuz/utils/SnapshotArray.h"

namespace vuz::scene_detail {

// A reference that keeps an actor (or any object made with make) alive while the scene calls out.
template <class T> Ref<T> refOf(T *object) {
    if (!object) return nullptr;
    return std::static_pointer_cast<T>(static_cast<Object *>(object)->shared_from_this());
}

// The items of the list as they are now; they stay as they are until the walk is destroyed.
template <class T> class SnapshotWalk {
public:
    explicit SnapshotWalk(SnapshotArray<T> &array) : array_(array), size_(array.size), items_(array.begin()) {}
    ~SnapshotWalk() { array_.end(); }
    SnapshotWalk(const SnapshotWalk &) = delete;
    SnapshotWalk &operator=(const SnapshotWalk &) = delete;

    int32_t size() const { return size_; }
    const T &operator[](int32_t index) const { return items_[index]; }

private:
    SnapshotArray<T> &array_;
    int32_t size_;
    std::span<const T> items_;
};

} // namespace vuz::scene_detail
