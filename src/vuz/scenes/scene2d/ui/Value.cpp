/*
 * Computes sizes on demand, either from the actor passed as context or from one actor bound when
 * the value is made. Member function pointers given as template arguments pick the getter, so one
 * class body serves both widths and heights. The shared instances are built during static
 * initialization, and the factory for fixed numbers hands out reused instances for small whole
 * numbers.
 */
#include "vuz/scenes/scene2d/ui/Value.h"

#include <array>
#include <cmath>

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/Layout.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz::ui {

namespace {

// One of the context's layout sizes, or its current width or height when it takes no part in layout.
template <float (Layout::*size)(), float (Actor::*plain)() const> class LayoutSize : public Value {
public:
    using Value::get;
    float get(Actor *context) override {
        if (!context) return 0;
        // The cast is decided at run time, so an actor that does not implement Layout falls
        // through to its plain width or height.
        if (auto *layout = dynamic_cast<Layout *>(context)) return (layout->*size)();
        return (context->*plain)();
    }
};

// The percent is a fraction, not a number out of 100: 0.25 with a context 200 wide gives 50.
template <float (Actor::*size)() const> class ContextPercent : public Value {
public:
    explicit ContextPercent(float percent) : percent_(percent) {}
    using Value::get;
    float get(Actor *context) override {
        if (!context) throw NullReferenceException("context cannot be null.");
        return (context->*size)() * percent_;
    }

private:
    const float percent_;
};

// The actor is not kept alive: a table whose cell measures the table itself would otherwise own itself.
template <float (Actor::*size)() const> class ActorPercent : public Value {
public:
    ActorPercent(float percent, const Ref<Actor> &actor) : percent_(percent), actor_(actor) {}
    using Value::get;
    float get(Actor *) override {
        // The lock holds the actor for the length of the read; an expired link yields null and so
        // 0.
        Ref<Actor> actor = actor_.lock();
        return actor ? ((*actor).*size)() * percent_ : 0;
    }

private:
    const float percent_;
    const std::weak_ptr<Actor> actor_;
};

} // namespace

// Built directly, because valueOf(0) returns this very pointer, which is still null until this
// line has run.
const Ref<Value> Value::zero = make<Value::Fixed>(0.0f);
const Ref<Value> Value::minWidth = make<LayoutSize<&Layout::getMinWidth, &Actor::getWidth>>();
const Ref<Value> Value::minHeight = make<LayoutSize<&Layout::getMinHeight, &Actor::getHeight>>();
const Ref<Value> Value::prefWidth = make<LayoutSize<&Layout::getPrefWidth, &Actor::getWidth>>();
const Ref<Value> Value::prefHeight = make<LayoutSize<&Layout::getPrefHeight, &Actor::getHeight>>();
const Ref<Value> Value::maxWidth = make<LayoutSize<&Layout::getMaxWidth, &Actor::getWidth>>();
const Ref<Value> Value::maxHeight = make<LayoutSize<&Layout::getMaxHeight, &Actor::getHeight>>();

Ref<Value> Value::percentWidth(float percent) {
    return make<ContextPercent<&Actor::getWidth>>(percent);
}

Ref<Value> Value::percentHeight(float percent) {
    return make<ContextPercent<&Actor::getHeight>>(percent);
}

Ref<Value> Value::percentWidth(float percent, const Ref<Actor> &actor) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    return make<ActorPercent<&Actor::getWidth>>(percent, actor);
}

Ref<Value> Value::percentHeight(float percent, const Ref<Actor> &actor) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    return make<ActorPercent<&Actor::getHeight>>(percent, actor);
}

std::string Value::Fixed::toString() const {
    return toText(value_);
}

Ref<Value> Value::Fixed::valueOf(float value) {
    if (value == 0) return zero;
    // The floor test sends fractions such as 2.5 to a new instance, and NaN fails the range
    // comparisons and ends there too.
    if (value >= -10 && value <= 100 && value == std::floor(value)) {
        // Filled lazily; the widgets run on the main thread only.
        static std::array<Ref<Value>, 111> cache;
        // Shifts the range to start at index 0: -10 uses slot 0 and 100 uses slot 110, the last of
        // the 111. Slot 10 stays empty since zero has already returned.
        Ref<Value> &cached = cache[static_cast<size_t>(static_cast<int>(value) + 10)];
        if (!cached) cached = make<Fixed>(value);
        return cached;
    }
    return make<Fixed>(value);
}

} // namespace vuz::ui
