/*
 * Turns scene listeners into holders of one function, so a caller can pass a lambda instead of
 * writing a subclass. Event details are dropped, except that ChangeCall passes on the actor. The
 * function is called without a test, so it must not be empty, and whatever it captures by pointer
 * must outlive the listener's last call.
 */
#pragma once
// Internal to the HUD and the menus: the stock scene listeners calling one function.

#include <functional>

#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/ClickListener.h"

namespace zerel {

class TapCall : public vuz::ActorGestureListener {
public:
    explicit TapCall(std::function<void()> onTap) : onTap_(std::move(onTap)) {}
    void tap(vuz::InputEvent &, float, float, int, int) override { onTap_(); }

private:
    std::function<void()> onTap_;
};

class ClickCall : public vuz::ClickListener {
public:
    explicit ClickCall(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
    void clicked(vuz::InputEvent &, float, float) override { onClick_(); }

private:
    std::function<void()> onClick_;
};

class ChangeCall : public vuz::ChangeListener {
public:
    explicit ChangeCall(std::function<void(vuz::Actor *)> onChange) : onChange_(std::move(onChange)) {}
    void changed(ChangeEvent &, vuz::Actor *actor) override { onChange_(actor); }

private:
    std::function<void(vuz::Actor *)> onChange_;
};

} // namespace zerel
