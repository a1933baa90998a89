#pragma once
// Turns the target from its rotation at the first act to an end rotation, optionally the shorter way round.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class RotateToAction : public TemporalAction {
public:
    RotateToAction() = default;
    explicit RotateToAction(bool useShortestDirection) : useShortestDirection_(useShortestDirection) {}

    float getRotation() const { return end_; }
    void setRotation(float rotation) { end_ = rotation; }
    bool isUseShortestDirection() const { return useShortestDirection_; }
    void setUseShortestDirection(bool useShortestDirection) { useShortestDirection_ = useShortestDirection; }

protected:
    void begin() override;
    void update(float percent) override;

private:
    float start_ = 0, end_ = 0;
    bool useShortestDirection_ = false;
};

} // namespace vuz
