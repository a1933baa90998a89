#pragma once
// The iteration protocol every container hands out (hasNext, next, remove), and the adapter that lets a
// C++ range-for walk through that same protocol.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class Iterator {
public:
    using Item = T;
    virtual ~Iterator() = default;
    virtual bool hasNext() = 0;
    virtual T &next() = 0;
    virtual void remove() { throw UnsupportedException("remove"); }
};

template <class T> class Iterable {
public:
    using Item = T;
    virtual ~Iterable() = default;
    virtual Ref<Iterator<T>> iterator() = 0;
};

// Walks an iterator with range-for: for (auto &item : IteratorRange(container.iterator())).
// Each step is hasNext() then next(), exactly as an explicit loop would call them.
template <class It> class IteratorRange {
public:
    using Item = typename It::Item;

    class Cursor {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = Item *;
        using reference = Item &;

        Cursor() = default;
        explicit Cursor(It *it) : it_(it) { step(); }
        // Keeps the iterator alive for the walk, for containers that may hand out a fresh one per request.
        explicit Cursor(Ref<It> owned) : owned_(std::move(owned)), it_(owned_.get()) { step(); }
        Item &operator*() const { return *current_; }
        Item *operator->() const { return current_; }
        Cursor &operator++() {
            step();
            return *this;
        }
        void operator++(int) { step(); }
        bool operator==(std::default_sentinel_t) const { return current_ == nullptr; }

    private:
        void step() { current_ = it_->hasNext() ? &it_->next() : nullptr; }
        Ref<It> owned_;
        It *it_ = nullptr;
        Item *current_ = nullptr;
    };

    explicit IteratorRange(Ref<It> it) : it_(std::move(it)) {}
    Cursor begin() { return Cursor(it_.get()); }
    std::default_sentinel_t end() { return {}; }

private:
    Ref<It> it_;
};

template <class It> IteratorRange(Ref<It>) -> IteratorRange<It>;

// The range-for cursor of the containers, which walk their positions directly rather than through
// iterator(), so that walks nest and allocate nothing. Each step asks the container for the item after the
// current position, reading its size afresh (adding during a walk is safe): the container provides
// Item *readNext(int32_t &position, Scratch &scratch) const, which advances position and returns the item
// (a copy in scratch, or the container's own), or null at the end.
template <class Source, class Item, class Scratch = Item> class RangeCursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::remove_const_t<Item>;
    using difference_type = std::ptrdiff_t;
    using pointer = Item *;
    using reference = Item &;

    RangeCursor(const Source *source, int32_t start) : source_(source), position_(start) { step(); }
    RangeCursor(const RangeCursor &) = delete;
    RangeCursor &operator=(const RangeCursor &) = delete;
    Item &operator*() const { return *current_; }
    Item *operator->() const { return current_; }
    RangeCursor &operator++() {
        step();
        return *this;
    }
    void operator++(int) { step(); }
    bool operator==(std::default_sentinel_t) const { return current_ == nullptr; }

private:
    void step() { current_ = source_->readNext(position_, scratch_); }

    const Source *source_;
    int32_t position_;
    Item *current_ = nullptr;
    Scratch scratch_{};
};

// A map entry as range-for hands it out: the key and the value where the map keeps them, valid until the
// loop body changes the map (copy them first when it does).
template <class K, class V> struct EntryRef {
    const K &key;
    const V &value;
};

// The scratch of a range-for walk that hands out the container's own items.
struct NoScratch {};

} // namespace vuz
