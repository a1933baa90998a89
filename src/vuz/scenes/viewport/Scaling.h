#pragma once
// The nine rules for fitting a source size into a target size, shared by viewports and images. Each rule
// writes its result into one shared vector, valid until the next apply of any rule: callers copy it at once.

#include "vuz/math/Vector2.h"

namespace vuz {

class Scaling {
public:
    virtual ~Scaling() = default;
    virtual Vector2 &apply(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight) const = 0;

    // Largest size with the source's aspect ratio inside the target.
    static const Scaling &fit;
    // As fit, but never enlarged.
    static const Scaling &contain;
    // Smallest size with the source's aspect ratio covering the target.
    static const Scaling &fill;
    // Scaled to the target's width, keeping the aspect ratio.
    static const Scaling &fillX;
    // Scaled to the target's height, keeping the aspect ratio.
    static const Scaling &fillY;
    // The target size.
    static const Scaling &stretch;
    // The target's width, the source's height.
    static const Scaling &stretchX;
    // The source's width, the target's height.
    static const Scaling &stretchY;
    // The source size.
    static const Scaling &none;

protected:
    static Vector2 &temp();
};

} // namespace vuz
