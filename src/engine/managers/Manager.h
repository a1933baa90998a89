#pragma once
// A container whose additions and removals wait in two side lists until its next read, so a loop over it
// never sees it change underneath, whatever the loop body adds or frees.
//
//     Manager<Entity> &all = Entity::M;
//     for (auto it = &all.iterator(); it->hasNext();) it->next()->update(); // frees inside wait for the next read

#include <memory>

#include "engine/utility/Array.h"

namespace zerel {

template <class T> class Manager {
public:
    Manager() = default;
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    // No duplicate test: an element added twice is present twice after the flush.
    void add(const vuz::Ref<T> &element) { added.add(element); }
    void remove(const vuz::Ref<T> &element) { removed.add(element); }
    void clear() {
        active.clear();
        added.clear();
        removed.clear();
    }

    bool isEmpty() {
        flush();
        return active.isEmpty();
    }
    // The first active element, in the active order, of type U or a type derived from it.
    template <class U> vuz::Ref<U> findSingleOrNull() {
        flush();
        for (auto &element : active)
            if (auto found = std::dynamic_pointer_cast<U>(element)) return found;
        return nullptr;
    }
    // One pass over the active elements in their current order, each held while the body runs; what the body
    // adds or removes takes effect at the next read, so passes may nest.
    template <class F> void each(F &&body) {
        flush();
        for (int32_t i = 0; i < active.size; i++) {
            vuz::Ref<T> element = active.items[i];
            body(element);
        }
    }
    // The active array's one shared iterator, reset to the start.
    typename utility::Array<vuz::Ref<T>>::ArrayIterator &iterator() {
        flush();
        return active.iterator();
    }

    // Unordered, so each removal moves the last element into the hole.
    utility::Array<vuz::Ref<T>> active{false, 16};
    utility::Array<vuz::Ref<T>> added{false, 16};
    utility::Array<vuz::Ref<T>> removed{false, 16};

private:
    // Additions first, so an element added and removed between two reads ends up absent; removals by identity.
    void flush() {
        if (added.size > 0) {
            active.addAll(added);
            added.clear();
        }
        if (removed.size > 0) {
            active.removeAll(removed, false);
            removed.clear();
        }
    }
};

} // namespace zerel
