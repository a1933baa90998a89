/*
 * Infers a keyboard from SDL's video driver without asking for devices, so the answer is null
 * until SDL's video subsystem is initialised.
 */
#include "platform/GameController/GCKeyboard.h"

#include <SDL.h>

#include <cstring>

namespace platform {

GCKeyboard *GCKeyboard::coalescedKeyboard() {
    static GCKeyboard keyboard;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 ? &keyboard : nullptr;
}

} // namespace platform
