#pragma once
// Moves the target so that a point given by alignment bits (bottom-left by default) goes from where it is at
// the first act to an end position.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class MoveToAction : public TemporalAction {
public:
    MoveToAction() = default;

    void setStartPosition(float x, float y) {
        startX_ = x;
        startY_ = y;
    }
    void setPosition(float x, float y) {
        endX_ = x;
        endY_ = y;
    }
    void setPosition(float x, float y, int alignment) {
        setPosition(x, y);
        alignment_ = alignment;
    }
    float getX() const { return endX_; }
    void setX(float x) { endX_ = x; }
    float getY() const { return endY_; }
    void setY(float y) { endY_ = y; }
    float getStartX() const { return startX_; }
    float getStartY() const { return startY_; }
    int getAlignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    void reset() override;

protected:
    void begin() override;
    void update(float percent) override;

private:
    float startX_ = 0, startY_ = 0;
    float endX_ = 0, endY_ = 0;
    int alignment_ = 12;
};

} // namespace vuz
