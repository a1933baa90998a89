/*
 * Keeps a stack of clip rectangles and mirrors its top in the GL scissor state. A push rounds the
 * rectangle, narrows it to the current top, stores it and sets the box; a pop takes the top off
 * and sets the box of the one below. The stack is one static shared by all callers, so a pop
 * belongs only after a push that returned true. GL reads the box when geometry is drawn, so
 * batched geometry has to be flushed before a push or a pop.
 */
#include "vuz/scenes/scene2d/utils/ScissorStack.h"

#include <algorithm>
#include <cmath>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/HdpiUtils.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// The pushed clips, outermost first, kept as copies so a caller's rectangle may change after its push.
Array<Rectangle> &scissors() {
    static Array<Rectangle> stack(true, 8);
    return stack;
}

// Exactly floor(value + 1/2): the sum is formed in double, where it cannot round up past the next integer.
float roundHalfUp(float value) {
    // In float, 0.49999997 + 0.5 would round up to 1; in double the sum stays below 1 and floor
    // gives 0. Halves go up for negative values too: -2.5 becomes -2.
    return static_cast<float>(std::floor(static_cast<double>(value) + 0.5));
}

// Whole pixels, halves up, with a positive size covering the same pixels.
void fix(Rectangle &rect) {
    rect.x = roundHalfUp(rect.x);
    rect.y = roundHalfUp(rect.y);
    rect.width = roundHalfUp(rect.width);
    rect.height = roundHalfUp(rect.height);
    // With a negative width, x is the right edge: x 30 and width -10 become x 20 and width 10.
    if (rect.width < 0) {
        rect.width = -rect.width;
        rect.x -= rect.width;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
}

void applyScissor(const Rectangle &rect) {
    HdpiUtils::glScissor(toInt(rect.x), toInt(rect.y), toInt(rect.width), toInt(rect.height));
}

} // namespace

bool ScissorStack::pushScissors(Rectangle &scissor) {
    fix(scissor);
    Array<Rectangle> &stack = scissors();
    if (stack.size == 0) {
        // Checked before the test is enabled, so a refused push leaves the GL state as it was.
        if (scissor.width < 1 || scissor.height < 1) return false;
        Vuz::gl->glEnable(GL20::GL_SCISSOR_TEST);
    } else {
        // This refers into the stack's own storage, so it is read only before the add below, which
        // may move the items.
        const Rectangle &parent = stack.items[stack.size - 1];
        float minX = std::max(parent.x, scissor.x);
        float maxX = std::min(parent.x + parent.width, scissor.x + scissor.width);
        // A parent from 10 to 60 and a clip from 40 to 100 share 40 to 60, a width of 20. Clips
        // that lie apart give a negative difference and are refused as well.
        if (maxX - minX < 1) return false;
        float minY = std::max(parent.y, scissor.y);
        float maxY = std::min(parent.y + parent.height, scissor.y + scissor.height);
        if (maxY - minY < 1) return false;
        scissor.x = minX;
        scissor.y = minY;
        scissor.width = maxX - minX;
        scissor.height = std::max(1.0f, maxY - minY);
    }
    stack.add(scissor);
    applyScissor(scissor);
    return true;
}

Rectangle ScissorStack::popScissors() {
    Array<Rectangle> &stack = scissors();
    Rectangle old = stack.pop();
    if (stack.size == 0)
        Vuz::gl->glDisable(GL20::GL_SCISSOR_TEST);
    else
        applyScissor(stack.peek());
    return old;
}

const Rectangle *ScissorStack::peekScissors() {
    Array<Rectangle> &stack = scissors();
    return stack.size == 0 ? nullptr : &stack.items[stack.size - 1];
}

void ScissorStack::calculateScissors(Camera &camera, float viewportX, float viewportY, float viewportWidth,
                                     float viewportHeight, const Matrix4 &batchTransform, const Rectangle &area,
                                     Rectangle &scissor) {
    static Vector3 tmp;
    tmp.set(area.x, area.y, 0);
    tmp.mul(batchTransform);
    camera.project(tmp, viewportX, viewportY, viewportWidth, viewportHeight);
    scissor.x = tmp.x;
    scissor.y = tmp.y;

    // The first corner has to be stored by now, because tmp is reused. Since area is read again
    // after scissor was written, the two must be different rectangles.
    tmp.set(area.x + area.width, area.y + area.height, 0);
    tmp.mul(batchTransform);
    camera.project(tmp, viewportX, viewportY, viewportWidth, viewportHeight);
    // The size is the difference of the two corners, so it is negative when the projection flips
    // an axis; pushScissors makes it positive.
    scissor.width = tmp.x - scissor.x;
    scissor.height = tmp.y - scissor.y;
}

void ScissorStack::calculateScissors(Camera &camera, const Matrix4 &batchTransform, const Rectangle &area,
                                     Rectangle &scissor) {
    calculateScissors(camera, 0, 0, static_cast<float>(Vuz::graphics->getWidth()),
                      static_cast<float>(Vuz::graphics->getHeight()), batchTransform, area, scissor);
}

const Rectangle &ScissorStack::getViewport() {
    // Holds a copy, so the result stays readable after a pop, but the next call overwrites it.
    static Rectangle viewport;
    Array<Rectangle> &stack = scissors();
    if (stack.size == 0)
        viewport.set(0, 0, static_cast<float>(Vuz::graphics->getWidth()),
                     static_cast<float>(Vuz::graphics->getHeight()));
    else
        viewport.set(stack.peek());
    return viewport;
}

} // namespace vuz
