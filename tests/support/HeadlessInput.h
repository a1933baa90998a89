#pragma once
// An input service for tests, standing in for the platform's: the test plays the operating system (touches
// and keys change the polled state at once and queue events stamped by TimeUtils' clock), and every frame
// delivers the queued touch events, then the key events, to the input processor.

#include <mutex>
#include <vector>

#include "vuz/AbstractInput.h"

namespace vuz::test {

class HeadlessInput : public AbstractInput {
public:
    static constexpr int MAX_POINTERS = 20;

    // The operating system's side
    void pressTouch(int x, int y, int pointer, int button = 0);
    void moveTouch(int x, int y, int pointer);
    void releaseTouch(int x, int y, int pointer, int button = 0);
    // Returns whether the key is kept from the operating system.
    bool pressKey(int keycode);
    // Queues the key-up event and then the typed character (0 for none).
    void releaseKey(int keycode, char16_t character = 0);

    // The frame's delivery, on the main thread.
    void processEvents();

    // Input
    float getAccelerometerX() override { return 0; }
    float getAccelerometerY() override { return 0; }
    float getAccelerometerZ() override { return 0; }
    float getGyroscopeX() override { return 0; }
    float getGyroscopeY() override { return 0; }
    float getGyroscopeZ() override { return 0; }
    int getMaxPointers() override { return MAX_POINTERS; }
    int getX() override { return getX(0); }
    int getX(int pointer) override;
    int getDeltaX() override { return getDeltaX(0); }
    int getDeltaX(int pointer) override;
    int getY() override { return getY(0); }
    int getY(int pointer) override;
    int getDeltaY() override { return getDeltaY(0); }
    int getDeltaY(int pointer) override;
    bool isTouched() override;
    bool justTouched() override { return justTouched_; }
    bool isTouched(int pointer) override;
    float getPressure() override { return getPressure(0); }
    float getPressure(int pointer) override { return isTouched(pointer) ? 1.0f : 0.0f; }
    bool isButtonPressed(int button) override { return button == 0 && isTouched(); }
    bool isButtonJustPressed(int button) override { return button == 0 && justTouched_; }
    void getTextInput(const Ref<TextInputListener> &listener, const std::string &, const std::string &,
                      const std::string &) override;
    void getTextInput(const Ref<TextInputListener> &listener, const std::string &, const std::string &,
                      const std::string &, OnscreenKeyboardType) override;
    void setOnscreenKeyboardVisible(bool visible) override { onscreenKeyboardVisible_ = visible; }
    void setOnscreenKeyboardVisible(bool visible, OnscreenKeyboardType) override { onscreenKeyboardVisible_ = visible; }
    // What the last request to show or hide the on-screen keyboard asked for.
    bool isOnscreenKeyboardVisible() const { return onscreenKeyboardVisible_; }
    void vibrate(int) override {}
    void vibrate(std::span<const int64_t>, int) override {}
    void cancelVibrate() override {}
    float getAzimuth() override { return 0; }
    float getPitch() override { return 0; }
    float getRoll() override { return 0; }
    void getRotationMatrix(std::span<float>) override {}
    int64_t getCurrentEventTime() override { return currentEventTime_; }
    void setInputProcessor(const Ref<InputProcessor> &processor) override { processor_ = processor; }
    Ref<InputProcessor> getInputProcessor() override { return processor_; }
    bool isPeripheralAvailable(Peripheral peripheral) override { return peripheral == Peripheral::MultitouchScreen; }
    int getRotation() override { return 0; }
    Orientation getNativeOrientation() override { return Orientation::Portrait; }
    void setCursorCatched(bool) override {}
    bool isCursorCatched() override { return false; }
    void setCursorPosition(int, int) override {}

private:
    enum class Kind { TouchDown, TouchUp, TouchDragged, KeyDown, KeyUp, KeyTyped };
    struct Event {
        Kind kind;
        int x = 0, y = 0, pointer = 0, button = 0, keycode = 0;
        char16_t character = 0;
        int64_t time = 0;
    };
    struct Pointer {
        int x = 0, y = 0, deltaX = 0, deltaY = 0;
        bool touched = false;
    };

    void touch(Kind kind, int x, int y, int pointer, int button);
    void queueKey(Event event);
    void deliver(const Event &event);
    Pointer pointerAt(int pointer);

    std::mutex lock_;
    std::vector<Event> touchEvents_;
    std::vector<Event> keyEvents_;
    Pointer pointers_[MAX_POINTERS];
    bool justTouched_ = false;
    bool onscreenKeyboardVisible_ = false;
    int64_t currentEventTime_ = 0;
    Ref<InputProcessor> processor_;
};

} // namespace vuz::test
