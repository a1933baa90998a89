/*
 * Turns the platform's touch, scroll, key and text callbacks into engine input. Touch and key
 * callbacks update the state that can be polled at once and queue pooled events, under touchLock_
 * and keyLock_; processEvents later hands the queues to the current input processor, touches
 * first, then scrolling, then keys. Polled state can therefore be ahead of the event being
 * delivered. Text from the on-screen keyboard skips the queues: the delegate of a hidden text
 * field calls the processor directly. Most callbacks end by asking for a frame, so that input is
 * noticed even when rendering is not continuous.
 */
#include "backends/ios/DefaultIOSInput.h"

#include <algorithm>

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/AudioToolbox/AudioServices.h"
#include "platform/GameController/GCKeyboard.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIScreen.h"
#include "vuz/Graphics.h"
#include "vuz/InputProcessor.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Pool.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz {

namespace {

const std::string INPUT_TAG = "IOSInput";

// Supplies the pools with new events when they have none to reuse. A reused event may still carry
// old values, so whoever obtains one sets each field that delivery will read.
template <class T> class EventPool : public Pool {
public:
    EventPool(int32_t initialCapacity, int32_t max) : Pool(initialCapacity, max) {}
    Ref<Object> newObject() override { return make<T>(); }
};

// Engine key codes by keyboard usage (USB HID page 7); 0 where the usage has none.
std::array<uint8_t, 256> keyTable() {
    // Starts as all zeros, so a usage not listed below counts as having no engine key.
    std::array<uint8_t, 256> t{};
    // The letters are consecutive on both sides: usage 0x04 (A) gives 29 and 0x1D (Z) gives 54.
    for (int i = 0; i < 26; i++)
        t[0x04 + i] = static_cast<uint8_t>(29 + i);
    // Digits 1 to 9 of the main row (0x1E on) and of the keypad (0x59 on) share the codes 8 to 16,
    // so a processor can't tell the two apart.
    for (int i = 0; i < 9; i++) {
        t[0x1E + i] = static_cast<uint8_t>(8 + i);
        t[0x59 + i] = static_cast<uint8_t>(8 + i);
    }
    // Zero stands apart because the usages place it after nine, while the engine's codes place it
    // before one. The keypad's zero, 0x62, gets the same 7 below.
    t[0x27] = 7;
    t[0x28] = 66;
    t[0x29] = 111;
    t[0x2A] = 67;
    t[0x2B] = 61;
    t[0x2C] = 62;
    // Usages 0x2D to 0x31 become 69 to 73.
    for (int i = 0; i < 5; i++)
        t[0x2D + i] = static_cast<uint8_t>(69 + i);
    t[0x32] = 18;
    t[0x33] = 74;
    t[0x34] = 75;
    t[0x35] = 68;
    t[0x36] = 55;
    t[0x37] = 56;
    t[0x38] = 76;
    t[0x39] = 115;
    // F1 to F12 become 131 to 142, and F13 to F24, which have their own usage range, become 183 to
    // 194. All of them still fit the table's unsigned byte.
    for (int i = 0; i < 12; i++) {
        t[0x3A + i] = static_cast<uint8_t>(131 + i);
        t[0x68 + i] = static_cast<uint8_t>(183 + i);
    }
    t[0x46] = 120;
    t[0x47] = 116;
    t[0x48] = 121;
    t[0x49] = 124;
    t[0x4A] = 3;
    t[0x4B] = 92;
    t[0x4C] = 112;
    t[0x4D] = 123;
    t[0x4E] = 93;
    // The arrows run in opposite directions: usages 0x4F to 0x52 are right, left, down, up, and
    // the codes fall from 22 to 19.
    t[0x4F] = 22;
    t[0x50] = 21;
    t[0x51] = 20;
    t[0x52] = 19;
    t[0x53] = 143;
    // The keypad's operators, usages 0x54 to 0x57, become 154 to 157.
    for (int i = 0; i < 4; i++)
        t[0x54 + i] = static_cast<uint8_t>(154 + i);
    t[0x58] = 160;
    t[0x62] = 7;
    t[0x63] = 158;
    t[0x64] = 73;
    t[0x65] = 82;
    t[0x66] = 26;
    t[0x67] = 161;
    // Shares 131 with F1 (0x3A). Several usages lead to one code, so the table can't be turned
    // round to find a usage from a code.
    t[0x75] = 131;
    t[0x76] = 82;
    t[0x77] = 109;
    t[0x78] = 86;
    t[0x7E] = 84;
    t[0x7F] = 91;
    t[0x80] = 24;
    t[0x81] = 25;
    t[0x85] = 159;
    t[0x86] = 161;
    // Like 0x9B and 0x9E below, a second usage for a code already given: 67 is also 0x2A, 111 is
    // also 0x29 and 66 is also 0x28.
    t[0x99] = 67;
    t[0x9B] = 111;
    t[0x9C] = 28;
    t[0x9E] = 66;
    // Modifiers, left side from 0xE0 and right side from 0xE4. Usages 0xE3 and 0xE7 keep 0, so
    // onKey queues nothing for them.
    t[0xE0] = 129;
    t[0xE1] = 59;
    t[0xE2] = 57;
    t[0xE4] = 130;
    t[0xE5] = 60;
    t[0xE6] = 58;
    return t;
}

} // namespace

// Companions

bool DefaultIOSInput::KeyboardTextDelegate::shouldEndEditing(platform::UITextField &textField) {
    // Puts the one-character filler back for the next session. With a character in the field a
    // backspace has something to delete, and so is reported as a change of length 1.
    textField.setText(u"x");
    input_.requestRendering();
    return true;
}

// Replays an edit of the hidden field as typed characters: a backspace for each character removed,
// then the new text. Replacing three characters with "ab" gives 8, 8, 8, "a", "b".
bool DefaultIOSInput::KeyboardTextDelegate::shouldChangeCharacters(platform::UITextField &, platform::NSRange range,
                                                                   const std::u16string &replacement) {
    for (int64_t i = 0; i < range.length; i++)
        input_.typed(8);
    // A pure deletion is refused after it has been reported, so the field keeps its text and the
    // next backspace again has something to delete.
    if (replacement.empty()) {
        if (range.length > 0) input_.requestRendering();
        return false;
    }
    // Goes by UTF-16 unit: a character outside the basic plane arrives as two calls.
    for (char16_t c : replacement)
        input_.typed(c);
    input_.requestRendering();
    return true;
}

// Reports the return key as a key press and a typed carriage return, and returns false so that the
// field does nothing of its own with it.
bool DefaultIOSInput::KeyboardTextDelegate::shouldReturn(platform::UITextField &) {
    // Done before the processor is told, so a processor that opens the keyboard again from its
    // handler has the last word.
    if (input_.keyboardCloseOnReturn_) input_.setOnscreenKeyboardVisible(false);
    if (Ref<InputProcessor> processor = input_.inputProcessor_) {
        processor->keyDown(Keys::ENTER);
        processor->keyTyped(13);
    }
    input_.requestRendering();
    return false;
}

void DefaultIOSInput::AccelerationListener::didAccelerate(platform::UIAccelerometer &,
                                                          const platform::UIAcceleration &acceleration) {
    // The platform reports multiples of gravity with the opposite sign; times -10 gives roughly
    // metres per second squared. A reading of 0.5 is stored as -5.
    input_.acceleration_[0] = static_cast<float>(acceleration.x) * 10 * -1;
    input_.acceleration_[1] = static_cast<float>(acceleration.y) * 10 * -1;
    input_.acceleration_[2] = static_cast<float>(acceleration.z) * 10 * -1;
}

// Construction

DefaultIOSInput::DefaultIOSInput(IOSApplication &app)
    : app_(app), config_(app.getConfiguration()), touchEventPool_(make<EventPool<TouchEvent>>(16, INT32_MAX)),
      keyEventPool_(make<EventPool<KeyEvent>>(16, 1000)), keyboardCloseOnReturn_(config_.keyboardCloseOnReturn),
      textDelegate_(std::make_unique<KeyboardTextDelegate>(*this)) {}

// The text field is shared with the view and may outlive this object, yet holds a plain pointer to
// the delegate owned here. The accelerometer is shared by the whole process, so its delegate is
// cleared only if it is still this object's.
DefaultIOSInput::~DefaultIOSInput() {
    if (textfield_ != nullptr) textfield_->delegate = nullptr;
    platform::UIAccelerometer &accelerometer = platform::UIAccelerometer::sharedAccelerometer();
    if (accelerometerDelegate_ != nullptr && accelerometer.delegate() == accelerometerDelegate_)
        accelerometer.setDelegate(nullptr);
}

// Peripherals

void DefaultIOSInput::setupPeripherals() {
    setupAccelerometer();
    setupCompass();
    std::string model = platform::UIDevice::currentDevice().model();
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
    // An exact match after lowering the case: "iPhone" counts, "iPad" or a longer name containing
    // "iphone" does not.
    hasVibrator_ = model == "iphone";
    // Force touch is asked for only from system version 9 on; below that pressureSupported_ keeps
    // its initial value.
    if (app_.getVersion() >= 9)
        pressureSupported_ =
            platform::UIScreen::mainScreen().forceTouchCapability() == platform::UIForceTouchCapability::Available;
}

void DefaultIOSInput::setupAccelerometer() {
    // With the accelerometer off, the delegate stays null, which the destructor checks for, and
    // the shared accelerometer is left alone.
    if (!config_.useAccelerometer) return;
    accelerometerDelegate_ = std::make_shared<AccelerationListener>(*this);
    platform::UIAccelerometer &accelerometer = platform::UIAccelerometer::sharedAccelerometer();
    // The same pointer is kept in accelerometerDelegate_, so that the destructor can recognise its
    // own registration.
    accelerometer.setDelegate(accelerometerDelegate_);
    accelerometer.updateInterval = static_cast<double>(config_.accelerometerUpdate);
}

// The duration is ignored: the system sound has a fixed length.
void DefaultIOSInput::vibrate(int) {
    platform::AudioServicesPlaySystemSound(platform::kSystemSoundID_Vibrate);
}

bool DefaultIOSInput::isPeripheralAvailable(Peripheral peripheral) {
    switch (peripheral) {
    case Peripheral::Accelerometer:
        // Answers from the configuration, as that decides whether a listener is registered at all.
        return config_.useAccelerometer;
    case Peripheral::MultitouchScreen:
    case Peripheral::OnscreenKeyboard:
        return true;
    case Peripheral::Vibrator:
        return hasVibrator_;
    case Peripheral::Compass:
        return compassSupported_;
    case Peripheral::Pressure:
        return pressureSupported_;
    case Peripheral::HardwareKeyboard:
        // The keyboard query exists from version 14 on. Before that a keyboard is known only by
        // its use, so the answer stays false until onKey has seen the first key with an engine
        // code.
        if (app_.getVersion() < 14) return hadHardwareKeyEvent_;
        return platform::GCKeyboard::coalescedKeyboard() != nullptr;
    default:
        return false;
    }
}

int DefaultIOSInput::getRotation() {
    platform::UIApplication *uiApp = app_.getUIApplication();
    // Without an application object the screen counts as upright, giving 0.
    switch (uiApp != nullptr ? uiApp->statusBarOrientation() : platform::UIInterfaceOrientationPortrait) {
    case platform::UIInterfaceOrientationLandscapeLeft:
        return 270;
    case platform::UIInterfaceOrientationPortraitUpsideDown:
        return 180;
    case platform::UIInterfaceOrientationLandscapeRight:
        return 90;
    default:
        return 0;
    }
}

// Pointers

void DefaultIOSInput::checkPointer(int pointer) {
    // Guards the slot arrays: valid pointers are 0 to MAX_TOUCHES - 1, and each getter that takes
    // a pointer calls this before it indexes.
    if (pointer < 0 || pointer >= MAX_TOUCHES)
        throw IndexException("Index " + toText(pointer) + " out of bounds for length " + toText(MAX_TOUCHES));
}

// Gives the newest position the callbacks have stored. With two moves queued, a processor handling
// the first already reads the second's position here; the event's own coordinates are passed to
// its handler.
int DefaultIOSInput::getX(int pointer) {
    checkPointer(pointer);
    return touchX_[pointer];
}

// The step between the last two reports of this finger, not the distance over a frame: reports at
// 100, 104 and 110 leave 6.
int DefaultIOSInput::getDeltaX(int pointer) {
    checkPointer(pointer);
    return deltaX_[pointer];
}

int DefaultIOSInput::getY(int pointer) {
    checkPointer(pointer);
    return touchY_[pointer];
}

int DefaultIOSInput::getDeltaY(int pointer) {
    checkPointer(pointer);
    return deltaY_[pointer];
}

bool DefaultIOSInput::isTouched() {
    // A slot holds the identity of the touch that owns it, and 0 marks it free.
    return std::any_of(touchDown_.begin(), touchDown_.end(), [](int64_t handle) { return handle != 0; });
}

bool DefaultIOSInput::isTouched(int pointer) {
    checkPointer(pointer);
    return touchDown_[pointer] != 0;
}

// Without force support a finger that is down reads 1; a lifted finger reads 0 in either case.
float DefaultIOSInput::getPressure(int pointer) {
    checkPointer(pointer);
    return pressures_[pointer];
}

// Touches

void DefaultIOSInput::onTouch(const platform::UITouchSet &touches) {
    // The events are queued before the frame is requested, so that frame's processEvents can find
    // them.
    toTouchEvents(touches);
    requestRendering();
}

void DefaultIOSInput::onScroll(float amountX, float amountY) {
    {
        // Scrolling is summed instead of queued: steps of 3 and 4 between two deliveries arrive as
        // one call with 7. The inner block releases the lock before the frame is requested.
        std::lock_guard guard(touchLock_);
        scrollX_ += amountX;
        scrollY_ += amountY;
    }
    requestRendering();
}

// Takes the lowest free slot, so numbers are reused: with fingers 0 and 1 down, lifting 0 makes
// the next finger 0 again. The caller must hold touchLock_ until it has claimed the slot.
int DefaultIOSInput::getFreePointer() {
    for (int i = 0; i < MAX_TOUCHES; i++)
        if (touchDown_[i] == 0) return i;
    return POINTER_NOT_FOUND;
}

// Finds the slot claimed when the touch began. A touch that got no slot, because all were taken,
// ends up here on its later phases; the slots are logged and the caller drops the event.
int DefaultIOSInput::findPointer(const platform::UITouch &touch) {
    for (int i = 0; i < MAX_TOUCHES; i++)
        if (touchDown_[i] == touch.identity) return i;
    std::string slots;
    for (int i = 0; i < MAX_TOUCHES; i++)
        slots += toText(i) + ":" + toText(touchDown_[i]) + " ";
    app_.error(INPUT_TAG, "Pointer ID lookup failed: " + toText(touch.identity) + ", " + slots);
    return POINTER_NOT_FOUND;
}

// Updates the slots and queues one event for each touch that has a slot. Coordinates are relative
// to the screen bounds, in points or pixels as configured.
void DefaultIOSInput::toTouchEvents(const platform::UITouchSet &touches) {
    IOSScreenBounds bounds = app_.getScreenBounds();
    bool pixels = config_.hdpiMode == HdpiMode::Pixels;
    float scale = app_.getPixelsPerPoint();
    for (const platform::UITouch &touch : touches) {
        platform::CGPoint location = touch.locationInView(nullptr);
        int x = toInt(location.x - bounds.x);
        int y = toInt(location.y - bounds.y);
        // Scaling comes after the conversion to whole points, so at scale 3 point 10 becomes pixel
        // 30 and positions between points are not kept.
        if (pixels) {
            x = toInt(static_cast<float>(x) * scale);
            y = toInt(static_cast<float>(y) * scale);
        }
        float pressure = pressureSupported_ ? static_cast<float>(touch.force) : 1.0f;

        // Taken anew for each touch. It covers the pool, the slots and the queue together, as
        // processEvents uses the same pool and queue.
        std::lock_guard guard(touchLock_);
        platform::UITouchPhase phase = touch.phase;
        Ref<TouchEvent> event = touchEventPool_->obtain<TouchEvent>();
        event->x = x;
        event->y = y;
        event->phase = phase;
        // Seconds to nanoseconds: 1.5 becomes 1500000000.
        event->timestamp = toLong(touch.timestamp * 1000000000.0);
        // Remains in place if no slot is found, which is what the check after the switch goes by.
        event->pointer = POINTER_NOT_FOUND;
        switch (phase) {
        case platform::UITouchPhase::Began: {
            int pointer = getFreePointer();
            // A finger beyond the slots is dropped, not thrown into the system's callback.
            if (pointer == POINTER_NOT_FOUND) {
                app_.error(INPUT_TAG, "Couldn't find free pointer id!");
                break;
            }
            event->pointer = pointer;
            touchDown_[pointer] = touch.identity;
            touchX_[pointer] = x;
            touchY_[pointer] = y;
            // Clears what the slot's previous finger may have left, so a new touch starts without
            // movement.
            deltaX_[pointer] = 0;
            deltaY_[pointer] = 0;
            pressures_[pointer] = pressure;
            numTouched_++;
            break;
        }
        case platform::UITouchPhase::Moved:
        // A resting finger is handled as a move. At an unchanged position its delta becomes 0,
        // which ends the last movement, and it is still delivered as a drag.
        case platform::UITouchPhase::Stationary: {
            int pointer = findPointer(touch);
            event->pointer = pointer;
            if (pointer == POINTER_NOT_FOUND) break;
            // The deltas need the old position, so they are taken before it is overwritten.
            deltaX_[pointer] = x - touchX_[pointer];
            deltaY_[pointer] = y - touchY_[pointer];
            touchX_[pointer] = x;
            touchY_[pointer] = y;
            pressures_[pointer] = pressure;
            break;
        }
        case platform::UITouchPhase::Ended:
        case platform::UITouchPhase::Cancelled: {
            int pointer = findPointer(touch);
            event->pointer = pointer;
            if (pointer == POINTER_NOT_FOUND) break;
            // Frees the slot at once, perhaps before the lift is delivered. The queued event
            // carries its own pointer number, so a new finger in the same slot doesn't disturb it.
            // The last position stays readable.
            touchDown_[pointer] = 0;
            touchX_[pointer] = x;
            touchY_[pointer] = y;
            deltaX_[pointer] = 0;
            deltaY_[pointer] = 0;
            pressures_[pointer] = 0;
            numTouched_--;
            break;
        }
        }
        // An event without a slot goes straight back to the pool, so every queued event has a
        // valid pointer.
        if (event->pointer == POINTER_NOT_FOUND)
            touchEventPool_->free(event);
        else
            touchEvents_.add(event);
    }
}

// Keys

int DefaultIOSInput::getVuzKeyCode(const std::optional<platform::UIKey> &key) {
    // Built on the first call and kept; the language makes this initialisation happen once even
    // with several threads.
    static const std::array<uint8_t, 256> table = keyTable();
    // The bounds are checked before the cast, which would turn a negative code into a huge index.
    if (!key || key->keyCode < 0 || key->keyCode >= 256) return 0;
    return table[static_cast<size_t>(key->keyCode)];
}

// Queues the events of a hardware key and tells the caller whether the key is one the engine
// catches. A press gives KEY_DOWN; a release gives KEY_UP followed by KEY_TYPED, so characters
// come on release. A key without an engine code queues nothing.
bool DefaultIOSInput::onKey(const std::optional<platform::UIKey> &key, bool down) {
    if (!key) return false;
    int code = getVuzKeyCode(key);
    if (code != 0) {
        // Covers the pool, the queue and the pressed-key state, so that processEvents never sees a
        // release without its typed event.
        std::lock_guard guard(keyLock_);
        hadHardwareKeyEvent_ = true;
        int64_t time = TimeUtils::nanoTime();
        Ref<KeyEvent> event = keyEventPool_->obtain<KeyEvent>();
        event->timeStamp = time;
        event->keyChar = 0;
        event->keyCode = code;
        event->type = down ? KeyEvent::KEY_DOWN : KeyEvent::KEY_UP;
        keyEvents_.add(event);
        if (down) {
            keyPressed(code);
        } else {
            char16_t character = 0;
            // These three get fixed control characters, whatever text the platform attaches to the
            // key.
            if (code == Keys::BACKSPACE) {
                character = 8;
            } else if (code == Keys::FORWARD_DEL) {
                character = 127;
            } else if (code == Keys::ENTER) {
                character = 13;
            } else {
                std::u16string text = toUtf16(key->characters);
                // Only text of exactly one UTF-16 unit counts as a character. For anything else,
                // such as an arrow key's name, the typed event is still queued, with character 0.
                if (text.size() == 1) character = text[0];
            }
            Ref<KeyEvent> typed = keyEventPool_->obtain<KeyEvent>();
            typed->timeStamp = time;
            typed->type = KeyEvent::KEY_TYPED;
            typed->keyCode = code;
            typed->keyChar = character;
            keyEvents_.add(typed);
            // The polled state changes here, while the queued events wait for delivery.
            keyReleased(code);
        }
    }
    return isCatchKey(code);
}

// Delivery

void DefaultIOSInput::processEvents() {
    {
        // Held while the processor is called, so touches reported meanwhile wait and the queue
        // can't change under the loop.
        std::lock_guard guard(touchLock_);
        // True only for the delivery in which a touch began: cleared here, set again by a Began
        // event below.
        justTouched_ = false;
        for (int32_t i = 0; i < touchEvents_.size; i++) {
            const Ref<TouchEvent> &event = touchEvents_.items[i];
            currentEventTimeStamp_ = event->timestamp;
            // Held for the call: a processor may replace itself (a screen switch) while it handles the event.
            Ref<InputProcessor> processor = inputProcessor_;
            switch (event->phase) {
            case platform::UITouchPhase::Began:
                if (processor != nullptr) processor->touchDown(event->x, event->y, event->pointer, 0);
                if (numTouched_ >= 1) justTouched_ = true;
                break;
            case platform::UITouchPhase::Ended:
            case platform::UITouchPhase::Cancelled:
                if (processor != nullptr) processor->touchUp(event->x, event->y, event->pointer, 0);
                break;
            case platform::UITouchPhase::Moved:
            case platform::UITouchPhase::Stationary:
                if (processor != nullptr) processor->touchDragged(event->x, event->y, event->pointer);
                break;
            }
        }
        // One by one: freeAll would copy the queue.
        for (int32_t i = 0; i < touchEvents_.size; i++)
            touchEventPool_->free(touchEvents_.items[i]);
        // Done after the events are freed, so that the queue no longer refers to objects the pool
        // may hand out again.
        touchEvents_.clear();
        if (scrollX_ != 0 || scrollY_ != 0) {
            float amountX = scrollX_, amountY = scrollY_;
            // Zeroed before the call, so the amount is delivered once even if the processor
            // throws.
            scrollX_ = scrollY_ = 0;
            if (Ref<InputProcessor> processor = inputProcessor_) processor->scrolled(amountX, amountY);
        }
    }
    std::lock_guard guard(keyLock_);
    startKeyDelivery();
    for (int32_t i = 0; i < keyEvents_.size; i++) {
        const Ref<KeyEvent> &event = keyEvents_.items[i];
        currentEventTimeStamp_ = event->timeStamp;
        // Fetched again for each event, so after a screen switch the remaining keys go to the new
        // processor; the reference keeps the old one alive until its call returns.
        Ref<InputProcessor> processor = inputProcessor_;
        switch (event->type) {
        case KeyEvent::KEY_DOWN:
            if (processor != nullptr) processor->keyDown(event->keyCode);
            // Runs after the processor's handler, and also when there is no processor.
            keyDownDelivered(event->keyCode);
            break;
        case KeyEvent::KEY_UP:
            if (processor != nullptr) processor->keyUp(event->keyCode);
            break;
        case KeyEvent::KEY_TYPED:
            // While the on-screen keyboard is up, the text field's delegate reports the
            // characters; sending these too would type each one twice.
            if (!softkeyboardActive_ && processor != nullptr) processor->keyTyped(event->keyChar);
            break;
        }
    }
    for (int32_t i = 0; i < keyEvents_.size; i++)
        keyEventPool_->free(keyEvents_.items[i]);
    keyEvents_.clear();
}

// On-screen keyboard and text entry

void DefaultIOSInput::requestRendering() {
    // Before the graphics exist there is no frame to ask for, and the request is dropped.
    if (Graphics *graphics = app_.getGraphics()) graphics->requestRendering();
}

void DefaultIOSInput::typed(char16_t character) {
    // Calls the processor immediately, on the text field's callback, without queue or lock.
    if (Ref<InputProcessor> processor = inputProcessor_) processor->keyTyped(character);
}

platform::UIKeyboardType DefaultIOSInput::getIosInputType(OnscreenKeyboardType type) {
    switch (type) {
    case OnscreenKeyboardType::NumberPad:
        return platform::UIKeyboardType::NumberPad;
    case OnscreenKeyboardType::PhonePad:
        return platform::UIKeyboardType::PhonePad;
    case OnscreenKeyboardType::Email:
        return platform::UIKeyboardType::EmailAddress;
    case OnscreenKeyboardType::URI:
        return platform::UIKeyboardType::URL;
    // Password also lands here: it uses the ordinary keyboard, and its text is masked by the
    // field's own secureTextEntry.
    default:
        return platform::UIKeyboardType::Default;
    }
}

void DefaultIOSInput::createDefaultTextField() {
    textfield_ = std::make_shared<platform::UITextField>(platform::CGRectMake(10, 10, 100, 50));
    textfield_->keyboardType = platform::UIKeyboardType::Default;
    textfield_->returnKeyType = platform::UIReturnKeyType::Done;
    // Capitalisation, correction and spell checking are off so that the system doesn't alter the
    // text: each alteration would reach the game as backspaces and typed characters.
    textfield_->autocapitalizationType = platform::UITextAutocapitalizationType::None;
    textfield_->autocorrectionType = platform::UITextAutocorrectionType::No;
    textfield_->spellCheckingType = platform::UITextSpellCheckingType::No;
    // The field exists only to receive the keyboard's input; the game draws its own text.
    textfield_->hidden = true;
    textfield_->setText(u"x");
    if (Ref<IOSUIViewController> controller = app_.getUIViewController())
        if (controller->view() != nullptr) controller->view()->addSubview(textfield_);
}

const std::shared_ptr<platform::UITextField> &DefaultIOSInput::getKeyboardTextField() {
    // Made on first use and then kept, so callers may change its settings and find them again.
    if (textfield_ == nullptr) createDefaultTextField();
    return textfield_;
}

void DefaultIOSInput::setOnscreenKeyboardVisible(bool visible) {
    setOnscreenKeyboardVisible(visible, OnscreenKeyboardType::Default);
}

void DefaultIOSInput::setOnscreenKeyboardVisible(bool visible, OnscreenKeyboardType type) {
    // Called for its effect: it makes sure textfield_ exists before it is used below.
    getKeyboardTextField();
    // From here on processEvents holds back the typed events of hardware keys, or lets them
    // through again.
    softkeyboardActive_ = visible;
    if (visible) {
        // Set before the field becomes first responder, as that is when the keyboard is shown.
        textfield_->keyboardType = getIosInputType(type);
        textfield_->becomeFirstResponder();
        textfield_->delegate = textDelegate_.get();
    } else {
        // The delegate is left in place, so shouldEndEditing still runs and restores the filler.
        textfield_->resignFirstResponder();
    }
}

void DefaultIOSInput::getTextInput(const Ref<TextInputListener> &listener, const std::string &title,
                                   const std::string &text, const std::string &hint) {
    getTextInput(listener, title, text, hint, OnscreenKeyboardType::Default);
}

void DefaultIOSInput::getTextInput(const Ref<TextInputListener> &listener, const std::string &title,
                                   const std::string &text, const std::string &hint, OnscreenKeyboardType type) {
    // Building is separate from showing, and the alert is shown only if there is a view controller
    // to present it.
    std::shared_ptr<platform::UIAlertController> alert = buildUIAlertController(listener, title, text, hint, type);
    if (Ref<IOSUIViewController> controller = app_.getUIViewController())
        controller->presentViewController(alert, true, nullptr);
}

std::shared_ptr<platform::UIAlertController>
DefaultIOSInput::buildUIAlertController(const Ref<TextInputListener> &listener, const std::string &title,
                                        const std::string &text, const std::string &hint, OnscreenKeyboardType type) {
    auto alert = std::make_shared<platform::UIAlertController>(title, text, platform::UIAlertControllerStyle::Alert);
    // Captures this call's arguments by reference, so the callback must not be kept and run after
    // this function has returned.
    alert->addTextField([&](platform::UITextField &field) {
        field.placeholder = hint;
        field.setText(toUtf16(text));
        field.keyboardType = getIosInputType(type);
        if (type == OnscreenKeyboardType::Password) field.secureTextEntry = true;
    });
    // The field, not the alert: the alert holds its actions, which must not hold it back.
    std::shared_ptr<platform::UITextField> field = alert->textFields().front();
    // The text is read when the button is pressed, so the listener gets what the user has typed by
    // then, as UTF-8. The action shares ownership of listener and field, which keeps both alive
    // until then.
    alert->addAction(platform::UIAlertAction{
        "Ok", platform::UIAlertActionStyle::Default,
        [listener, field](const platform::UIAlertAction &) { listener->input(toUtf8(field->text())); }});
    // Reports the refusal without text; it needs the listener only.
    alert->addAction(platform::UIAlertAction{"Cancel", platform::UIAlertActionStyle::Cancel,
                                             [listener](const platform::UIAlertAction &) { listener->canceled(); }});
    return alert;
}

} // namespace vuz
