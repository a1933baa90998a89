#include "backends/ios/IOSGraphics.h"

#include <gtest/gtest.h>

#include "platform/OpenGLES/EAGLContext.h"
#include "platform/UIKit/UIWindow.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

TEST(WindowSmokeTest, ARealWindowIsClearedAndReadBack) {
    if (!test::VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the windowed smoke test needs it";
    ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";

    uint32_t read = 0;
    {
        auto listener = make<test::RecordingListener>();
        listener->onRender = [&] {
            GL20 &gl = *Vuz::gl;
            gl.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            gl.glClear(GL20::GL_COLOR_BUFFER_BIT);
            auto pixel = BufferUtils::newByteBuffer(4);
            gl.glReadPixels(100, 200, 1, 1, GL20::GL_RGBA, GL20::GL_UNSIGNED_BYTE, pixel.get());
            read = (uint32_t(uint8_t(pixel->get(0))) << 24) | (uint32_t(uint8_t(pixel->get(1))) << 16) |
                   (uint32_t(uint8_t(pixel->get(2))) << 8) | uint8_t(pixel->get(3));
        };
        test::IOSHarness harness(listener, make<IOSApplicationConfiguration>(), platform::SimulatedDevice(), "x11");
        harness.launch();
        ASSERT_TRUE(platform::EAGLContext::windowed()) << "SDL did not open the X11 video driver";
        ASSERT_NE(harness.system().keyWindow()->nativeWindow(), nullptr);
        harness.frame();
        harness.frame();
        EXPECT_EQ(listener->calls.front(), "create");
        EXPECT_EQ(listener->calls[1], "resize 390x844");
    }
    EXPECT_EQ(read, 0x336699ffu);
}

} // namespace
} // namespace vuz
