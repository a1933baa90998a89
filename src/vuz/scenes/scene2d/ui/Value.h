#pragma once
// A size or spacing computed when a layout needs it, from an actor given as context: a fixed number, one of
// the context's own layout sizes, or a share of some actor's size. Values are immutable and shared.
//
//     table->add(icon).width(ui::Value::percentWidth(0.25f, table)).height(ui::Value::prefHeight);

#include <memory>

#include "vuz/utils/Object.h"

namespace vuz {
class Actor;
}

// Qualified by its folder: the type-description facade already has a vuz::Value.
namespace vuz::ui {

class Value : public Object {
public:
    class Fixed;

    // Shared values: zero, and the context's layout sizes (its width or height when it takes no part in
    // layout, 0 for a null context).
    static const Ref<Value> zero;
    static const Ref<Value> minWidth;
    static const Ref<Value> minHeight;
    static const Ref<Value> prefWidth;
    static const Ref<Value> prefHeight;
    static const Ref<Value> maxWidth;
    static const Ref<Value> maxHeight;

    float get() { return get(nullptr); }
    virtual float get(Actor *context) = 0;

    // The context's width or height times percent; the context must not be null.
    static Ref<Value> percentWidth(float percent);
    static Ref<Value> percentHeight(float percent);
    // That actor's width or height times percent, whatever the context; an argument error for a null actor.
    // The value does not keep the actor alive; once it is gone the value is 0.
    static Ref<Value> percentWidth(float percent, const Ref<Actor> &actor);
    static Ref<Value> percentHeight(float percent, const Ref<Actor> &actor);
};

// A value that is the same number for every context.
class Value::Fixed : public Value {
public:
    explicit Fixed(float value) : value_(value) {}

    using Value::get;
    float get(Actor *) override { return value_; }
    std::string toString() const override;

    // Value::zero for 0 of either sign, one shared instance per whole number from -10 to 100, else a new one.
    static Ref<Value> valueOf(float value);

private:
    const float value_;
};

} // namespace vuz::ui
