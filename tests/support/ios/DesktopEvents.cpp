/*
 * Builds SDL events by hand and puts them into SDL's queue, where they wait until the application
 * polls. Each event starts zeroed, so a field that is not set here, such as the window of a motion
 * or a key, reads as 0. Every function goes through the same push, which turns a refusal into an
 * exception.
 */
#include "support/ios/DesktopEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace vuz::test::desktop {

namespace {

void push(SDL_Event &event) {
    // SDL copies the event, so a local one will do. It returns 1 when queued, 0 when an event
    // filter dropped it and a negative number on error; the last two both throw.
    if (SDL_PushEvent(&event) != 1) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

} // namespace

void mouseButton(bool down, int x, int y, uint32_t window) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void wheel(float x, float y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // The whole-notch fields lose the fraction, which only the precise ones keep: a turn of 0.5
    // gives 0 and 0.5.
    event.wheel.x = static_cast<int>(x);
    event.wheel.y = static_cast<int>(y);
    event.wheel.preciseX = x;
    event.wheel.preciseY = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    push(event);
}

void mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void finger(int phase, int64_t finger, float x, float y) {
    SDL_Event event{};
    // Any phase other than DOWN and UP counts as motion.
    event.type = phase == DOWN ? SDL_FINGERDOWN : phase == UP ? SDL_FINGERUP : SDL_FINGERMOTION;
    // All fingers belong to one touch device, so only the finger id tells them apart.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    push(event);
}

void key(bool down, int usage, int symbol, uint16_t modifiers) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
    event.key.keysym.sym = symbol;
    event.key.keysym.mod = modifiers;
    push(event);
}

void keyStroke(int usage, uint16_t modifiers) {
    key(true, usage, 0, modifiers);
    key(false, usage, 0, modifiers);
}

void closeWindow(uint32_t window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = window;
    push(event);
}

void text(const std::string &utf8) {
    // As SDL sends it: text longer than one event holds goes in several, split between characters.
    for (size_t at = 0; at < utf8.size();) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // One byte is left for the closing zero. Empty text never enters the loop and sends
        // nothing.
        size_t end = std::min(utf8.size(), at + sizeof(event.text.text) - 1);
        // Steps back while the next piece would begin with a UTF-8 continuation byte. If a piece
        // could hold 31 bytes and a two-byte character sat at bytes 30 and 31, the piece would end
        // at 30 and the next would begin with that character. Stopping at one byte keeps the outer
        // loop advancing even on malformed text.
        while (end < utf8.size() && end > at + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            end--;
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8.substr(at, end - at).c_str());
        push(event);
        at = end;
    }
}

} // namespace vuz::test::desktop
