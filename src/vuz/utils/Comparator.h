#pragma once
// An ordering of two items of which only the sign of compare() is read.

#include <functional>
#include <utility>

namespace vuz {

template <class T> class Comparator {
public:
    virtual ~Comparator() = default;
    virtual int compare(const T &a, const T &b) const = 0;
};

// A comparator over any callable, so callers may pass lambdas where a Comparator is expected.
template <class T> class FunctionComparator final : public Comparator<T> {
public:
    explicit FunctionComparator(std::function<int(const T &, const T &)> compare) : compare_(std::move(compare)) {}
    int compare(const T &a, const T &b) const override { return compare_(a, b); }

private:
    std::function<int(const T &, const T &)> compare_;
};

} // namespace vuz
