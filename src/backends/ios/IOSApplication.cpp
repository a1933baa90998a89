/*
 * Starts the platform services and routes the system's lifecycle calls to them. The delegate makes
 * the application at launch and forwards each later callback to it. Launch builds window, input,
 * graphics, files, audio and net in that order, then publishes them as raw pointers in the global
 * Vuz slots, while this object keeps the owning references. Pausing, resuming and terminating all
 * make the GL context current before they touch graphics or the game. Destruction empties only the
 * slots that still point at this application's own services.
 */
#include "backends/ios/IOSApplication.h"

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backends/ios/DefaultIOSInput.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSApplicationLogger.h"
#include "backends/ios/IOSAudioService.h"
#include "backends/ios/IOSFiles.h"
#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSInput.h"
#include "backends/ios/IOSNet.h"
#include "backends/ios/IOSPreferences.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/Foundation/NSMutableDictionary.h"
#include "platform/Foundation/NSProcessInfo.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIPasteboard.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIWindow.h"
#include "vuz/ApplicationListener.h"
#include "vuz/Input.h"
#include "vuz/Net.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/GL30.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/Timer.h"

namespace vuz {

namespace {

const std::string APP_TAG = "IOSApplication";

// Half up: the floor of the value plus 0.5, narrowed to an int.
int32_t roundHalfUp(double value) {
    // Halves go towards positive infinity: 2.5 gives 3, and -2.5 gives -2.
    return static_cast<int32_t>(std::floor(value + 0.5));
}

int majorSystemVersion() {
    return static_cast<int>(platform::NSProcessInfo::processInfo().operatingSystemVersion().majorVersion);
}

} // namespace

// Delegate

bool IOSApplication::Delegate::didFinishLaunching(platform::UIApplication &application) {
    // The other callbacks dereference app unchecked, so they rely on this one having run first.
    app = createApplication();
    return app->didFinishLaunching(application);
}

void IOSApplication::Delegate::didBecomeActive(platform::UIApplication &application) {
    app->didBecomeActive(application);
}

void IOSApplication::Delegate::willResignActive(platform::UIApplication &application) {
    app->willResignActive(application);
}

void IOSApplication::Delegate::willTerminate(platform::UIApplication &application) {
    app->willTerminate(application);
}

void IOSApplication::Delegate::willEnterForeground(platform::UIApplication &application) {
    app->willEnterForeground(application);
}

// Clipboard

bool IOSApplication::IOSClipboard::hasContents() {
    // From version 10 on, the pasteboard can be asked whether it holds text without the text being
    // read. Below that the text itself is fetched, and an empty string counts as no contents.
    if (app_.getVersion() >= 10) return platform::UIPasteboard::generalPasteboard().hasStrings();
    return !getContents().empty();
}

std::string IOSApplication::IOSClipboard::getContents() {
    // A pasteboard without text reads as an empty string, so callers can't tell the two apart.
    return platform::UIPasteboard::generalPasteboard().string().value_or("");
}

void IOSApplication::IOSClipboard::setContents(const std::string &content) {
    platform::UIPasteboard::generalPasteboard().setString(content);
}

// Application

IOSApplication::IOSApplication(Ref<ApplicationListener> listener, Ref<IOSApplicationConfiguration> config)
    : AbstractApplication(std::move(listener), LOG_DEBUG), config_(std::move(config)) {}

IOSApplication::~IOSApplication() {
    // The timer thread holds on to the application that started it: it lets go now, while the application is
    // still whole, not when it next wakes up.
    if (Vuz::app == this) Timer::reset();
    // The services die with the application; no slot may keep pointing at them.
    if (Vuz::app == this) Vuz::app = nullptr;
    // The GL slots came from this graphics object, so they are emptied along with it. Comparing
    // first leaves alone a slot that has since been given to another object.
    if (graphics_ != nullptr && Vuz::graphics == graphics_.get()) {
        Vuz::graphics = nullptr;
        Vuz::gl = Vuz::gl20 = nullptr;
        Vuz::gl30 = nullptr;
    }
    if (files_ != nullptr && Vuz::files == files_.get()) Vuz::files = nullptr;
    if (audio_ != nullptr && Vuz::audio == audio_.get()) Vuz::audio = nullptr;
    // Vuz::input was filled through this same cast, so the comparison has to use the cast pointer
    // too.
    if (input_ != nullptr && Vuz::input == dynamic_cast<Input *>(input_.get())) Vuz::input = nullptr;
    if (net_ != nullptr && Vuz::net == net_.get()) Vuz::net = nullptr;
}

bool IOSApplication::didFinishLaunching(platform::UIApplication &uiApp) {
    // The logger and Vuz::app come first because the debug lines below go through both.
    setApplicationLogger(make<IOSApplicationLogger>());
    Vuz::app = this;
    uiApp_ = &uiApp;
    uiApp.setIdleTimerDisabled(config_->preventScreenDimming);
    Vuz::app->debug(APP_TAG, "iOS version: " + platform::UIDevice::currentDevice().systemVersion());
    Vuz::app->debug(APP_TAG, std::string("Running in ") + (sizeof(void *) == 8 ? "64-bit" : "32-bit") + " mode");
    // Set before the services are made: the bounds and the guessed density both multiply by it,
    // and until now it is 1.
    pixelsPerPoint_ = static_cast<float>(platform::UIScreen::mainScreen().nativeScale());
    Vuz::app->debug(APP_TAG, "Pixels per point: " + toText(pixelsPerPoint_));

    uiWindow_ = std::make_shared<platform::UIWindow>(platform::UIScreen::mainScreen().bounds());
    uiWindow_->makeKeyAndVisible();
    uiApp.delegate()->setWindow(uiWindow_);

    // Input precedes graphics because createGraphics passes the input's raw pointer on.
    input_ = createInput();
    graphics_ = createGraphics();
    Vuz::gl = Vuz::gl20 = graphics_->getGL20();
    Vuz::gl30 = graphics_->getGL30();

    files_ = createFiles();
    audio_ = createAudio(*config_);
    net_ = createNet();
    Vuz::files = files_.get();
    Vuz::graphics = graphics_.get();
    Vuz::audio = audio_.get();
    // The cast goes from IOSInput to the separate Input interface and gives null if a subclass's
    // object doesn't implement it.
    Vuz::input = dynamic_cast<Input *>(input_.get());
    Vuz::net = net_.get();
    // Runs once all the slots are filled, so peripheral setup can already reach the other services
    // through Vuz.
    if (input_ != nullptr) input_->setupPeripherals();

    uiWindow_->setRootViewController(graphics_->getViewController());
    Vuz::app->debug(APP_TAG, "created");
    return true;
}

void IOSApplication::didBecomeActive(platform::UIApplication &) {
    Vuz::app->debug(APP_TAG, "resumed");
    // Audio may be null, as a createAudio override can return nothing; graphics has no such check
    // and must exist.
    if (audio_ != nullptr) audio_->didBecomeActive();
    graphics_->makeCurrent();
    graphics_->resume();
}

void IOSApplication::willEnterForeground(platform::UIApplication &) {
    if (audio_ != nullptr) audio_->willEnterForeground();
}

void IOSApplication::willResignActive(platform::UIApplication &) {
    Vuz::app->debug(APP_TAG, "paused");
    if (audio_ != nullptr) audio_->willResignActive();
    graphics_->makeCurrent();
    graphics_->pause();
    // Blocks until the GL commands issued so far have completed, so none is still running when the
    // application leaves the foreground.
    Vuz::gl->glFinish();
}

void IOSApplication::willTerminate(platform::UIApplication &) {
    Vuz::app->debug(APP_TAG, "disposed");
    if (audio_ != nullptr) audio_->willTerminate();
    graphics_->makeCurrent();
    // Listeners pause, never dispose; the game is disposed without a pause of its own.
    pauseLifecycleListeners();
    // The context was made current above, so the game can still release its GL objects here.
    getApplicationListener()->dispose();
    Vuz::gl->glFinish();
}

Ref<Files> IOSApplication::createFiles() {
    return make<IOSFiles>();
}

Ref<IOSAudio> IOSApplication::createAudio(const IOSApplicationConfiguration &) {
    // The parameter goes unused: the service receives the shared reference, which keeps the
    // options alive as long as it holds them.
    return make<IOSAudioService>(config_);
}

Ref<IOSGraphics> IOSApplication::createGraphics() {
    return make<IOSGraphics>(*this, config_, input_.get(), config_->useGL30);
}

Ref<IOSUIViewController> IOSApplication::createUIViewController(IOSGraphics &graphics) {
    return std::make_shared<IOSUIViewController>(*this, graphics);
}

Ref<IOSInput> IOSApplication::createInput() {
    return make<DefaultIOSInput>(*this);
}

Ref<Net> IOSApplication::createNet() {
    return make<IOSNet>(*this, *config_);
}

int32_t IOSApplication::guessUnknownPpi() {
    int32_t base =
        platform::UIDevice::currentDevice().userInterfaceIdiom() == platform::UIUserInterfaceIdiom::Pad ? 132 : 164;
    // The scale is cut to a whole number before multiplying: a phone at scale 3 gives 164 * 3 =
    // 492, a pad at scale 2 gives 132 * 2 = 264, and a scale of 2.6 counts as 2.
    int32_t ppi = base * static_cast<int32_t>(pixelsPerPoint_);
    error(APP_TAG, "Device PPI unknown. PPI value has been guessed to " + toText(ppi) + " but may be wrong");
    return ppi;
}

Ref<IOSUIViewController> IOSApplication::getUIViewController() {
    return graphics_ != nullptr ? graphics_->getViewController() : nullptr;
}

IOSScreenBounds IOSApplication::computeBounds() {
    // Before launch there is neither window nor application object; the whole main screen then
    // stands in, with no status bar.
    platform::CGRect screen = uiWindow_ != nullptr ? uiWindow_->bounds() : platform::UIScreen::mainScreen().bounds();
    double statusBarHeight = uiApp_ != nullptr ? uiApp_->statusBarFrame().size.height : 0;
    double screenWidth = screen.size.width;
    double screenHeight = screen.size.height;
    if (statusBarHeight != 0) {
        debug(APP_TAG, "Status bar is visible (height = " + toText(statusBarHeight) + ")");
        // The bar's height is taken off the top: y moves down by as much as the height shrinks.
        screenHeight -= statusBarHeight;
    } else {
        debug(APP_TAG, "Status bar is not visible");
    }
    IOSScreenBounds bounds;
    bounds.x = 0;
    bounds.y = roundHalfUp(statusBarHeight);
    bounds.width = roundHalfUp(screenWidth);
    bounds.height = roundHalfUp(screenHeight);
    // Pixels are computed from the unrounded points, so rounding error isn't multiplied by the
    // scale. A 375 by 667 window with a 20 point bar at scale 2 gives y 20, size 375 by 647 and a
    // back buffer of 750 by 1294.
    bounds.backBufferWidth = roundHalfUp(screenWidth * pixelsPerPoint_);
    bounds.backBufferHeight = roundHalfUp(screenHeight * pixelsPerPoint_);
    debug(APP_TAG, "Computed bounds are x=0 y=" + toText(bounds.y) + " w=" + toText(bounds.width) +
                       " h=" + toText(bounds.height) + " bbW= " + toText(bounds.backBufferWidth) +
                       " bbH= " + toText(bounds.backBufferHeight));
    // Each computation replaces the remembered value, so getScreenBounds follows the latest call
    // and doesn't notice a changed window by itself.
    lastScreenBounds_ = bounds;
    return bounds;
}

IOSScreenBounds IOSApplication::getScreenBounds() {
    return lastScreenBounds_ ? *lastScreenBounds_ : computeBounds();
}

void IOSApplication::addViewControllerListener(const Ref<IOSViewControllerListener> &listener) {
    // One listener is held: a second call replaces the first, and null removes it.
    viewControllerListener_ = listener;
}

Graphics *IOSApplication::getGraphics() {
    // This and the service getters below lend a pointer the application owns; it is null until
    // launch has made the service.
    return graphics_.get();
}

Audio *IOSApplication::getAudio() {
    return audio_.get();
}

Input *IOSApplication::getInput() {
    return dynamic_cast<Input *>(input_.get());
}

Files *IOSApplication::getFiles() {
    return files_.get();
}

Net *IOSApplication::getNet() {
    return net_.get();
}

int IOSApplication::getVersion() {
    return majorSystemVersion();
}

int64_t IOSApplication::getManagedHeap() {
    struct mallinfo2 info = mallinfo2();
    // Adds the bytes in allocated heap blocks to those in blocks that malloc mapped separately,
    // which the first figure leaves out.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t IOSApplication::getNativeHeap() {
    // There is one heap here, so both queries report the same memory; adding them up would count
    // it twice.
    return getManagedHeap();
}

Ref<Preferences> IOSApplication::getPreferences(const std::string &name) {
    // Held across the lookup, the opening and the insertion, so two threads asking for the same
    // name can't open it twice and end up with separate stores.
    std::lock_guard lock(preferencesLock_);
    auto found = preferences_.find(name);
    if (found != preferences_.end()) return found->second;
    Ref<IOSPreferences> store = IOSPreferences::open(name);
    preferences_.emplace(name, store);
    return store;
}

void IOSApplication::exit() {
    // Runs no destructors and no atexit handlers, so the cleanup in ~IOSApplication is skipped as
    // well.
    std::_Exit(0);
}

} // namespace vuz
