#include "backends/ios/IOSGraphics.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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

// A real window on a desktop lower than the default phone, under a window manager that adds a title bar and
// borders: the whole frame lies inside the desktop's work area and reaches from its top to its bottom, the game
// is told the size its window really has, and what it draws is read back.
TEST(WindowSmokeTest, ARealWindowFitsTheDesktopWithItsFrameAndIsClearedAndReadBack) {
    if (!test::VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the windowed smoke test needs it";
    ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
    if (!test::VirtualDisplay::shared().managed())
        GTEST_SKIP() << "openbox is not installed (Debian package openbox); the windowed smoke test fits the "
                        "window manager's frame";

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
        // No device named: the desktop's default, as the game starts.
        test::IOSHarness harness(listener, make<IOSApplicationConfiguration>(), std::nullopt, "x11");
        harness.launch();
        ASSERT_TRUE(platform::EAGLContext::windowed()) << "SDL did not open the X11 video driver";
        SDL_Window *window = harness.system().keyWindow()->nativeWindow();
        ASSERT_NE(window, nullptr);
        harness.frame();
        harness.frame();
        SDL_Rect usable;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        ASSERT_EQ(SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right), 0);
        EXPECT_GT(top, 0) << "the window manager's title bar";
        EXPECT_GE(x - left, usable.x);
        EXPECT_GE(y - top, usable.y);
        EXPECT_LE(x + width + right, usable.x + usable.w);
        EXPECT_LE(y + height + bottom, usable.y + usable.h);
        EXPECT_EQ(top + height + bottom, usable.h);
        EXPECT_EQ(listener->calls.front(), "create");
        EXPECT_EQ(listener->calls[1], "resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    EXPECT_EQ(read, 0x336699ffu);
}

} // namespace
} // namespace vuz
