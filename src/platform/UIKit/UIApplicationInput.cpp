/*
 * SDL's input passes through two stages here. heldKeyFilter sees each event as it is queued and
 * drops what belongs to keys held since before the focus; route then takes the events that got
 * through, sends pointer and finger input through touch, which converts pixels to view points, and
 * sends keys through key. A key's text arrives as a separate event after its press, so route
 * collects it under the last key pressed and key hands it over with the release.
 */
#include "platform/UIKit/UIApplicationInput.h"

#include <SDL.h>

#include <chrono>

#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UTF16.h"

// Last: Xlib's macros (None, Status, KeyPress) would rename the names of the headers above.
#include <SDL_syswm.h>

namespace platform {

namespace {

// Seconds on a monotonic clock with an arbitrary start: differences between touches mean
// something, the value itself does not.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The text of a key whose typing SDL did not report: the unshifted symbol, a letter upper-cased with shift.
std::string fallbackText(const SDL_Keysym &keysym) {
    SDL_Keycode symbol = keysym.sym;
    // Only printable ASCII passes; SDL's codes for keys without a character, such as arrows, lie
    // far above 127, and Return (13) lies below 32.
    if (symbol < 32 || symbol >= 127) return "";
    char c = static_cast<char>(symbol);
    // Shift and caps lock cancel out: with both on, the A key gives "a".
    if (c >= 'a' && c <= 'z' && ((keysym.mod & KMOD_SHIFT) != 0) != ((keysym.mod & KMOD_CAPS) != 0))
        c = static_cast<char>(c - 'a' + 'A');
    return std::string(1, c);
}

} // namespace

// As SDL's filters do, returns 1 to queue the event and 0 to drop it.
int UIApplication::InputRouting::heldKeyFilter(void *data, SDL_Event *event) {
    InputRouting &routing = *static_cast<InputRouting *>(data);
    switch (event->type) {
    case SDL_SYSWMEVENT: {
        // SDL reports each X event so before it makes its own events of it; they are read here only.
        const SDL_SysWMmsg *message = event->syswm.msg;
        // Without X11 messages heldAtFocus_ stays empty, and only the pairing through pressed_ is
        // at work.
        if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
        const XEvent &x = message->msg.x11.event;
        // Cleared at every X event, so the mark covers just the SDL events made from one held
        // press.
        routing.heldPress_ = false;
        if (x.type == KeymapNotify) {
            // The server's keymap as a window gets the keyboard (or the pointer).
            routing.heldAtFocus_.reset();
            // One bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
            for (size_t code = 0; code < routing.heldAtFocus_.size(); code++)
                if ((static_cast<unsigned char>(x.xkeymap.key_vector[code / 8]) >> (code % 8)) & 1)
                    routing.heldAtFocus_.set(code);
        } else if (x.type == KeyPress) {
            // The remainder keeps the index inside the bitset, whose test throws when out of
            // range.
            routing.heldPress_ = routing.heldAtFocus_.test(x.xkey.keycode % routing.heldAtFocus_.size());
        } else if (x.type == KeyRelease) {
            // Once let go, the key's next press counts as an ordinary one.
            routing.heldAtFocus_.reset(x.xkey.keycode % routing.heldAtFocus_.size());
        }
        return 0;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        auto scancode = static_cast<size_t>(event->key.keysym.scancode);
        if (scancode >= routing.pressed_.size()) return 1;
        bool pressed = routing.pressed_.test(scancode);
        if (event->type == SDL_KEYUP) {
            routing.pressed_.reset(scancode);
            // A key whose press was dropped has no bit set, so its release is dropped as well.
            return pressed;
        }
        // Must come before the heldPress_ test: a held key's first repeat reaches SDL as a new
        // press and is dropped below, later ones carry the repeat flag and are dropped here.
        if (event->key.repeat != 0) return pressed;
        if (routing.heldPress_) return 0;
        routing.pressed_.set(scancode);
        return 1;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return !routing.heldPress_;
    default:
        return 1;
    }
}

bool UIApplication::InputRouting::route(const SDL_Event &event, UIWindow *window) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches; taking them would report the same finger
        // twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
        if (window == nullptr) return true;
        // mouseDown_ pairs the calls: a second press or a release without a press reaches no view.
        if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
            mouseDown_ = true;
            touch(*window, MOUSE_IDENTITY, CGPoint{double(event.button.x), double(event.button.y)},
                  UITouchPhase::Began);
        } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
            mouseDown_ = false;
            touch(*window, MOUSE_IDENTITY, CGPoint{double(event.button.x), double(event.button.y)},
                  UITouchPhase::Ended);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || window == nullptr) return true;
        touch(*window, MOUSE_IDENTITY, CGPoint{double(event.motion.x), double(event.motion.y)}, UITouchPhase::Moved);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (window == nullptr) return true;
        // SDL's device and finger ids together name a finger; each new contact gets a fresh
        // identity from 2 up, as 1 is the mouse.
        auto key = std::make_pair(int64_t(event.tfinger.touchId), int64_t(event.tfinger.fingerId));
        auto found = fingers_.find(key);
        UITouchPhase phase = event.type == SDL_FINGERDOWN ? UITouchPhase::Began
                             : event.type == SDL_FINGERUP ? UITouchPhase::Ended
                                                          : UITouchPhase::Moved;
        if (phase == UITouchPhase::Began) {
            if (found != fingers_.end()) return true;
            found = fingers_.emplace(key, nextFinger_++).first;
        } else if (found == fingers_.end()) {
            return true;
        }
        double scale = window->contentScaleFactor();
        // SDL gives finger positions as fractions of the window: 0.5 across 400 points at scale 2
        // is pixel 400, which touch turns back into 200 points.
        CGPoint pixels{event.tfinger.x * window->frame().size.width * scale,
                       event.tfinger.y * window->frame().size.height * scale};
        // Copied first, because erasing the entry invalidates found.
        int64_t identity = found->second;
        if (phase == UITouchPhase::Ended) fingers_.erase(found);
        touch(*window, identity, pixels, phase);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID || window == nullptr) return true;
        const std::shared_ptr<UIViewController> &root = window->rootViewController();
        if (root == nullptr || root->view() == nullptr) return true;
        // SDL counts away from the user as up; a "natural" touchpad flips both axes.
        double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // The y axis is negated because scrollWheel counts towards the user as positive: one notch
        // towards the user comes as -1 and goes on as 1.
        root->view()->scrollWheel(sign * event.wheel.preciseX, -sign * event.wheel.preciseY);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (window != nullptr) key(*window, event.key, event.type == SDL_KEYDOWN);
        return true;
    case SDL_TEXTINPUT: {
        std::string text = event.text.text;
        // Appended, since one press can bring several text events; with no key down the text goes
        // only to a text field.
        if (lastDown_ >= 0) typed_[lastDown_] += text;
        if (UITextField *field = UITextField::firstResponder()) field->insertText(utf::toUtf16(text));
        return true;
    }
    case SDL_TEXTEDITING:
        return true;
    default:
        return false;
    }
}

void UIApplication::InputRouting::touch(UIWindow &window, int64_t identity, CGPoint pixels, UITouchPhase phase) {
    const std::shared_ptr<UIViewController> &root = window.rootViewController();
    if (root == nullptr || root->view() == nullptr) return;
    UIView &view = *root->view();
    double scale = window.contentScaleFactor();
    UITouch touch;
    touch.identity = identity;
    // Pixel 300 at scale 2 is point 150 in the window, and 100 in a view whose origin is at 50.
    touch.location = CGPoint{pixels.x / scale - view.frame().origin.x, pixels.y / scale - view.frame().origin.y};
    touch.phase = phase;
    touch.timestamp = now();
    UITouchSet touches{touch};
    switch (phase) {
    case UITouchPhase::Began:
        view.touchesBegan(touches, nullptr);
        break;
    case UITouchPhase::Moved:
    case UITouchPhase::Stationary:
        view.touchesMoved(touches, nullptr);
        break;
    case UITouchPhase::Ended:
        view.touchesEnded(touches, nullptr);
        break;
    case UITouchPhase::Cancelled:
        view.touchesCancelled(touches, nullptr);
        break;
    }
}

void UIApplication::InputRouting::key(UIWindow &window, const SDL_KeyboardEvent &event, bool down) {
    int scancode = event.keysym.scancode;
    // Scancode 0 is SDL's unknown key; the upper bound protects the indexing of typed_.
    if (scancode <= 0 || scancode >= static_cast<int>(typed_.size())) return;
    // The text field being edited takes the editing keys, repeats included.
    if (UITextField *field = UITextField::firstResponder()) {
        if (scancode == SDL_SCANCODE_BACKSPACE || scancode == SDL_SCANCODE_RETURN ||
            scancode == SDL_SCANCODE_KP_ENTER) {
            if (down && scancode == SDL_SCANCODE_BACKSPACE) field->deleteBackward();
            // Unlike Backspace, Return acts once per press, but its repeats and the releases of
            // both are still swallowed here.
            if (down && scancode != SDL_SCANCODE_BACKSPACE && event.repeat == 0) field->returnKey();
            return;
        }
    }
    if (event.repeat != 0) return;
    const std::shared_ptr<UIViewController> &root = window.rootViewController();
    if (root == nullptr) return;
    UIPress press;
    // A press starts without characters, because its text has not arrived yet.
    press.key = UIKey{scancode, "", 0};
    if (down) {
        // Drops text left from an earlier press, then makes this key the one that route credits
        // with the text that follows.
        typed_[scancode].clear();
        lastDown_ = scancode;
        UIPressSet presses{press};
        root->pressesBegan(&presses, nullptr);
        return;
    }
    // With Ctrl+C, for example, SDL may report no text, and the fallback gives "c".
    press.key->characters = typed_[scancode].empty() ? fallbackText(event.keysym) : typed_[scancode];
    typed_[scancode].clear();
    // Only the latest key clears this: with A down, then B down, releasing A leaves B collecting
    // its text.
    if (lastDown_ == scancode) lastDown_ = -1;
    UIPressSet presses{press};
    root->pressesEnded(&presses, nullptr);
}

} // namespace platform
