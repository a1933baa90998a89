#include "support/HeadlessGraphics.h"

#include "vuz/utils/TimeUtils.h"

namespace vuz::test {

HeadlessGraphics::HeadlessGraphics(int width, int height)
    : TestGraphics(width, height), lastFrameTime_(TimeUtils::nanoTime()) {}

void HeadlessGraphics::setSize(int width, int height) {
    this->width = backBufferWidth = width;
    this->height = backBufferHeight = height;
}

void HeadlessGraphics::frameStarted() {
    int64_t time = TimeUtils::nanoTime();
    deltaTime_ = resumed_ ? 0 : static_cast<float>(time - lastFrameTime_) / 1e9f;
    resumed_ = false;
    lastFrameTime_ = time;
    frameId_++;
}

} // namespace vuz::test
