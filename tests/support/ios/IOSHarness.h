#pragma once
// Runs the platform layer as the phone would, without a display: SDL's offscreen driver, a GL context on EGL's
// surfaceless platform drawing into the GL view's own frame buffer, a manual clock behind TimeUtils, HOME in a
// fresh temporary folder and the system log captured. The test plays the system: it launches, steps display
// frames, turns the device and sends lifecycle events.
//
//     auto listener = make<RecordingListener>();
//     IOSHarness harness(listener);
//     harness.launch();
//     harness.frame(); // create, resize, render

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSInput.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIApplication.h"
#include "support/HeadlessInput.h"
#include "support/ManualClock.h"
#include "support/ios/ScopedHome.h"

namespace vuz {
class DefaultIOSInput;
class IOSGraphics;
class IOSUIViewController;
} // namespace vuz

namespace vuz::test {

class IOSHarness {
public:
    // The platform's input hooks over the test input: counts the hooks' calls and answers keys as told.
    class Input : public HeadlessInput, public IOSInput {
    public:
        void setupPeripherals() override { peripheralsSetUp++; }
        void onTouch(const platform::UITouchSet &touches) override { touchCallbacks += int(touches.size()); }
        void onScroll(float, float) override {}
        bool onKey(const std::optional<platform::UIKey> &key, bool down) override;
        void processEvents() override;

        int peripheralsSetUp = 0;
        int touchCallbacks = 0;
        int eventDeliveries = 0;
        // Key codes offered to onKey, as "+code" for down and "-code" for up; handled when in handledKeys.
        std::vector<std::string> keys;
        std::vector<int64_t> handledKeys;
        // Called at each delivery, before the events go out.
        std::function<void()> onDeliver;
    };

    // The video driver is SDL's: "offscreen" draws into the GL view's frame buffer, "x11" into a real window on
    // the display DISPLAY names. Without a device the desktop's own default is used (fitted to its work area).
    explicit IOSHarness(Ref<ApplicationListener> listener,
                        Ref<IOSApplicationConfiguration> config = make<IOSApplicationConfiguration>(),
                        std::optional<platform::SimulatedDevice> device = platform::SimulatedDevice(),
                        const char *videoDriver = "offscreen");
    // The system with the application's own delegate (a launcher), which makes every service itself.
    explicit IOSHarness(std::shared_ptr<IOSApplication::Delegate> delegate,
                        std::optional<platform::SimulatedDevice> device = platform::SimulatedDevice(),
                        const char *videoDriver = "offscreen");
    ~IOSHarness();
    IOSHarness(const IOSHarness &) = delete;
    IOSHarness &operator=(const IOSHarness &) = delete;

    // Before launch: the application makes its own input service instead of the test input.
    void useDefaultInput() { defaultInput_ = true; }
    // Finishes launching and becomes active, as the system does.
    void launch();
    // One display frame: pending system events, the update step and the draw step.
    void frame();
    // Steps the clock, then runs a frame.
    void frameAfter(std::chrono::nanoseconds step);
    // Turns the device or resizes the window: the window takes the new size in points and lays out again.
    void resize(double widthPoints, double heightPoints);

    platform::UIApplication &system() { return *system_; }
    IOSApplication &app();
    IOSGraphics &graphics();
    IOSUIViewController &viewController();
    Input &input() { return *input_; }
    // The application's own input service (after useDefaultInput and launch).
    DefaultIOSInput &defaultInput();
    ManualClock &clock() { return *clock_; }
    const std::filesystem::path &home() const { return home_.path(); }
    // The system log's lines so far.
    std::vector<std::string> log();
    // The GL view's pixel at (x, y) from the bottom left as RGBA8888, after the last frame.
    uint32_t pixel(int x, int y);

private:
    class Application;
    class Delegate;

    void start(std::optional<platform::SimulatedDevice> device, const char *videoDriver,
               std::shared_ptr<platform::UIApplicationDelegate> delegate);

    ScopedHome home_;
    Ref<ManualClock> clock_;
    Ref<Input> input_;
    bool defaultInput_ = false;
    std::mutex logLock_;
    std::vector<std::string> log_;
    std::unique_ptr<platform::UIApplication> system_;
};

} // namespace vuz::test
