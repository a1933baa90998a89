#pragma once
// An actor that accepts the part of itself that is visible, so it can skip drawing children outside it.

namespace vuz {

class Rectangle;

class Cullable {
public:
    virtual ~Cullable() = default;
    // The visible area in the actor's coordinates, or null to draw everything. The area is referenced, not
    // copied: the caller keeps it alive while it is set.
    virtual void setCullingArea(const Rectangle *cullingArea) = 0;
};

} // namespace vuz
