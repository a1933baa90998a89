/*
 * Keeps one file-wide pointer to the field being edited and offers each keyboard edit to its
 * delegate before changing the text.
 */
#include "platform/UIKit/UITextField.h"

#include <SDL.h>

namespace platform {

namespace {

UITextField *responder = nullptr;

} // namespace

// Clears the pointer without asking the delegate, so that no key reaches a destroyed field.
UITextField::~UITextField() {
    if (responder == this) responder = nullptr;
}

bool UITextField::becomeFirstResponder() {
    // The field being edited must give way first; if its delegate refuses, it stays the responder.
    if (responder != nullptr && responder != this && !responder->resignFirstResponder()) return false;
    responder = this;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    return true;
}

bool UITextField::resignFirstResponder() {
    if (responder != this) return true;
    if (delegate != nullptr && !delegate->shouldEndEditing(*this)) return false;
    responder = nullptr;
    return true;
}

bool UITextField::isFirstResponder() const {
    return responder == this;
}

UITextField *UITextField::firstResponder() {
    return responder;
}

void UITextField::insertText(const std::u16string &text) {
    // An empty range at the end: typing inserts and replaces nothing.
    NSRange range{static_cast<int64_t>(text_.size()), 0};
    if (delegate == nullptr || delegate->shouldChangeCharacters(*this, range, text)) text_ += text;
}

void UITextField::deleteBackward() {
    if (text_.empty()) return;
    // A character outside the basic plane goes as one: both of its units.
    size_t length = text_.size() >= 2 && text_.back() >= 0xDC00 && text_.back() <= 0xDFFF ? 2 : 1;
    // For "a" followed by a surrogate pair, size 3, the range is location 1, length 2, and "a"
    // remains.
    NSRange range{static_cast<int64_t>(text_.size() - length), static_cast<int64_t>(length)};
    if (delegate == nullptr || delegate->shouldChangeCharacters(*this, range, u""))
        text_.erase(static_cast<size_t>(range.location));
}

void UITextField::returnKey() {
    if (delegate != nullptr) delegate->shouldReturn(*this);
}

} // namespace platform
