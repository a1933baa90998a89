/*
 * Drives the simulated iOS application from a test: the constructors install a manual clock and
 * hand a delegate to start(), which sets the device, log sink and video driver before it builds
 * the UIApplication. The delegate defined here later creates an application that takes the
 * harness's recording input, or its own when the test asked for that. launch() and frame() then
 * pass control to the system, and the accessors reach the running application through the system's
 * delegate.
 */
#include "support/ios/IOSHarness.h"

#include <cstdlib>

#include "backends/ios/DefaultIOSInput.h"
#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/Foundation/NSLog.h"
#include "platform/GLKit/GLKView.h"
#include "platform/UIKit/UIWindow.h"

namespace vuz::test {

// An event without a key is recorded with code -1, so its release reads "--1", while code 41
// pressed reads "+41". Listing -1 in handledKeys makes such events count as handled.
bool IOSHarness::Input::onKey(const std::optional<platform::UIKey> &key, bool down) {
    int64_t code = key ? key->keyCode : -1;
    keys.push_back((down ? "+" : "-") + std::to_string(code));
    return std::find(handledKeys.begin(), handledKeys.end(), code) != handledKeys.end();
}

void IOSHarness::Input::processEvents() {
    // Counted before the callback runs, so onDeliver already sees the current delivery in the
    // total.
    eventDeliveries++;
    if (onDeliver) onDeliver();
    HeadlessInput::processEvents();
}

class IOSHarness::Application : public IOSApplication {
public:
    Application(Ref<ApplicationListener> listener, Ref<IOSApplicationConfiguration> config, Ref<Input> input)
        : IOSApplication(std::move(listener), std::move(config)), input_(std::move(input)) {}
    Ref<IOSInput> createInput() override { return input_ != nullptr ? input_ : IOSApplication::createInput(); }

private:
    Ref<Input> input_;
};

class IOSHarness::Delegate : public IOSApplication::Delegate {
public:
    Delegate(Ref<ApplicationListener> listener, Ref<IOSApplicationConfiguration> config, IOSHarness &harness)
        : listener_(std::move(listener)), config_(std::move(config)), harness_(harness) {}
    Ref<IOSApplication> createApplication() override {
        // The flag is read when the application is created, not when the harness is built; a null
        // input makes createInput() fall back to the base class's service.
        return make<Application>(listener_, config_, harness_.defaultInput_ ? nullptr : harness_.input_);
    }

private:
    Ref<ApplicationListener> listener_;
    Ref<IOSApplicationConfiguration> config_;
    IOSHarness &harness_;
};

IOSHarness::IOSHarness(Ref<ApplicationListener> listener, Ref<IOSApplicationConfiguration> config,
                       std::optional<platform::SimulatedDevice> device, const char *videoDriver)
    : clock_(ManualClock::install()), input_(make<Input>()) {
    start(std::move(device), videoDriver, std::make_shared<Delegate>(std::move(listener), std::move(config), *this));
}

IOSHarness::IOSHarness(std::shared_ptr<IOSApplication::Delegate> delegate,
                       std::optional<platform::SimulatedDevice> device, const char *videoDriver)
    : clock_(ManualClock::install()), input_(make<Input>()) {
    start(std::move(device), videoDriver, std::move(delegate));
}

void IOSHarness::start(std::optional<platform::SimulatedDevice> device, const char *videoDriver,
                       std::shared_ptr<platform::UIApplicationDelegate> delegate) {
    // Sound goes to OpenAL's null output: timed as a device would play it, heard by no one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (device)
        platform::SimulatedDevice::use(*device);
    else
        platform::SimulatedDevice::useDefault();
    // The sink captures this, so it must be removed before the harness goes. The lock keeps an
    // added line from colliding with the copy log() makes.
    platform::setNSLogSink([this](const std::string &line) {
        std::lock_guard guard(logLock_);
        log_.push_back(line);
    });
    platform::UIApplication::setVideoDriver(videoDriver);
    system_ = std::make_unique<platform::UIApplication>(std::move(delegate));
}

IOSHarness::~IOSHarness() {
    // The system ends while the sink is still set, so lines logged during its teardown still land
    // in log_, which is alive until the destructor's body is done.
    system_.reset();
    platform::setNSLogSink(nullptr);
    platform::SimulatedDevice::use(platform::SimulatedDevice());
}

void IOSHarness::launch() {
    system_->launch();
}

void IOSHarness::frame() {
    system_->runFrame();
}

void IOSHarness::frameAfter(std::chrono::nanoseconds step) {
    clock_->advance(step);
    frame();
}

void IOSHarness::resize(double widthPoints, double heightPoints) {
    system_->keyWindow()->resize(platform::CGSize{widthPoints, heightPoints});
}

IOSApplication &IOSHarness::app() {
    return *static_cast<IOSApplication::Delegate *>(system_->delegate())->app;
}

DefaultIOSInput &IOSHarness::defaultInput() {
    // Throws std::bad_cast while the application uses the harness's recording input.
    return dynamic_cast<DefaultIOSInput &>(*app().getIOSInput());
}

IOSGraphics &IOSHarness::graphics() {
    return *app().getIOSGraphics();
}

IOSUIViewController &IOSHarness::viewController() {
    return *app().getUIViewController();
}

std::vector<std::string> IOSHarness::log() {
    std::lock_guard guard(logLock_);
    return log_;
}

uint32_t IOSHarness::pixel(int x, int y) {
    IOSGraphics &graphics = this->graphics();
    graphics.makeCurrent();
    std::vector<uint8_t> pixels = graphics.getView().snapshot();
    // Four bytes per pixel, rows drawableWidth() long: at width 100, pixel (3, 2) starts at byte
    // (2 * 100 + 3) * 4 = 812. The point must lie inside the drawable.
    const uint8_t *p = &pixels[(static_cast<size_t>(y) * graphics.getView().drawableWidth() + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace vuz::test
