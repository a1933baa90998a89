#pragma once
// Nested clipping in window pixels: each push intersects a rectangle with the clip in force and applies it as
// the GL scissor box; each pop restores the outer clip, and the last pop turns the scissor test off.
//
//     if (ScissorStack::pushScissors(area)) { draw(); batch.flush(); ScissorStack::popScissors(); }

#include "vuz/math/Rectangle.h"

namespace vuz {

class Camera;
class Matrix4;

class ScissorStack {
public:
    ScissorStack() = delete;

    // Snaps the rectangle to whole pixels and intersects it with the innermost clip, both in place, and
    // pushes it when at least a pixel is left. False means nothing was pushed (draw nothing, do not pop).
    static bool pushScissors(Rectangle &scissor);
    // Removes and returns the innermost clip; a state error "Array is empty." on an empty stack.
    static Rectangle popScissors();
    // The innermost clip, or null when the stack is empty; valid until the next push or pop.
    static const Rectangle *peekScissors();
    // The window-pixel rectangle that area, given in the coordinates of the batch's transform, covers in the
    // viewport of the camera.
    static void calculateScissors(Camera &camera, float viewportX, float viewportY, float viewportWidth,
                                  float viewportHeight, const Matrix4 &batchTransform, const Rectangle &area,
                                  Rectangle &scissor);
    // The same over the whole window.
    static void calculateScissors(Camera &camera, const Matrix4 &batchTransform, const Rectangle &area,
                                  Rectangle &scissor);
    // The clip in force: the innermost clip, or the whole window. One shared rectangle.
    static const Rectangle &getViewport();
};

} // namespace vuz
