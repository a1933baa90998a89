#pragma once
// A filter over items, with a reusable filtering iterable and iterator over any other iterable.

#include <functional>
#include <utility>

#include "vuz/utils/Collections.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

template <class T> class Predicate {
public:
    virtual ~Predicate() = default;
    // True accepts the item.
    virtual bool evaluate(const T &item) = 0;

    class PredicateIterator;
    class PredicateIterable;
};

template <class T> class FunctionPredicate final : public Predicate<T> {
public:
    explicit FunctionPredicate(std::function<bool(const T &)> evaluate) : evaluate_(std::move(evaluate)) {}
    bool evaluate(const T &item) override { return evaluate_(item); }

private:
    std::function<bool(const T &)> evaluate_;
};

// Yields the source's accepted items. A null item marks "nothing held", so accepted null items are skipped.
// The source iterable and the predicate are not owned: callers keep them alive while iterating.
template <class T> class Predicate<T>::PredicateIterator : public Object, public Iterator<T> {
public:
    PredicateIterator(Iterable<T> &iterable, Predicate<T> &predicate) { set(iterable, predicate); }
    PredicateIterator(Ref<Iterator<T>> iterator, Predicate<T> &predicate) { set(std::move(iterator), predicate); }

    virtual void set(Iterable<T> &iterable, Predicate<T> &predicate) { set(iterable.iterator(), predicate); }

    virtual void set(Ref<Iterator<T>> iterator, Predicate<T> &predicate) {
        iterator_ = std::move(iterator);
        predicate_ = &predicate;
        end_ = peeked_ = false;
        next_ = nullValue<T>();
    }

    bool hasNext() override {
        if (end_) return false;
        if (!isNull(next_)) return true;
        peeked_ = true;
        while (iterator_->hasNext()) {
            T &item = iterator_->next();
            if (predicate_->evaluate(item)) {
                next_ = item;
                return true;
            }
        }
        end_ = true;
        return false;
    }

    // Past the end this yields a null item and raises nothing.
    T &next() override {
        if (isNull(next_) && !hasNext()) {
            returned_ = nullValue<T>();
            return returned_;
        }
        returned_ = std::move(next_);
        next_ = nullValue<T>();
        peeked_ = false;
        return returned_;
    }

    void remove() override {
        if (peeked_) throw VuzRuntimeException("Cannot remove between a call to hasNext() and next().");
        iterator_->remove();
    }

private:
    Ref<Iterator<T>> iterator_;
    Predicate<T> *predicate_ = nullptr;
    bool end_ = false;
    bool peeked_ = false;
    T next_ = nullValue<T>();
    T returned_ = nullValue<T>();
};

// Reuses one filtering iterator across requests, re-aimed at a fresh iterator of the source each time.
template <class T> class Predicate<T>::PredicateIterable : public Object, public Iterable<T> {
public:
    PredicateIterable(Iterable<T> &iterable, Predicate<T> &predicate) { set(iterable, predicate); }

    virtual void set(Iterable<T> &iterable, Predicate<T> &predicate) {
        iterable_ = &iterable;
        predicate_ = &predicate;
    }

    Ref<Iterator<T>> iterator() override {
        if (Collections::allocateIterators) return make<PredicateIterator>(iterable_->iterator(), *predicate_);
        if (!iterator_)
            iterator_ = make<PredicateIterator>(iterable_->iterator(), *predicate_);
        else
            iterator_->set(iterable_->iterator(), *predicate_);
        return iterator_;
    }

    IteratorRange<Iterator<T>> items() { return IteratorRange<Iterator<T>>(iterator()); }

private:
    Iterable<T> *iterable_ = nullptr;
    Predicate<T> *predicate_ = nullptr;
    Ref<PredicateIterator> iterator_;
};

} // namespace vuz
