#pragma once
// Internal to the ways to play: the listeners of their lobby buttons, each running one action. Tapped answers
// a tap gesture; Changed answers the button's change, which a disabled button never fires.

#include <functional>
#include <utility>

#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"

namespace zerel {

class Tapped : public vuz::ActorGestureListener {
public:
    explicit Tapped(std::function<void()> action) : action_(std::move(action)) {}
    void tap(vuz::InputEvent &, float, float, int, int) override { action_(); }

private:
    std::function<void()> action_;
};

class Changed : public vuz::ChangeListener {
public:
    explicit Changed(std::function<void()> action) : action_(std::move(action)) {}
    void changed(ChangeEvent &, vuz::Actor *) override { action_(); }

private:
    std::function<void()> action_;
};

} // namespace zerel
