#pragma once
// The engine's input service on the phone. The system reports touches (through the GL view) and hardware key
// presses (through the view controller) between frames: each becomes a pooled event, the polled tables change
// at once, and the frame loop hands the queued touch events and then the key events to the input processor.
// It also drives the on-screen keyboard through a hidden text field, the text-entry alert, the accelerometer,
// vibration and the peripheral queries.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "backends/ios/IOSInput.h"
#include "platform/UIKit/UIAccelerometer.h"
#include "platform/UIKit/UITextField.h"
#include "vuz/AbstractInput.h"
#include "vuz/utils/Array.h"

namespace platform {
class UIAlertController;
enum class UIKeyboardType;
} // namespace platform

namespace vuz {

class IOSApplication;
class IOSApplicationConfiguration;
class Pool;

class DefaultIOSInput : public AbstractInput, public IOSInput {
public:
    static constexpr int MAX_TOUCHES = 20;
    static constexpr int POINTER_NOT_FOUND = -1;

    // One reported touch, queued until the frame delivers it.
    class TouchEvent : public Object {
    public:
        platform::UITouchPhase phase = platform::UITouchPhase::Began;
        // Nanoseconds.
        int64_t timestamp = 0;
        int x = 0, y = 0, pointer = 0;
    };

    // One key report: a press gives a down event, a release an up and a typed event.
    class KeyEvent : public Object {
    public:
        static constexpr int KEY_DOWN = 0;
        static constexpr int KEY_UP = 1;
        static constexpr int KEY_TYPED = 2;
        // Nanoseconds of TimeUtils' clock.
        int64_t timeStamp = 0;
        int type = KEY_DOWN;
        int keyCode = 0;
        char16_t keyChar = 0;
    };

    // Turns the hidden text field's edits into typed characters for the processor, at once.
    class KeyboardTextDelegate : public platform::UITextFieldDelegate {
    public:
        explicit KeyboardTextDelegate(DefaultIOSInput &input) : input_(input) {}
        bool shouldEndEditing(platform::UITextField &textField) override;
        bool shouldChangeCharacters(platform::UITextField &textField, platform::NSRange range,
                                    const std::u16string &replacement) override;
        bool shouldReturn(platform::UITextField &textField) override;

    private:
        DefaultIOSInput &input_;
    };

    // Keeps the latest accelerometer sample.
    class AccelerationListener : public platform::UIAccelerometerDelegate {
    public:
        explicit AccelerationListener(DefaultIOSInput &input) : input_(input) {}
        void didAccelerate(platform::UIAccelerometer &accelerometer,
                           const platform::UIAcceleration &acceleration) override;

    private:
        DefaultIOSInput &input_;
    };

    // Construction: nothing is registered with the system until setupPeripherals.
    explicit DefaultIOSInput(IOSApplication &app);
    ~DefaultIOSInput() override;

    // The platform's hooks, on the main thread.
    void setupPeripherals() override;
    void onTouch(const platform::UITouchSet &touches) override;
    bool onKey(const std::optional<platform::UIKey> &key, bool down) override;
    void onScroll(float amountX, float amountY) override;
    void processEvents() override;
    virtual void setupCompass() {}
    virtual void setupAccelerometer();
    // The engine's key code of a keyboard key; 0 for none.
    virtual int getVuzKeyCode(const std::optional<platform::UIKey> &key);

    // Sensors
    float getAccelerometerX() override { return acceleration_[0]; }
    float getAccelerometerY() override { return acceleration_[1]; }
    float getAccelerometerZ() override { return acceleration_[2]; }
    float getGyroscopeX() override { return 0; }
    float getGyroscopeY() override { return 0; }
    float getGyroscopeZ() override { return 0; }
    float getAzimuth() override { return compassSupported_ ? rotation_[0] : 0; }
    float getPitch() override { return compassSupported_ ? rotation_[1] : 0; }
    float getRoll() override { return compassSupported_ ? rotation_[2] : 0; }
    void getRotationMatrix(std::span<float>) override {}

    // Pointers; a pointer outside 0..19 is an index error.
    int getMaxPointers() override { return MAX_TOUCHES; }
    int getX() override { return touchX_[0]; }
    int getX(int pointer) override;
    int getDeltaX() override { return deltaX_[0]; }
    int getDeltaX(int pointer) override;
    int getY() override { return touchY_[0]; }
    int getY(int pointer) override;
    int getDeltaY() override { return deltaY_[0]; }
    int getDeltaY(int pointer) override;
    bool isTouched() override;
    bool justTouched() override { return justTouched_; }
    bool isTouched(int pointer) override;
    float getPressure() override { return pressures_[0]; }
    float getPressure(int pointer) override;
    bool isButtonPressed(int button) override { return button == 0 && numTouched_ > 0; }
    bool isButtonJustPressed(int button) override { return button == 0 && justTouched_; }
    int64_t getCurrentEventTime() override { return currentEventTimeStamp_; }

    // Text entry
    void getTextInput(const Ref<TextInputListener> &listener, const std::string &title, const std::string &text,
                      const std::string &hint) override;
    void getTextInput(const Ref<TextInputListener> &listener, const std::string &title, const std::string &text,
                      const std::string &hint, OnscreenKeyboardType type) override;
    void setOnscreenKeyboardVisible(bool visible) override;
    void setOnscreenKeyboardVisible(bool visible, OnscreenKeyboardType type) override;
    static platform::UIKeyboardType getIosInputType(OnscreenKeyboardType type);
    void setKeyboardCloseOnReturnKey(bool close) { keyboardCloseOnReturn_ = close; }
    // The hidden field, made on first use.
    const std::shared_ptr<platform::UITextField> &getKeyboardTextField();

    // Vibration, device
    void vibrate(int milliseconds) override;
    void vibrate(std::span<const int64_t>, int) override {}
    void cancelVibrate() override {}
    bool isPeripheralAvailable(Peripheral peripheral) override;
    int getRotation() override;
    Orientation getNativeOrientation() override { return Orientation::Portrait; }
    void setCursorCatched(bool) override {}
    bool isCursorCatched() override { return false; }
    void setCursorPosition(int, int) override {}

    void setInputProcessor(const Ref<InputProcessor> &processor) override { inputProcessor_ = processor; }
    Ref<InputProcessor> getInputProcessor() override { return inputProcessor_; }

private:
    void toTouchEvents(const platform::UITouchSet &touches);
    int getFreePointer();
    int findPointer(const platform::UITouch &touch);
    void createDefaultTextField();
    std::shared_ptr<platform::UIAlertController>
    buildUIAlertController(const Ref<TextInputListener> &listener, const std::string &title, const std::string &text,
                           const std::string &hint, OnscreenKeyboardType type);
    void requestRendering();
    void typed(char16_t character);
    static void checkPointer(int pointer);

    IOSApplication &app_;
    IOSApplicationConfiguration &config_;
    std::array<int, MAX_TOUCHES> deltaX_{}, deltaY_{}, touchX_{}, touchY_{};
    std::array<float, MAX_TOUCHES> pressures_{};
    bool pressureSupported_ = false;
    std::array<int64_t, MAX_TOUCHES> touchDown_{};
    int numTouched_ = 0;
    bool justTouched_ = false;
    const Ref<Pool> touchEventPool_;
    Array<Ref<TouchEvent>> touchEvents_;
    // The wheel's steps since the last delivery, handed over as one scroll.
    float scrollX_ = 0, scrollY_ = 0;
    std::mutex touchLock_;
    const Ref<Pool> keyEventPool_;
    Array<Ref<KeyEvent>> keyEvents_;
    std::mutex keyLock_;
    int64_t currentEventTimeStamp_ = 0;
    std::array<float, 3> acceleration_{};
    std::array<float, 3> rotation_{};
    Ref<InputProcessor> inputProcessor_;
    bool hasVibrator_ = false;
    std::shared_ptr<AccelerationListener> accelerometerDelegate_;
    bool compassSupported_ = false;
    bool keyboardCloseOnReturn_;
    bool softkeyboardActive_ = false;
    bool hadHardwareKeyEvent_ = false;
    std::shared_ptr<platform::UITextField> textfield_;
    std::unique_ptr<KeyboardTextDelegate> textDelegate_;
};

} // namespace vuz
