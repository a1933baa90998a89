#pragma once
// The engine's application on the phone: it holds the start-up options, the window and the platform
// services, fills the Vuz slots at launch, relays the system's lifecycle to audio, graphics and the lifecycle
// listeners, opens preference stores and offers the clipboard. The game is created with the first frame the
// GL view draws, not at launch.
//
// The five create hooks let a subclass put other services in place.

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "backends/ios/IOSScreenBounds.h"
#include "platform/UIKit/UIApplicationDelegate.h"
#include "vuz/AbstractApplication.h"
#include "vuz/utils/Clipboard.h"

namespace platform {
class UIApplication;
class UIWindow;
} // namespace platform

namespace vuz {

class Files;
class Input;
class IOSApplicationConfiguration;
class IOSAudio;
class IOSGraphics;
class IOSInput;
class IOSPreferences;
class IOSUIViewController;
class IOSViewControllerListener;

class IOSApplication : public Object, public AbstractApplication {
public:
    // The system's way in: the launcher derives from it and makes the application in createApplication.
    class Delegate : public platform::UIApplicationDelegate {
    public:
        Ref<IOSApplication> app;

        bool didFinishLaunching(platform::UIApplication &application) override;
        void didBecomeActive(platform::UIApplication &application) override;
        void willResignActive(platform::UIApplication &application) override;
        void willTerminate(platform::UIApplication &application) override;
        void willEnterForeground(platform::UIApplication &application) override;
        virtual Ref<IOSApplication> createApplication() = 0;
    };

    // The system pasteboard's text.
    class IOSClipboard : public Clipboard {
    public:
        explicit IOSClipboard(IOSApplication &app) : app_(app) {}
        bool hasContents() override;
        std::string getContents() override;
        void setContents(const std::string &content) override;

    private:
        IOSApplication &app_;
    };

    IOSApplication(Ref<ApplicationListener> listener, Ref<IOSApplicationConfiguration> config);
    ~IOSApplication() override;

    // Launch and lifecycle, from the delegate on the main thread.
    virtual bool didFinishLaunching(platform::UIApplication &uiApp);
    virtual void didBecomeActive(platform::UIApplication &uiApp);
    virtual void willEnterForeground(platform::UIApplication &uiApp);
    virtual void willResignActive(platform::UIApplication &uiApp);
    virtual void willTerminate(platform::UIApplication &uiApp);

    // Service factories.
    virtual Ref<Files> createFiles();
    virtual Ref<IOSAudio> createAudio(const IOSApplicationConfiguration &config);
    virtual Ref<IOSGraphics> createGraphics();
    virtual Ref<IOSUIViewController> createUIViewController(IOSGraphics &graphics);
    // The object must also be an Input.
    virtual Ref<IOSInput> createInput();
    virtual Ref<Net> createNet();
    // The pixels per inch of a device missing from the table, from its kind and scale; logs an error line.
    virtual int32_t guessUnknownPpi();

    // Window, screen and options.
    Ref<IOSUIViewController> getUIViewController();
    std::shared_ptr<platform::UIWindow> getUIWindow() { return uiWindow_; }
    platform::UIApplication *getUIApplication() { return uiApp_; }
    // The usable screen now: the window less the status bar, in points and in pixels; logs two debug lines.
    virtual IOSScreenBounds computeBounds();
    // The last computed bounds, computing them the first time.
    virtual IOSScreenBounds getScreenBounds();
    IOSApplicationConfiguration &getConfiguration() { return *config_; }
    // The screen's pixels per point, from launch on.
    float getPixelsPerPoint() const { return pixelsPerPoint_; }
    IOSGraphics *getIOSGraphics() { return graphics_.get(); }
    IOSInput *getIOSInput() { return input_.get(); }
    Ref<IOSViewControllerListener> getViewControllerListener() { return viewControllerListener_; }
    void addViewControllerListener(const Ref<IOSViewControllerListener> &listener);

    // Application
    Graphics *getGraphics() override;
    Audio *getAudio() override;
    Input *getInput() override;
    Files *getFiles() override;
    Net *getNet() override;
    ApplicationType getType() override { return ApplicationType::iOS; }
    // The system's major version.
    int getVersion() override;
    int64_t getManagedHeap() override;
    int64_t getNativeHeap() override;
    // One store per name for the life of the application, read from its file when first asked for.
    Ref<Preferences> getPreferences(const std::string &name) override;
    Clipboard *getClipboard() override { return &clipboard_; }
    // Ends the process at once with status 0: no lifecycle call, nothing flushed.
    void exit() override;

private:
    Ref<IOSApplicationConfiguration> config_;
    platform::UIApplication *uiApp_ = nullptr;
    std::shared_ptr<platform::UIWindow> uiWindow_;
    Ref<IOSViewControllerListener> viewControllerListener_;
    Ref<IOSGraphics> graphics_;
    Ref<IOSAudio> audio_;
    Ref<Files> files_;
    Ref<IOSInput> input_;
    Ref<Net> net_;
    float pixelsPerPoint_ = 1;
    std::optional<IOSScreenBounds> lastScreenBounds_;
    IOSClipboard clipboard_{*this};
    std::mutex preferencesLock_;
    std::map<std::string, Ref<IOSPreferences>> preferences_;
};

} // namespace vuz
