#pragma once
// A layout group that lays all its children over one another at its own full size (later children on top).
// It measures as its largest child, bounded by its smallest bounded child.

#include <initializer_list>

#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {

class Stack : public WidgetGroup {
public:
    // Construction: transform off, 150 x 150, touchable for its children only.
    Stack();
    // The same, then adds each actor in order.
    explicit Stack(std::initializer_list<Ref<Actor>> actors);

    // Adds the actor on top.
    virtual void add(const Ref<Actor> &actor) { addActor(actor); }

    void invalidate() override;
    void layout() override;
    float getMinWidth() override;
    float getMinHeight() override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    float getMaxWidth() override;
    float getMaxHeight() override;

private:
    void computeSize();

    float prefWidth_ = 0, prefHeight_ = 0;
    float minWidth_ = 0, minHeight_ = 0;
    float maxWidth_ = 0, maxHeight_ = 0;
    bool sizeInvalid_ = true;
};

} // namespace vuz
