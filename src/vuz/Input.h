#pragma once
// The input service: polling of the current touch, key and sensor state, and the one input processor to which
// the platform delivers, once per frame, every touch and then every key event queued since the last frame.
// The platform implements it (on AbstractInput) and publishes it in Vuz::input.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vuz/utils/EnumNames.h"
#include "vuz/utils/Object.h"

namespace vuz {

class InputProcessor;

class Input {
public:
    // Key codes (0 to 255) that the engine and the game name; -1 means any key in the polling queries.
    struct Keys {
        static constexpr int ANY_KEY = -1;
        static constexpr int UNKNOWN = 0;
        static constexpr int HOME = 3;
        static constexpr int BACK = 4;
        static constexpr int UP = 19;
        static constexpr int DOWN = 20;
        static constexpr int LEFT = 21;
        static constexpr int RIGHT = 22;
        static constexpr int A = 29;
        static constexpr int B = 30;
        static constexpr int C = 31;
        static constexpr int V = 50;
        static constexpr int X = 52;
        static constexpr int Z = 54;
        static constexpr int SHIFT_LEFT = 59;
        static constexpr int SHIFT_RIGHT = 60;
        // The command key.
        static constexpr int SYM = 63;
        static constexpr int ENTER = 66;
        static constexpr int BACKSPACE = 67;
        static constexpr int MENU = 82;
        static constexpr int FORWARD_DEL = 112;
        static constexpr int END = 123;
        static constexpr int INSERT = 124;
        static constexpr int CONTROL_LEFT = 129;
        static constexpr int CONTROL_RIGHT = 130;
    };

    // Mouse buttons; touches report LEFT.
    struct Buttons {
        static constexpr int LEFT = 0;
        static constexpr int RIGHT = 1;
        static constexpr int MIDDLE = 2;
    };

    enum class OnscreenKeyboardType { Default, NumberPad, PhonePad, Email, Password, URI };
    enum class Orientation { Landscape, Portrait };
    enum class Peripheral {
        HardwareKeyboard,
        OnscreenKeyboard,
        MultitouchScreen,
        Accelerometer,
        Compass,
        Vibrator,
        Gyroscope,
        RotationVector,
        Pressure
    };

    // Receives the outcome of a text-entry dialog, later, on the main thread.
    class TextInputListener {
    public:
        virtual ~TextInputListener() = default;
        virtual void input(const std::string &text) = 0;
        virtual void canceled() = 0;
    };

    virtual ~Input() = default;

    // Sensors
    virtual float getAccelerometerX() = 0;
    virtual float getAccelerometerY() = 0;
    virtual float getAccelerometerZ() = 0;
    virtual float getGyroscopeX() = 0;
    virtual float getGyroscopeY() = 0;
    virtual float getGyroscopeZ() = 0;

    // Pointers; without an argument, pointer 0.
    virtual int getMaxPointers() = 0;
    virtual int getX() = 0;
    virtual int getX(int pointer) = 0;
    // Movement since the pointer's previous event.
    virtual int getDeltaX() = 0;
    virtual int getDeltaX(int pointer) = 0;
    virtual int getY() = 0;
    virtual int getY(int pointer) = 0;
    virtual int getDeltaY() = 0;
    virtual int getDeltaY(int pointer) = 0;
    // True while any pointer is down.
    virtual bool isTouched() = 0;
    // True when a pointer went down in the current frame.
    virtual bool justTouched() = 0;
    virtual bool isTouched(int pointer) = 0;
    virtual float getPressure() = 0;
    virtual float getPressure(int pointer) = 0;
    virtual bool isButtonPressed(int button) = 0;
    virtual bool isButtonJustPressed(int button) = 0;

    // Keys
    virtual bool isKeyPressed(int key) = 0;
    virtual bool isKeyJustPressed(int key) = 0;

    // Text entry and keyboard
    virtual void getTextInput(const Ref<TextInputListener> &listener, const std::string &title, const std::string &text,
                              const std::string &hint) = 0;
    virtual void getTextInput(const Ref<TextInputListener> &listener, const std::string &title, const std::string &text,
                              const std::string &hint, OnscreenKeyboardType type) = 0;
    virtual void setOnscreenKeyboardVisible(bool visible) = 0;
    virtual void setOnscreenKeyboardVisible(bool visible, OnscreenKeyboardType type) = 0;

    // Vibration and orientation
    virtual void vibrate(int milliseconds) = 0;
    virtual void vibrate(std::span<const int64_t> pattern, int repeat) = 0;
    virtual void cancelVibrate() = 0;
    virtual float getAzimuth() = 0;
    virtual float getPitch() = 0;
    virtual float getRoll() = 0;
    virtual void getRotationMatrix(std::span<float> matrix) = 0;

    // The time stamp of the event being delivered, in nanoseconds of TimeUtils::nanoTime's clock.
    virtual int64_t getCurrentEventTime() = 0;

    // Keys kept from the operating system
    virtual void setCatchBackKey(bool catchBack) = 0;
    virtual bool isCatchBackKey() = 0;
    virtual void setCatchMenuKey(bool catchMenu) = 0;
    virtual bool isCatchMenuKey() = 0;
    virtual void setCatchKey(int keycode, bool catchKey) = 0;
    virtual bool isCatchKey(int keycode) = 0;

    // The receiver of the queued events, or null.
    virtual void setInputProcessor(const Ref<InputProcessor> &processor) = 0;
    virtual Ref<InputProcessor> getInputProcessor() = 0;

    // Device
    virtual bool isPeripheralAvailable(Peripheral peripheral) = 0;
    // Screen rotation in degrees.
    virtual int getRotation() = 0;
    virtual Orientation getNativeOrientation() = 0;
    virtual void setCursorCatched(bool catched) = 0;
    virtual bool isCursorCatched() = 0;
    virtual void setCursorPosition(int x, int y) = 0;
};

template <> struct EnumNames<Input::OnscreenKeyboardType> {
    static constexpr std::string_view type = "vuz::Input::OnscreenKeyboardType";
    static constexpr std::array<std::string_view, 6> names{"Default", "NumberPad", "PhonePad",
                                                           "Email",   "Password",  "URI"};
};

template <> struct EnumNames<Input::Orientation> {
    static constexpr std::string_view type = "vuz::Input::Orientation";
    static constexpr std::array<std::string_view, 2> names{"Landscape", "Portrait"};
};

template <> struct EnumNames<Input::Peripheral> {
    static constexpr std::string_view type = "vuz::Input::Peripheral";
    static constexpr std::array<std::string_view, 9> names{"HardwareKeyboard", "OnscreenKeyboard", "MultitouchScreen",
                                                           "Accelerometer",    "Compass",          "Vibrator",
                                                           "Gyroscope",        "RotationVector",   "Pressure"};
};

} // namespace vuz
