#include "backends/ios/IOSGraphics.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/OpenGLES/EAGLContext.h"
#include "platform/UIKit/UIWindow.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"

extern char **environ;

// SDL's X11 video opens a D-Bus connection and never has libdbus free its global state; that memory is the
// system library's, not ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace vuz {
namespace {

// A virtual X server of our own for one test, on the first free display number, ended with the test.
class VirtualDisplay {
public:
    static std::optional<std::string> serverPath() {
        const char *path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            std::string candidate = folders.substr(start, end - start) + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return std::nullopt;
    }

    // Starts the server on a display number no other server holds; an empty display() means it did not come up.
    VirtualDisplay(const std::string &server, const std::string &screen) {
        int number = 90;
        while (number < 200 && (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
                                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))))
            number++;
        std::string name = ":" + std::to_string(number);
        const char *argv[] = {server.c_str(), name.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",     nullptr};
        if (posix_spawn(&pid_, server.c_str(), nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
            pid_ = 0;
            return;
        }
        // The server is up once its socket exists; give it twenty seconds on a loaded machine.
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int waited = 0; waited < 2000; waited++) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return;
            }
            if (std::filesystem::exists(socket)) {
                display_ = name;
                return;
            }
            usleep(10000);
        }
    }

    ~VirtualDisplay() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    const std::string &display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// DISPLAY names the display for the scope's length.
class DisplayScope {
public:
    explicit DisplayScope(const std::string &name) {
        if (const char *previous = std::getenv("DISPLAY")) previous_ = previous;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayScope() {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> previous_;
};

// A real window on a desktop lower than the default phone (one virtual X server a process: Mesa keeps the first
// display's connection): the window lies inside the desktop's work area, the game is told the size it really has,
// and what it draws is read back.
TEST(WindowSmokeTest, ARealWindowFitsTheDesktopAndIsClearedAndReadBack) {
    std::optional<std::string> server = VirtualDisplay::serverPath();
    if (!server) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the windowed smoke test needs it";
    VirtualDisplay display(*server, "1280x800x24");
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    DisplayScope scope(display.display());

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
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_GE(x, usable.x);
        EXPECT_GE(y, usable.y);
        EXPECT_LE(x + width, usable.x + usable.w);
        EXPECT_LE(y + height, usable.y + usable.h);
        EXPECT_EQ(height, usable.h);
        EXPECT_EQ(listener->calls.front(), "create");
        EXPECT_EQ(listener->calls[1], "resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    EXPECT_EQ(read, 0x336699ffu);
}

} // namespace
} // namespace vuz
