#pragma once
// A graphics service without a surface, for tests: a settable size, the frame timing of the platform (delta
// time from TimeUtils' clock, 0 on the first frame after a resume) and a count of frame requests.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "support/TestGraphics.h"

namespace vuz::test {

// The parts of the service it does not model answer as the plain test stand-in does.
class HeadlessGraphics : public TestGraphics {
public:
    HeadlessGraphics(int width, int height);

    int getWidth() override { return width_; }
    int getHeight() override { return height_; }
    float getDeltaTime() override { return deltaTime_; }
    void requestRendering() override { renderingRequests_++; }
    int getBackBufferWidth() override { return width_; }
    int getBackBufferHeight() override { return height_; }
    // Whatever GL ES 3.0 interface sits in Vuz::gl30.
    bool isGL30Available() override;
    bool supportsExtension(const std::string &extension) override { return extensions.count(extension) > 0; }

    // The extensions the device claims; none at first.
    std::set<std::string> extensions;

    void setSize(int width, int height);
    // Starts a rendered frame: takes the time and advances the frame id.
    void frameStarted();
    // The next frame's delta time is 0.
    void resumed() { resumed_ = true; }
    int64_t getFrameId() override { return frameId_; }
    int renderingRequests() const { return renderingRequests_; }

private:
    int width_;
    int height_;
    float deltaTime_ = 0;
    int64_t lastFrameTime_;
    int64_t frameId_ = -1;
    bool resumed_ = false;
    std::atomic<int> renderingRequests_{0};
};

} // namespace vuz::test
