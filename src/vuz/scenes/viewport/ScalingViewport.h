#pragma once
// A viewport with a fixed world size, fitted into the window by a scaling rule and centred there, leaving
// gutters where the rule does not fill the window.

#include "vuz/scenes/viewport/Viewport.h"

namespace vuz {

class Scaling;

class ScalingViewport : public Viewport {
public:
    // With a new orthographic camera.
    ScalingViewport(const Scaling &scaling, float worldWidth, float worldHeight);
    ScalingViewport(const Scaling &scaling, float worldWidth, float worldHeight, Ref<Camera> camera);

    using Viewport::update;
    void update(int screenWidth, int screenHeight, bool centerCamera) override;
    const Scaling &getScaling() const { return *scaling_; }
    void setScaling(const Scaling &scaling) { scaling_ = &scaling; }

private:
    const Scaling *scaling_;
};

} // namespace vuz
