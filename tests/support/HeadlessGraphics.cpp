/*
 * Keeps the surface size and turns the distance between clock readings into delta seconds.
 */
#include "support/HeadlessGraphics.h"

#include "vuz/Vuz.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz::test {

HeadlessGraphics::HeadlessGraphics(int width, int height)
    : TestGraphics(width, height), width_(width), height_(height), lastFrameTime_(TimeUtils::nanoTime()) {}

bool HeadlessGraphics::isGL30Available() {
    return Vuz::gl30 != nullptr;
}

void HeadlessGraphics::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void HeadlessGraphics::frameStarted() {
    int64_t time = TimeUtils::nanoTime();
    // A step of 16,000,000 ns gives 0.016; after resumed() one frame reports 0, and the paused
    // time is never added later.
    deltaTime_ = resumed_ ? 0 : static_cast<float>(time - lastFrameTime_) / 1e9f;
    resumed_ = false;
    lastFrameTime_ = time;
    frameId_++;
}

} // namespace vuz::test
