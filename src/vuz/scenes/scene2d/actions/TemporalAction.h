#pragma once
// An action that runs over a duration: begin on its first act, update with the eased progress every act, end
// on the act that reaches the duration.

#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class TemporalAction : public Action {
public:
    TemporalAction() = default;
    explicit TemporalAction(float duration) : duration_(duration) {}
    TemporalAction(float duration, Ref<Interpolation> interpolation)
        : duration_(duration), interpolation_(std::move(interpolation)) {}

    bool act(float delta) override;
    void restart() override;
    // Also clears reverse and the interpolation; the duration stays.
    void reset() override;
    // The next act completes the action.
    void finish() { time_ = duration_; }

    float getTime() const { return time_; }
    void setTime(float time) { time_ = time; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    const Ref<Interpolation> &getInterpolation() const { return interpolation_; }
    // Null is linear.
    void setInterpolation(Ref<Interpolation> interpolation) { interpolation_ = std::move(interpolation); }
    bool isReverse() const { return reverse_; }
    // Progress runs from 1 to 0.
    void setReverse(bool reverse) { reverse_ = reverse; }
    bool isComplete() const { return complete_; }

protected:
    virtual void begin() {}
    virtual void end() {}
    // percent is the eased progress, 0..1 (1 - progress when reversed).
    virtual void update(float percent) = 0;

private:
    float duration_ = 0;
    float time_ = 0;
    Ref<Interpolation> interpolation_;
    bool reverse_ = false;
    bool began_ = false;
    bool complete_ = false;
};

} // namespace vuz
