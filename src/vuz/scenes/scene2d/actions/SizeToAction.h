#pragma once
// Sizes the target from its size at the first act to an end size.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class SizeToAction : public TemporalAction {
public:
    SizeToAction() = default;

    void setSize(float width, float height) {
        endWidth_ = width;
        endHeight_ = height;
    }
    float getWidth() const { return endWidth_; }
    void setWidth(float width) { endWidth_ = width; }
    float getHeight() const { return endHeight_; }
    void setHeight(float height) { endHeight_ = height; }

protected:
    void begin() override;
    void update(float percent) override;

private:
    float startWidth_ = 0, startHeight_ = 0;
    float endWidth_ = 0, endHeight_ = 0;
};

} // namespace vuz
