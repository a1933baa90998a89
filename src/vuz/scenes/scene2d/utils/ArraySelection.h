#pragma once
// A selection over an ordered array of items (a list's), adding range choices with the shift key from an
// anchor item.

#include <utility>

#include "vuz/scenes/scene2d/utils/Selection.h"

namespace vuz {

template <class T> class ArraySelection : public Selection<T> {
public:
    // The array stays the owning widget's; the selection reads it on every choice.
    explicit ArraySelection(Ref<Array<T>> array) : array_(std::move(array)) {}

    void choose(const T &item) override {
        this->checkItem(item);
        if (this->isDisabled_) return;
        if (!rangeSelect_ || !this->multiple_) {
            Selection<T>::choose(item);
            return;
        }
        if (this->selected_->size > 0 && UIUtils::shift() && !isNull(rangeStart_)) {
            int32_t start = array_->indexOf(rangeStart_, false);
            int32_t end = array_->indexOf(item, false);
            // An item outside the array has no range to span; it is chosen alone rather than read out of bounds.
            if (start != -1 && end != -1) {
                chooseRange(start, end);
                return;
            }
        }
        Selection<T>::choose(item);
        rangeStart_ = item;
    }

    // A change in effect drops the range anchor.
    void changed() override { rangeStart_ = nullValue<T>(); }

    bool getRangeSelect() const { return rangeSelect_; }
    void setRangeSelect(bool rangeSelect) { rangeSelect_ = rangeSelect; }

    // Drops selected items the array no longer holds; the owning widget calls it after its items change.
    void validate() {
        if (array_->size == 0) {
            this->clear();
            return;
        }
        bool changed = false;
        Ref<Array<T>> order = this->selected_->orderedItems();
        for (int32_t i = order->size - 1; i >= 0; i--) {
            if (array_->indexOf(order->items[i], false) == -1) {
                this->selected_->removeIndex(i);
                changed = true;
            }
        }
        if (this->required_ && this->selected_->size == 0)
            this->set(array_->first());
        else if (changed)
            this->changed();
    }

private:
    void chooseRange(int32_t start, int32_t end) {
        T oldRangeStart = rangeStart_;
        this->snapshot();
        if (start > end) std::swap(start, end);
        try {
            if (!UIUtils::ctrl()) this->selected_->clear(8);
            for (int32_t i = start; i <= end; i++)
                this->selected_->add(array_->items[i]);
            if (this->fireChangeEvent())
                this->revert();
            else
                changed();
        } catch (...) {
            rangeStart_ = oldRangeStart;
            this->cleanup();
            throw;
        }
        rangeStart_ = oldRangeStart;
        this->cleanup();
    }

    Ref<Array<T>> array_;
    bool rangeSelect_ = true;
    T rangeStart_ = nullValue<T>();
};

} // namespace vuz
