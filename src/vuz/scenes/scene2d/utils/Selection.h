#pragma once
// The set of selected items behind the list, select box and tree widgets: applies a user's choice under the
// single, multiple, required and toggle rules, offers programmatic changes, and tells its actor of every change
// with a cancellable change event; a cancelled change is rolled back.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/Disableable.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/OrderedSet.h"
#include "vuz/utils/Pools.h"

namespace vuz {

template <class T> class Selection : public Object, public Disableable, public Iterable<T> {
public:
    // Construction: nothing selected, programmatic changes fire events, every other flag off.
    Selection() = default;

    virtual void setActor(Actor *actor) { actor_ = actor; }

    // The user's choice (a click), under the selection's rules and the ctrl key.
    virtual void choose(const T &item) {
        checkItem(item);
        if (isDisabled_) return;
        snapshot();
        try {
            if ((toggle_ || UIUtils::ctrl()) && selected_->contains(item)) {
                if (required_ && selected_->size == 1) return cleanup();
                selected_->remove(item);
                lastSelected_.reset();
            } else {
                bool modified = false;
                if (!multiple_ || (!toggle_ && !UIUtils::ctrl())) {
                    if (selected_->size == 1 && selected_->contains(item)) return cleanup();
                    modified = selected_->size > 0;
                    selected_->clear(8);
                }
                if (!selected_->add(item) && !modified) return cleanup();
                lastSelected_ = item;
            }
            if (fireChangeEvent())
                revert();
            else
                changed();
        } catch (...) {
            cleanup();
            throw;
        }
        cleanup();
    }

    // Queries
    virtual bool hasItems() const { return selected_->size > 0; }
    virtual bool notEmpty() const { return selected_->size > 0; }
    virtual bool isEmpty() const { return selected_->size == 0; }
    virtual int32_t size() const { return selected_->size; }
    virtual OrderedSet<T> &items() { return *selected_; }
    // The first item in selection order, or null.
    virtual T first() const { return selected_->size == 0 ? nullValue<T>() : selected_->orderedItems()->first(); }
    virtual bool contains(const T &item) const { return !isNull(item) && selected_->contains(item); }
    // The item most recently selected, else the first one, else null.
    virtual T getLastSelected() const { return lastSelected_ ? *lastSelected_ : first(); }
    Ref<Iterator<T>> iterator() override { return selected_->iterator(); }
    virtual Ref<Array<T>> toArray() { return make<Array<T>>(*selected_->orderedItems()); }
    virtual Array<T> &toArray(Array<T> &array) {
        array.addAll(*selected_->orderedItems());
        return array;
    }

    // Programmatic changes; they fire events only while programmaticChangeEvents is on.
    virtual void set(const T &item) {
        checkItem(item);
        if (selected_->size == 1 && selected_->orderedItems()->first() == item) return;
        snapshot();
        selected_->clear(8);
        selected_->add(item);
        settle([&] { lastSelected_ = item; });
        cleanup();
    }

    virtual void setAll(const Array<T> &items) {
        snapshot();
        lastSelected_.reset();
        selected_->clear(items.size);
        if (addEach(items)) settle([&] { lastSelected_ = items.peek(); });
        cleanup();
    }

    virtual void add(const T &item) {
        checkItem(item);
        if (!selected_->add(item)) return;
        if (programmaticChangeEvents_ && fireChangeEvent()) {
            selected_->remove(item);
        } else {
            lastSelected_ = item;
            changed();
        }
    }

    virtual void addAll(const Array<T> &items) {
        snapshot();
        if (addEach(items)) settle([&] { lastSelected_ = items.peek(); });
        cleanup();
    }

    virtual void remove(const T &item) {
        checkItem(item);
        if (!selected_->remove(item)) return;
        if (programmaticChangeEvents_ && fireChangeEvent()) {
            selected_->add(item);
        } else {
            lastSelected_.reset();
            changed();
        }
    }

    virtual void removeAll(const Array<T> &items) {
        bool removed = false;
        snapshot();
        for (int32_t i = 0; i < items.size; i++) {
            checkItem(items.items[i]);
            if (selected_->remove(items.items[i])) removed = true;
        }
        if (removed) settle([&] { lastSelected_.reset(); });
        cleanup();
    }

    virtual void clear() {
        if (selected_->size == 0) {
            lastSelected_.reset();
            return;
        }
        snapshot();
        selected_->clear(8);
        settle([&] { lastSelected_.reset(); });
        cleanup();
    }

    // Called after every change that stays in effect.
    virtual void changed() {}

    // Fires a pooled change event at the actor; true when a listener cancelled it.
    virtual bool fireChangeEvent() {
        if (actor_ == nullptr) return false;
        Ref<ChangeListener::ChangeEvent> event = Pools::obtain<ChangeListener::ChangeEvent>();
        try {
            bool cancelled = actor_->fire(*event);
            Pools::free(event);
            return cancelled;
        } catch (...) {
            Pools::free(event);
            throw;
        }
    }

    // Flags
    void setDisabled(bool isDisabled) override { isDisabled_ = isDisabled; }
    bool isDisabled() const override { return isDisabled_; }
    virtual bool getToggle() const { return toggle_; }
    // A choice toggles its item as if ctrl were held.
    virtual void setToggle(bool toggle) { toggle_ = toggle; }
    virtual bool getMultiple() const { return multiple_; }
    virtual void setMultiple(bool multiple) { multiple_ = multiple; }
    virtual bool getRequired() const { return required_; }
    // A user's choice never removes the last selected item.
    virtual void setRequired(bool required) { required_ = required; }
    virtual void setProgrammaticChangeEvents(bool programmaticChangeEvents) {
        programmaticChangeEvents_ = programmaticChangeEvents;
    }

    // Object
    std::string toString() const override { return selected_->toString(); }

protected:
    // The snapshot a change rolls back to.
    virtual void snapshot() {
        old_->clear(selected_->size);
        old_->addAll(*selected_);
    }
    virtual void revert() {
        selected_->clear(old_->size);
        selected_->addAll(*old_);
    }
    virtual void cleanup() { old_->clear(32); }

    // Announces a change already made to the set: rolled back when cancelled, else kept and the hook runs.
    template <class Kept> void settle(Kept kept) {
        if (programmaticChangeEvents_ && fireChangeEvent()) {
            revert();
        } else {
            kept();
            changed();
        }
    }
    // Items before a null one stay added when it raises the error.
    bool addEach(const Array<T> &items) {
        bool added = false;
        for (int32_t i = 0; i < items.size; i++) {
            checkItem(items.items[i]);
            if (selected_->add(items.items[i])) added = true;
        }
        return added;
    }

    static void checkItem(const T &item) {
        if (isNull(item)) throw ArgumentException("item cannot be null.");
    }

    Actor *actor_ = nullptr;
    Ref<OrderedSet<T>> selected_ = make<OrderedSet<T>>();
    Ref<OrderedSet<T>> old_ = make<OrderedSet<T>>();
    // Empty when no change selected an item since the last removal.
    std::optional<T> lastSelected_;
    bool isDisabled_ = false;
    bool toggle_ = false;
    bool multiple_ = false;
    bool required_ = false;
    bool programmaticChangeEvents_ = true;
};

} // namespace vuz
