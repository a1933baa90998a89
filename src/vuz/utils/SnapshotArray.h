#pragma once
// A copy-on-write Array: begin() hands out the current storage for a walk, and the first change made while
// that storage is handed out moves the live list to other storage, so the walk sees the items as they were.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "vuz/utils/Array.h"

namespace vuz {

template <class T> class SnapshotArray : public Array<T> {
public:
    using Array<T>::Array;
    explicit SnapshotArray(const Array<T> &other) : Array<T>(other) {}

    static Ref<SnapshotArray> with(std::initializer_list<T> array) {
        return make<SnapshotArray>(std::span<const T>(array.begin(), array.size()));
    }

    void set(int32_t index, T value) override {
        modified();
        Array<T>::set(index, std::move(value));
    }

    void insert(int32_t index, T value) override {
        modified();
        Array<T>::insert(index, std::move(value));
    }

    void insertRange(int32_t index, int32_t count) override {
        modified();
        Array<T>::insertRange(index, count);
    }

    void swap(int32_t first, int32_t second) override {
        modified();
        Array<T>::swap(first, second);
    }

    bool removeValue(const T &value, bool identity) override {
        modified();
        return Array<T>::removeValue(value, identity);
    }

    T removeIndex(int32_t index) override {
        modified();
        return Array<T>::removeIndex(index);
    }

    void removeRange(int32_t start, int32_t end) override {
        modified();
        Array<T>::removeRange(start, end);
    }

    bool removeAll(const Array<T> &array, bool identity) override {
        modified();
        return Array<T>::removeAll(array, identity);
    }

    T pop() override {
        modified();
        return Array<T>::pop();
    }

    void clear() override {
        modified();
        Array<T>::clear();
    }

    std::vector<T> &setSize(int32_t newSize) override {
        modified();
        return Array<T>::setSize(newSize);
    }

    void sort() override {
        modified();
        Array<T>::sort();
    }

    void sort(const Comparator<T> &comparator) override {
        modified();
        Array<T>::sort(comparator);
    }

    void reverse() override {
        modified();
        Array<T>::reverse();
    }

    void shuffle() override {
        modified();
        Array<T>::shuffle();
    }

    void truncate(int32_t newSize) override {
        modified();
        Array<T>::truncate(newSize);
    }

    // The storage to walk: slots 0 to the size read now, minus one. It stays as it is until the matching
    // end(), whatever changes the list meanwhile.
    std::span<const T> begin() {
        modified();
        snapshotLive = true;
        snapshotRetired = -1;
        snapshots++;
        return std::span<const T>(this->items);
    }

    // Ends one walk; the storage abandoned by the last walk to end is kept, cleared, for the next copy.
    void end() {
        snapshots = std::max(0, snapshots - 1);
        if (snapshotLive || snapshotRetired >= 0) {
            if (!snapshotLive && snapshots == 0) {
                std::vector<T> &abandoned = retired[snapshotRetired];
                std::fill(abandoned.begin(), abandoned.end(), nullValue<T>());
                recycled = std::move(abandoned);
            }
            snapshotLive = false;
            snapshotRetired = -1;
        }
        // Once no walk is open, nobody reads the storage the walks were handed.
        if (snapshots == 0) retired.clear();
    }

protected:
    bool storageInUse() const override { return snapshots > 0; }

    void keepStorage(std::vector<T> &&old) override {
        if (snapshotLive) {
            snapshotLive = false;
            snapshotRetired = static_cast<int32_t>(retired.size());
        }
        retired.push_back(std::move(old));
    }

private:
    // Moves the live list off the storage handed out by the latest begin() before it changes.
    void modified() {
        if (!snapshotLive) return;
        if (recycled && static_cast<int32_t>(recycled->size()) >= this->size) {
            std::copy_n(this->items.begin(), this->size, recycled->begin());
            std::swap(this->items, *recycled);
            std::vector<T> old = std::move(*recycled);
            recycled.reset();
            keepStorage(std::move(old));
        } else {
            this->resize(this->capacity());
        }
    }

    // The storage handed out by the latest begin(): still the live storage, or kept in retired.
    bool snapshotLive = false;
    int32_t snapshotRetired = -1;
    std::optional<std::vector<T>> recycled;
    int32_t snapshots = 0;
    // Storage replaced while walks were open, kept until the last of them ends.
    std::vector<std::vector<T>> retired;
};

} // namespace vuz
