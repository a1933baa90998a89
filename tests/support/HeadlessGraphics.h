#pragma once
// The test graphics service with the frame timing of the platform (delta time from TimeUtils' clock, 0 on the
// first frame after a resume) and a count of frame requests, which may come from any thread.

#include <atomic>
#include <cstdint>

#include "support/TestGraphics.h"

namespace vuz::test {

class HeadlessGraphics : public TestGraphics {
public:
    HeadlessGraphics(int width, int height);

    float getDeltaTime() override { return deltaTime_; }
    int64_t getFrameId() override { return frameId_; }
    void requestRendering() override { renderingRequests_++; }

    // The logical and back-buffer sizes together.
    void setSize(int width, int height);
    // Starts a rendered frame: takes the time and advances the frame id.
    void frameStarted();
    // The next frame's delta time is 0.
    void resumed() { resumed_ = true; }
    int renderingRequests() const { return renderingRequests_; }

private:
    float deltaTime_ = 0;
    int64_t lastFrameTime_;
    int64_t frameId_ = -1;
    bool resumed_ = false;
    bool continuous_ = true;
    std::atomic<int> renderingRequests_{0};
};

} // namespace vuz::test
