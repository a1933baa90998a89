#pragma once
// Picks one of several values at random, each with its own weight: the weights are turned into running
// sums once, and a probability then selects the first value whose running sum exceeds it.

#include <cstdint>
#include <utility>

#include "vuz/math/MathUtils.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class CumulativeDistribution : public Object {
public:
    // One entry: its value, its weight (interval) and the running sum up to and including it (frequency).
    class CumulativeValue : public Object {
    public:
        T value;
        float frequency;
        float interval;

        CumulativeValue(T value, float frequency, float interval)
            : value(std::move(value)), frequency(frequency), interval(interval) {}
    };

    CumulativeDistribution() : values(make<Array<Ref<CumulativeValue>>>(false, 10)) {}

    virtual void add(T value, float interval) { values->add(make<CumulativeValue>(std::move(value), 0.0f, interval)); }
    virtual void add(T value) { add(std::move(value), 0.0f); }

    // Running sums of the raw weights.
    virtual void generate() {
        float sum = 0;
        for (int32_t i = 0; i < values->size; i++) {
            CumulativeValue &entry = *values->items[i];
            sum = entry.interval + sum;
            entry.frequency = sum;
        }
    }

    // Running sums of the weights divided by their total (NaN when the total is 0).
    virtual void generateNormalized() {
        float sum = 0;
        for (int32_t i = 0; i < values->size; i++)
            sum += values->items[i]->interval;
        float intervalSum = 0;
        for (int32_t i = 0; i < values->size; i++) {
            CumulativeValue &entry = *values->items[i];
            intervalSum = entry.interval / sum + intervalSum;
            entry.frequency = intervalSum;
        }
    }

    // Gives every entry the same weight.
    virtual void generateUniform() {
        const float freq = 1.0f / static_cast<float>(values->size);
        for (int32_t i = 0; i < values->size; i++) {
            CumulativeValue &entry = *values->items[i];
            entry.interval = freq;
            entry.frequency = static_cast<float>(i + 1) * freq;
        }
    }

    // The first value whose running sum exceeds probability (or equals it). Normalised sums may end just
    // below 1 through rounding, so a probability up to 1 beyond the last sum selects the last value; a larger
    // one, or an empty distribution, raises an index error.
    virtual T value(float probability) const {
        const auto &items = values->items;
        int32_t lo = 0, hi = values->size - 1;
        while (lo <= hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const float frequency = items[mid]->frequency;
            if (probability < frequency)
                hi = mid - 1;
            else if (probability > frequency)
                lo = mid + 1;
            else
                return items[mid]->value;
        }
        if (lo == values->size && lo > 0 && probability <= 1) return items[lo - 1]->value;
        return values->get(lo)->value;
    }

    // One draw of the shared generator.
    virtual T value() const { return value(MathUtils::random()); }

    virtual int32_t size() const { return values->size; }
    virtual float getInterval(int32_t index) const { return values->get(index)->interval; }
    virtual T getValue(int32_t index) const { return values->get(index)->value; }

    // Sets the weight of the first entry holding this very value (identity for references); the running
    // sums are not recomputed.
    virtual void setInterval(const T &value, float interval) {
        for (int32_t i = 0; i < values->size; i++) {
            if (values->items[i]->value == value) {
                values->items[i]->interval = interval;
                return;
            }
        }
    }
    virtual void setInterval(int32_t index, float interval) { values->get(index)->interval = interval; }

    virtual void clear() { values->clear(); }

private:
    Ref<Array<Ref<CumulativeValue>>> values;
};

} // namespace vuz
