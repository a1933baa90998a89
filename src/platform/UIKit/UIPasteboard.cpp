/*
 * Passes text to and from SDL's clipboard, keeping no copy of its own.
 */
#include "platform/UIKit/UIPasteboard.h"

#include <SDL.h>

namespace platform {

UIPasteboard &UIPasteboard::generalPasteboard() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char *text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    // SDL hands over a buffer the caller must free, hence the copy.
    std::string copy = text;
    SDL_free(text);
    return copy;
}

void UIPasteboard::setString(const std::string &text) {
    // Passed as a C string, so text after an embedded NUL is lost.
    SDL_SetClipboardText(text.c_str());
}

bool UIPasteboard::hasStrings() const {
    return SDL_HasClipboardText() == SDL_TRUE;
}

} // namespace platform
