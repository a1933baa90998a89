/*
 * Runs a text input shown on one line: it holds UTF-16 text with a cursor and a selection anchor,
 * edits them from key, pointer and clipboard input, and draws the part that fits. Input reaches
 * the click listener, which works on the field through the editing methods; changeText announces
 * an edit and can take it back. After an edit updateDisplayText rebuilds the glyph positions, and
 * the next draw has calculateOffsets turn them into a scroll and a visible range. A style with a
 * font must be set before text, because pasting and measuring read it. Two timer tasks blink the
 * cursor and repeat held keys.
 */
#include "vuz/scenes/scene2d/ui/TextField.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <unicode/uchar.h>

#include "vuz/Application.h"
#include "vuz/Graphics.h"
#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/Clipboard.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::TextField::TextFieldStyle) {
    using T = vuz::TextField::TextFieldStyle;
    type.nested()
        .constructor()
        .field("font", &T::font)
        .field("fontColor", &T::fontColor)
        .field("focusedFontColor", &T::focusedFontColor)
        .field("disabledFontColor", &T::disabledFontColor)
        .field("background", &T::background)
        .field("focusedBackground", &T::focusedBackground)
        .field("disabledBackground", &T::disabledBackground)
        .field("cursor", &T::cursor)
        .field("selection", &T::selection)
        .field("messageFont", &T::messageFont)
        .field("messageFontColor", &T::messageFontColor);
}

VUZ_TYPE(vuz::TextField) {
    type.base<vuz::Actor>().method("getStyle", &vuz::TextField::getStyle).method("setStyle", &vuz::TextField::setStyle);
}

namespace vuz {

namespace {

using namespace align_bits;
using Keys = Input::Keys;

// Counts UTF-16 code units, as do the cursor, the selection anchor and the maximum length, so a
// character that needs a surrogate pair takes up two positions.
int32_t lengthOf(const std::u16string &text) {
    return static_cast<int32_t>(text.size());
}

// No value means there is nothing to paste, and paste then leaves a selection alone; an empty
// string would still make it delete the selection.
std::optional<std::u16string> clipboardContents(Clipboard *clipboard) {
    if (!clipboard || !clipboard->hasContents()) return std::nullopt;
    return toUtf16(clipboard->getContents());
}

// Depth first over the actors in child order: the best field after currentCoords (below, or to the right on
// the same row; above, or to the left, going up).
TextField *findNextTextField(const SnapshotArray<Ref<Actor>> &actors, TextField *best, Vector2 &bestCoords,
                             const Vector2 &currentCoords, bool up, const TextField *current) {
    for (int32_t i = 0; i < actors.size; i++) {
        Actor *actor = actors.items[static_cast<size_t>(i)].get();
        if (auto *textField = dynamic_cast<TextField *>(actor)) {
            // The starting field is skipped by identity, not by position, because after next()
            // wraps around its coordinates would no longer rule it out.
            if (textField == current || textField->isDisabled() || !textField->getFocusTraversal() ||
                !textField->ascendantsVisible())
                continue;
            // Fields may sit in different groups, so positions are compared in stage coordinates.
            Vector2 actorCoords(textField->getX(), textField->getY());
            if (Group *parent = textField->getParent()) parent->localToStageCoordinates(actorCoords);
            // The test against up flips each comparison. Going down from y 200, a field at y 150
            // qualifies (150 < 200); going up, a field at y 300 does, as 300 < 200 is false.
            bool below = actorCoords.y != currentCoords.y && ((actorCoords.y < currentCoords.y) != up);
            bool right = actorCoords.y == currentCoords.y && ((actorCoords.x > currentCoords.x) != up);
            if (!below && !right) continue;
            // Among the fields that qualify the nearest row wins: going down from y 200, a field
            // at y 150 beats one at y 100. On equal rows the leftmost wins going down and the
            // rightmost going up.
            bool better = best == nullptr || (actorCoords.y != bestCoords.y && ((actorCoords.y > bestCoords.y) != up));
            if (!better) better = actorCoords.y == bestCoords.y && ((actorCoords.x < bestCoords.x) != up);
            if (better) {
                best = textField;
                bestCoords.set(actorCoords);
            }
        } else if (auto *group = dynamic_cast<Group *>(actor)) {
            // best and bestCoords carry over into the nested group, so its fields compete with
            // those already found outside it.
            best = findNextTextField(group->getChildren(), best, bestCoords, currentCoords, up, current);
        }
    }
    return best;
}

} // namespace

// --- Construction ---

TextField::TextField(std::string_view text, const Ref<TextFieldStyle> &style)
    : layout_(make<GlyphLayout>()), keyboard_(make<DefaultOnscreenKeyboard>()), blinkTask_(make<BlinkTask>(this)),
      keyRepeatTask_(make<KeyRepeatTask>(this)), initialText_(toUtf16(text)), initialStyle_(style) {}

TextField::TextField(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : TextField(text, skin->get<TextFieldStyle>(styleName)) {}

TextField::~TextField() {
    // A task already handed to the main thread's queue may still run; it finds no field.
    blinkTask_->cancel();
    // The tasks hold a plain pointer back to the field, and their run methods test it for null
    // before using it.
    blinkTask_->field_ = nullptr;
    keyRepeatTask_->cancel();
    keyRepeatTask_->field_ = nullptr;
}

// The order matters: setStyle supplies the font that paste and updateDisplayText read, and leaves
// one glyph position behind even when the text is empty. An empty initial text makes setText
// return at once, so that first measurement is the one that stays in use.
void TextField::constructed() {
    Widget::constructed();
    Ref<TextFieldStyle> style = std::move(initialStyle_);
    setStyle(style);
    if (Vuz::app) clipboard_ = Vuz::app->getClipboard();
    initialize();
    std::u16string text = std::move(initialText_);
    setText(text);
    setSize(getPrefWidth(), getPrefHeight());
}

void TextField::initialize() {
    inputListener_ = createInputListener();
    addListener(inputListener_);
}

Ref<InputListener> TextField::createInputListener() {
    return make<TextFieldClickListener>(*this);
}

// --- Text ---

std::string TextField::getTextUtf8() const {
    return toUtf8(text_);
}

// Goes through paste, so the filter, the font check and the maximum length apply to text set by
// code as well, and the stored text can differ from str. The cursor ends at the start. An equal
// text returns early and leaves cursor and selection untouched.
void TextField::setText(std::u16string_view str) {
    if (str == text_) return;
    clearSelection();
    std::u16string oldText = text_;
    text_.clear();
    // The paste runs without an event, since it would report a change from the emptied text;
    // changeText below reports the step from the real old text instead.
    paste(std::u16string(str), false);
    if (programmaticChangeEvents_) changeText(oldText, text_);
    cursor_ = 0;
}

void TextField::setText(std::string_view str) {
    // The temporary UTF-16 string lives until the end of this statement, so the view stays valid
    // throughout the call.
    setText(std::u16string_view(toUtf16(str)));
}

void TextField::appendText(std::u16string_view str) {
    clearSelection();
    cursor_ = lengthOf(text_);
    paste(std::u16string(str), programmaticChangeEvents_);
}

// Stores the new text before firing, so listeners that read the field see it, and puts oldText
// back if one cancels the event. Returns false both for a cancelled change and for no change at
// all. newText may be text_ itself, as in setText and keyTyped, but oldText must be a separate
// copy because text_ is overwritten first.
bool TextField::changeText(const std::u16string &oldText, const std::u16string &newText) {
    if (newText == oldText) return false;
    text_ = newText;
    Ref<ChangeListener::ChangeEvent> changeEvent = Pools::obtain<ChangeListener::ChangeEvent>();
    bool cancelled;
    try {
        cancelled = fire(*changeEvent);
    } catch (...) {
        // The pooled event goes back on the failing path too; the new text stays in place when a
        // listener throws.
        Pools::free(changeEvent);
        throw;
    }
    if (cancelled) text_ = oldText;
    Pools::free(changeEvent);
    return !cancelled;
}

void TextField::setMessageText(std::string_view messageText) {
    messageText_ = toUtf16(messageText);
}

// Takes the length before one more character is added: with a maximum of 5, size 4 still has room
// and size 5 has none. A maximum of zero or less means no limit.
bool TextField::withinMaxLength(int32_t size) const {
    return maxLength_ <= 0 || size < maxLength_;
}

void TextField::setPasswordMode(bool passwordMode) {
    passwordMode_ = passwordMode;
    updateDisplayText();
}

void TextField::setPasswordCharacter(char16_t passwordCharacter) {
    passwordCharacter_ = passwordCharacter;
    // Outside password mode the character is not on display, so there is nothing to rebuild.
    if (passwordMode_) updateDisplayText();
}

// --- Cursor and selection ---

void TextField::setCursorPosition(int32_t cursorPosition) {
    if (cursorPosition < 0) throw ArgumentException("cursorPosition must be >= 0");
    clearSelection();
    cursor_ = std::min(cursorPosition, lengthOf(text_));
}

std::u16string TextField::getSelection() const {
    // selectionStart_ is the fixed end and cursor_ the moving one, so either may be the smaller:
    // an anchor of 5 and a cursor of 2 give the characters from 2 up to 5.
    if (!hasSelection_) return {};
    int32_t length = lengthOf(text_);
    int32_t from = std::min(std::min(selectionStart_, cursor_), length);
    int32_t to = std::min(std::max(selectionStart_, cursor_), length);
    return text_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// Accepts the ends in either order and cuts them to the text length; the cursor lands on the
// higher end. Equal ends, including two that both lie past the end of the text, clear the
// selection.
void TextField::setSelection(int32_t selectionStart, int32_t selectionEnd) {
    if (selectionStart < 0) throw ArgumentException("selectionStart must be >= 0");
    if (selectionEnd < 0) throw ArgumentException("selectionEnd must be >= 0");
    int32_t length = lengthOf(text_);
    selectionStart = std::min(length, selectionStart);
    selectionEnd = std::min(length, selectionEnd);
    if (selectionEnd == selectionStart) {
        clearSelection();
        return;
    }
    if (selectionEnd < selectionStart) std::swap(selectionStart, selectionEnd);
    hasSelection_ = true;
    selectionStart_ = selectionStart;
    cursor_ = selectionEnd;
}

void TextField::selectAll() {
    setSelection(0, lengthOf(text_));
}

// Moves one position, or with jump on to the end of the run of word characters. From 0 in "ab cd"
// a forward jump steps to 1, passes 'b' to 2 and stops there at the space. The first step is taken
// unconditionally, so a jump that starts beside a space still moves.
void TextField::moveCursor(bool forward, bool jump) {
    int32_t length = lengthOf(text_);
    int32_t step = forward ? 1 : -1;
    int32_t charOffset = forward ? 0 : -1;
    cursor_ += step;
    while (jump && (forward ? cursor_ < length : cursor_ > 0) && continueCursor(cursor_, charOffset))
        cursor_ += step;
    // A step taken at either end would leave the cursor outside the text.
    cursor_ = std::clamp(cursor_, 0, length);
}

// offset picks the character on the side of travel: the one at the cursor going forward, the one
// before it going back.
bool TextField::continueCursor(int32_t index, int32_t offset) {
    int32_t at = index + offset;
    if (at < 0 || at >= lengthOf(text_)) return false;
    return isWordCharacter(text_[static_cast<size_t>(at)]);
}

bool TextField::isWordCharacter(char16_t c) const {
    // Covers letters and digits of all scripts; an underscore, a hyphen or a space ends a word.
    return u_isalnum(c);
}

int32_t TextField::letterUnderCursor(float x) {
    const float *positions = glyphPositions_.items.data();
    x -= textOffset_ + fontOffset_ - style_->font->getData().cursorX + positions[visibleTextStart_];
    if (Ref<Drawable> background = getBackgroundDrawable()) x -= background->getLeftWidth();
    int32_t n = glyphPositions_.size;
    for (int32_t i = 1; i < n; i++) {
        if (positions[i] > x) {
            // Picks the nearer edge of the glyph, with ties going right: for edges at 10 and 20,
            // an x of 13 gives the left one and 15 the right one.
            if (positions[i] - x <= x - positions[i - 1]) return i;
            return i - 1;
        }
    }
    // An x past the last edge puts the cursor after the last character.
    return n - 1;
}

std::pair<int32_t, int32_t> TextField::wordUnderCursor(int32_t at) {
    int32_t length = lengthOf(text_);
    // At the end of the text the pair comes back reversed. setSelection swaps the ends, so a
    // double click past the last character selects the whole text.
    if (at >= length) return {length, 0};
    int32_t right = length, left = 0;
    // Looks right from at and then left from the character before it. In "ab cd" position 3 gives
    // {3, 5}, while position 2, the space, gives {0, 2}, the word that ends there. Between two
    // spaces both ends meet and setSelection clears the selection.
    for (int32_t index = at; index < length; index++) {
        if (!isWordCharacter(text_[static_cast<size_t>(index)])) {
            right = index;
            break;
        }
    }
    for (int32_t index = at - 1; index > -1; index--) {
        if (!isWordCharacter(text_[static_cast<size_t>(index)])) {
            left = index + 1;
            break;
        }
    }
    return {left, right};
}

std::pair<int32_t, int32_t> TextField::wordUnderCursor(float x) {
    return wordUnderCursor(letterUnderCursor(x));
}

// --- Editing ---

std::u16string TextField::insert(int32_t position, std::u16string_view s, std::u16string_view into) {
    if (into.empty()) return std::u16string(s);
    // The position is cut to the text, so an index left over from a longer text appends.
    size_t at = std::min(static_cast<size_t>(std::max(position, 0)), into.size());
    std::u16string result;
    result.reserve(into.size() + s.size());
    result.append(into.substr(0, at)).append(s).append(into.substr(at));
    return result;
}

// Removes the characters between anchor and cursor and returns the lower index, but does not move
// the cursor: callers assign the result to cursor_. The displayed text is also left for them to
// rebuild.
int32_t TextField::deleteSelection(bool fireChangeEvent) {
    int32_t length = lengthOf(text_);
    int32_t minIndex = std::min(std::min(selectionStart_, cursor_), length);
    int32_t maxIndex = std::min(std::max(selectionStart_, cursor_), length);
    std::u16string newText =
        text_.substr(0, static_cast<size_t>(minIndex)) + text_.substr(static_cast<size_t>(maxIndex));
    if (fireChangeEvent) {
        std::u16string oldText = text_;
        changeText(oldText, newText);
    } else {
        text_ = std::move(newText);
    }
    clearSelection();
    return minIndex;
}

// Filters the content into a buffer first and only then touches the text. If no character is
// accepted, a selection is still deleted. With events on, replacing a selection can fire twice,
// once for the deletion and once for the insertion, and listeners can cancel each on its own.
void TextField::paste(const std::optional<std::u16string> &content, bool fireChangeEvent) {
    if (!content) return;
    int32_t textLength = lengthOf(text_);
    // The selected characters are about to go, so their room counts as free: 10 characters with 4
    // selected and a maximum of 12 leave room for 6 more.
    if (hasSelection_) textLength -= std::abs(cursor_ - selectionStart_);
    const BitmapFont::BitmapFontData &data = style_->font->getData();
    std::u16string buffer;
    for (char16_t c : *content) {
        // The limit is tested against what has been accepted so far, so refused characters use up
        // no room.
        if (!withinMaxLength(textLength + static_cast<int32_t>(buffer.size()))) break;
        if (c == u'\r' || c == u'\n') {
            if (!writeEnters_) continue;
        } else {
            if (onlyFontChars_ && !data.hasGlyph(c)) continue;
            if (filter_ && !filter_->acceptChar(*this, c)) continue;
        }
        buffer += c;
    }

    // This must come after the loop, which uses the selection's length, and before the insertion,
    // which needs the cursor at the start of the gap.
    if (hasSelection_) cursor_ = deleteSelection(fireChangeEvent);
    if (fireChangeEvent) {
        std::u16string oldText = text_;
        changeText(oldText, insert(cursor_, buffer, text_));
    } else {
        text_ = insert(cursor_, buffer, text_);
    }
    updateDisplayText();
    // A vetoed change left the old, possibly shorter text.
    cursor_ = std::min(cursor_ + static_cast<int32_t>(buffer.size()), lengthOf(text_));
}

void TextField::copy() {
    if (hasSelection_ && !passwordMode_ && clipboard_) clipboard_->setContents(toUtf8(getSelection()));
}

void TextField::cut(bool fireChangeEvent) {
    // Hidden text is neither copied nor removed here, so a cut in password mode does nothing.
    if (!hasSelection_ || passwordMode_) return;
    copy();
    cursor_ = deleteSelection(fireChangeEvent);
    updateDisplayText();
}

// Moves the keyboard focus to the next field in reading order, or the previous one when up is set,
// and selects its text. A field that refuses the focus becomes the new starting point, so the
// search goes on from there.
void TextField::next(bool up) {
    Stage *stage = getStage();
    if (!stage) return;
    const TextField *current = this;
    Vector2 currentCoords(getX(), getY());
    if (Group *parent = getParent()) parent->localToStageCoordinates(currentCoords);
    Vector2 bestCoords;
    // Fields that refused the focus; when one comes round again, every field has been tried.
    std::vector<const TextField *> refused;
    while (true) {
        TextField *textField = findNextTextField(stage->getActors(), nullptr, bestCoords, currentCoords, up, current);
        if (!textField) {
            // Wraps around by starting from beyond the stage: going down, each field lies below
            // FLT_MAX, so the top row wins; going up, the bottom row does.
            currentCoords.set(up ? -FLT_MAX : FLT_MAX, up ? -FLT_MAX : FLT_MAX);
            textField = findNextTextField(stage->getActors(), nullptr, bestCoords, currentCoords, up, current);
        }
        if (!textField) {
            // Not even the wrapped search found another field to go to, so the on-screen keyboard
            // is hidden.
            if (Vuz::input) Vuz::input->setOnscreenKeyboardVisible(false);
            return;
        }
        if (std::find(refused.begin(), refused.end(), textField) != refused.end()) return;
        if (stage->setKeyboardFocus(textField)) {
            textField->selectAll();
            return;
        }
        refused.push_back(textField);
        current = textField;
        currentCoords.set(bestCoords);
    }
}

// --- Layout and style ---

void TextField::setStyle(const Ref<TextFieldStyle> &style) {
    // Both checks precede the assignment, so a refused style leaves the old one in use.
    if (!style) throw ArgumentException("style cannot be null.");
    if (!style->font) throw ArgumentException("Missing TextFieldStyle font.");
    style_ = style;
    // Descent is taken off twice, so a negative one adds room above and below: a cap height of 20
    // and a descent of -4 give 28.
    textHeight_ = style->font->getCapHeight() - style->font->getDescent() * 2;
    updateDisplayText();
    invalidateHierarchy();
}

// Uses the largest borders and minimum height of the three backgrounds, so the preferred height
// stays the same when focus or the disabled state swaps one for another.
float TextField::getPrefHeight() {
    float topAndBottom = 0, minHeight = 0;
    for (const Ref<Drawable> *background :
         {&style_->background, &style_->focusedBackground, &style_->disabledBackground}) {
        if (!*background) continue;
        topAndBottom = std::max(topAndBottom, (*background)->getBottomHeight() + (*background)->getTopHeight());
        minHeight = std::max(minHeight, (*background)->getMinHeight());
    }
    return std::max(topAndBottom + textHeight_, minHeight);
}

Ref<Drawable> TextField::getBackgroundDrawable() {
    if (disabled_ && style_->disabledBackground) return style_->disabledBackground;
    if (style_->focusedBackground && hasKeyboardFocus()) return style_->focusedBackground;
    return style_->background;
}

// Rebuilds displayText_ and the glyph positions from text_. It must follow each change of the
// text, style or mask, because drawing and hit testing index the positions by character.
// displayText_ keeps one character for each one in text_, which is why a character without a glyph
// becomes a space instead of being dropped.
void TextField::updateDisplayText() {
    BitmapFont &font = *style_->font;
    const BitmapFont::BitmapFontData &data = font.getData();
    size_t length = text_.size();
    std::u16string shown(length, u' ');
    for (size_t i = 0; i < length; i++) {
        char16_t c = text_[i];
        if (data.hasGlyph(c)) shown[i] = c;
    }

    if (passwordMode_) {
        // The mask replaces every character; the text itself never reaches the glyphs.
        char16_t mask = data.hasGlyph(passwordCharacter_) ? passwordCharacter_ : u' ';
        passwordBuffer_.assign(length, mask);
        displayText_ = passwordBuffer_;
    } else {
        displayText_ = std::move(shown);
    }

    std::u16string laidOut = displayText_;
    // Line breaks are measured as spaces, so the layout stays on one line and its first run holds
    // the whole text.
    std::replace(laidOut.begin(), laidOut.end(), u'\r', u' ');
    std::replace(laidOut.begin(), laidOut.end(), u'\n', u' ');
    layout_->setText(font, laidOut);

    glyphPositions_.clear();
    float x = 0;
    if (layout_->runs.size > 0) {
        const FloatArray &xAdvances = layout_->runs.first()->xAdvances;
        // The first advance is the offset before the first glyph and the rest are widths. Advances
        // of 2, 10, 8, 9 give a font offset of 2 and positions 0, 10, 18, 27, one more position
        // than there are glyphs.
        fontOffset_ = xAdvances.items[0];
        for (int32_t i = 1; i < xAdvances.size; i++) {
            glyphPositions_.add(x);
            x += xAdvances.items[static_cast<size_t>(i)];
        }
    } else {
        fontOffset_ = 0;
    }
    // The closing position is the end of the text. It is added even for empty text, so the array
    // is never empty and a cursor of 0 has an entry.
    glyphPositions_.add(x);

    int32_t last = glyphPositions_.size - 1;
    // The text may have become shorter, and input can read the visible range before the next draw
    // recomputes it.
    visibleTextStart_ = std::min(visibleTextStart_, last);
    visibleTextEnd_ = std::clamp(visibleTextEnd_, visibleTextStart_, last);
    if (selectionStart_ > static_cast<int32_t>(length)) selectionStart_ = static_cast<int32_t>(length);
}

// Works out the scroll, the visible range, the text's offset and the selection bar from the glyph
// positions. renderOffset_ is zero or negative and is kept between calls, so the view moves only
// as far as the cursor forces it. Take positions 0, 10, 20, 30, 40, 50, a width of 30 and the
// cursor at 5: the offset becomes -20 and the visible range 2 to 5.
void TextField::calculateOffsets() {
    float visibleWidth = getWidth();
    Ref<Drawable> background = getBackgroundDrawable();
    if (background) visibleWidth -= background->getLeftWidth() + background->getRightWidth();

    int32_t positionsCount = glyphPositions_.size;
    const float *positions = glyphPositions_.items.data();

    // Scroll so the glyphs on either side of the cursor show.
    cursor_ = std::clamp(cursor_, 0, positionsCount - 1);
    // Looks one glyph to the left of the cursor. With an offset of -20 and the cursor at 2,
    // position 10 gives -10, so the offset becomes -10 and that glyph comes into view.
    float distance = positions[std::max(0, cursor_ - 1)] + renderOffset_;
    if (distance <= 0) {
        renderOffset_ -= distance;
    } else {
        int32_t index = std::min(positionsCount - 1, cursor_ + 1);
        float minX = positions[index] - visibleWidth;
        if (-renderOffset_ < minX) renderOffset_ = -minX;
    }

    // Keep the text from being scrolled too far after deletions.
    float maxOffset = 0;
    float width = positions[positionsCount - 1];
    // Walks back from the end to the earliest position from which the rest still fits. If the
    // whole text fits, this reaches 0 and the scroll is undone.
    for (int32_t i = positionsCount - 2; i >= 0; i--) {
        if (width - positions[i] > visibleWidth) break;
        maxOffset = positions[i];
    }
    if (-renderOffset_ > maxOffset) renderOffset_ = -maxOffset;

    visibleTextStart_ = 0;
    float startX = 0;
    for (int32_t i = 0; i < positionsCount; i++) {
        if (positions[i] >= -renderOffset_) {
            visibleTextStart_ = i;
            startX = positions[i];
            break;
        }
    }

    int32_t end = visibleTextStart_ + 1;
    // The right edge in text coordinates: a width of 30 scrolled by -20 ends at 50. Glyphs that
    // would cross it are left out.
    float endX = visibleWidth - renderOffset_;
    for (int32_t n = std::min(lengthOf(displayText_), positionsCount - 1); end <= n; end++)
        if (positions[end] > endX) break;
    visibleTextEnd_ = std::max(0, end - 1);

    if ((textHAlign_ & LEFT) == 0) {
        // The room left over beside the visible glyphs goes in front of the text, or half of it
        // when centred: a width of 100 with 40 of text gives 60 or 30. The centred offset is
        // rounded to a whole number.
        textOffset_ = visibleWidth - positions[visibleTextEnd_] - fontOffset_ + startX;
        if ((textHAlign_ & CENTER) != 0) textOffset_ = std::floor(textOffset_ * 0.5f + 0.5f);
    } else {
        // This is zero when the scroll stops on a glyph's edge. With a scroll of -15 and the first
        // whole glyph at 20, the text starts 5 in, where that glyph belongs.
        textOffset_ = startX + renderOffset_;
    }

    if (hasSelection_) {
        int32_t minIndex = std::min(std::min(cursor_, selectionStart_), positionsCount - 1);
        int32_t maxIndex = std::min(std::max(cursor_, selectionStart_), positionsCount - 1);
        // Both ends are taken relative to the first visible glyph and cut to the visible width, so
        // a selection that runs out of view does not draw over the borders.
        float minX = std::max(positions[minIndex] - positions[visibleTextStart_], -textOffset_);
        float maxX = std::min(positions[maxIndex] - positions[visibleTextStart_], visibleWidth - textOffset_);
        selectionX_ = minX;
        selectionWidth_ = maxX - minX - style_->font->getData().cursorX;
    }
}

// Gives the y at which the text is drawn so that its box is centred between the background's
// borders. A text height of 28, a descent of -4 and a height of 40 without background give 10 + 20
// = 30; the selection bar then spans 6 to 34.
float TextField::getTextY(BitmapFont &font, Drawable *background) {
    float height = getHeight();
    float textY = textHeight_ / 2 + font.getDescent();
    if (background) {
        float bottom = background->getBottomHeight();
        textY = textY + (height - background->getTopHeight() - bottom) / 2 + bottom;
    } else {
        textY = textY + height / 2;
    }
    if (font.usesIntegerPositions()) textY = std::trunc(textY);
    return textY;
}

// Shows the cursor at once and starts a full blink interval, so it stays visible while keys are
// pressed. focused_ is the focus seen by the last draw, so a field that has just gained it starts
// blinking at its next draw.
void TextField::restartBlink() {
    cursorOn_ = focused_;
    blinkTask_->cancel();
    if (focused_) scheduleBlink();
}

void TextField::scheduleBlink() {
    Timer::schedule(blinkTask_, blinkTime_, blinkTime_);
}

void TextField::draw(Batch &batch, float parentAlpha) {
    validate();
    bool nowFocused = hasKeyboardFocus();
    // Focus changes are noticed here, at draw time. The second case restarts the blinking when the
    // task has stopped while the field kept the focus, as it does when it runs without a stage.
    if (nowFocused != focused_ || (nowFocused && !blinkTask_->isScheduled())) {
        focused_ = nowFocused;
        blinkTask_->cancel();
        cursorOn_ = nowFocused;
        if (nowFocused)
            scheduleBlink();
        else
            keyRepeatTask_->cancel();
    } else if (!nowFocused) {
        cursorOn_ = false;
    }

    BitmapFont &font = *style_->font;
    const Color *fontColor = nullptr;
    if (disabled_ && style_->disabledFontColor)
        fontColor = &*style_->disabledFontColor;
    else if (focused_ && style_->focusedFontColor)
        fontColor = &*style_->focusedFontColor;
    else if (style_->fontColor)
        fontColor = &*style_->fontColor;
    const Color &textColor = fontColor ? *fontColor : Color::WHITE;

    Ref<Drawable> background = getBackgroundDrawable();
    const Color &color = getColor();
    float x = getX(), y = getY(), width = getWidth();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    float bgLeftWidth = 0, bgRightWidth = 0;
    if (background) {
        background->draw(batch, x, y, width, getHeight());
        bgLeftWidth = background->getLeftWidth();
        bgRightWidth = background->getRightWidth();
    }

    float textY = getTextY(font, background.get());
    // Has to come before the drawing calls below, which read the offsets, the visible range and
    // the selection bar it sets, and it also brings cursor_ into the range of the glyph positions.
    calculateOffsets();

    if (focused_ && hasSelection_ && style_->selection)
        drawSelection(*style_->selection, batch, font, x + bgLeftWidth, y + textY);

    float yOffset = font.isFlipped() ? -textHeight_ : 0;
    if (displayText_.empty()) {
        if ((!focused_ || disabled_) && messageText_) {
            // The colour is set on the font object, which may be the same one the text uses, so
            // each branch sets its own colour right before it draws.
            BitmapFont &messageFont = style_->messageFont ? *style_->messageFont : font;
            if (const std::optional<Color> &messageColor = style_->messageFontColor)
                messageFont.setColor(messageColor->r, messageColor->g, messageColor->b,
                                     messageColor->a * color.a * parentAlpha);
            else
                messageFont.setColor(0.7f, 0.7f, 0.7f, color.a * parentAlpha);
            drawMessageText(batch, messageFont, x + bgLeftWidth, y + textY + yOffset,
                            width - bgLeftWidth - bgRightWidth);
        }
    } else {
        font.setColor(textColor.r, textColor.g, textColor.b, textColor.a * color.a * parentAlpha);
        drawText(batch, font, x + bgLeftWidth, y + textY + yOffset);
    }
    // The cursor comes last, so it lies on top of the selection and the text.
    if (!disabled_ && cursorOn_ && style_->cursor) drawCursor(*style_->cursor, batch, font, x + bgLeftWidth, y + textY);
}

void TextField::drawSelection(Drawable &selection, Batch &batch, BitmapFont &font, float x, float y) {
    selection.draw(batch, x + textOffset_ + selectionX_ + fontOffset_, y - textHeight_ - font.getDescent(),
                   selectionWidth_, textHeight_);
}

void TextField::drawText(Batch &batch, BitmapFont &font, float x, float y) {
    // Draws just the visible characters. The alignment is already part of textOffset_, so the font
    // is told to align left.
    font.draw(batch, displayText_, x + textOffset_, y, visibleTextStart_, visibleTextEnd_, 0, LEFT, false);
}

void TextField::drawMessageText(Batch &batch, BitmapFont &font, float x, float y, float maxWidth) {
    const std::u16string &message = *messageText_;
    // Unlike the text, the message does not scroll: it is aligned within the inner width and
    // shortened with "..." when too long.
    font.draw(batch, message, x, y, 0, lengthOf(message), maxWidth, textHAlign_, false, std::u16string(u"..."));
}

void TextField::drawCursor(Drawable &cursorPatch, Batch &batch, BitmapFont &font, float x, float y) {
    // The cursor's position is taken relative to the first visible glyph, because drawText starts
    // the line with that glyph.
    const float *positions = glyphPositions_.items.data();
    cursorPatch.draw(batch,
                     x + textOffset_ + positions[cursor_] - positions[visibleTextStart_] + fontOffset_ +
                         font.getData().cursorX,
                     y - textHeight_ - font.getDescent(), cursorPatch.getMinWidth(), textHeight_);
}

// --- Tasks, keyboard and filter ---

void TextField::BlinkTask::run() {
    // Without a field or a stage the task ends itself; draw schedules it again once the field is
    // shown with the focus.
    if (!field_ || !field_->getStage()) {
        cancel();
        return;
    }
    field_->cursorOn_ = !field_->cursorOn_;
    // The blink changes nothing else, so a frame has to be asked for when rendering is not
    // continuous.
    if (Vuz::graphics) Vuz::graphics->requestRendering();
}

void TextField::KeyRepeatTask::run() {
    if (!field_ || !field_->getStage()) {
        cancel();
        return;
    }
    // Repeats the key by calling keyDown on the field's own listener with a pooled event, so a
    // repeated key takes the same path as a pressed one. The event goes back to the pool even if
    // the listener throws.
    Ref<InputEvent> event = Pools::obtain<InputEvent>();
    try {
        field_->inputListener_->keyDown(*event, keycode);
    } catch (...) {
        Pools::free(event);
        throw;
    }
    Pools::free(event);
}

void TextField::DefaultOnscreenKeyboard::show(bool visible) {
    if (Vuz::input) Vuz::input->setOnscreenKeyboardVisible(visible);
}

bool TextField::TextFieldFilter::DigitsOnlyFilter::acceptChar(TextField &, char16_t c) {
    // Accepts decimal digits of any script, not just 0 to 9.
    return u_isdigit(c);
}

// --- The default input listener ---

void TextField::TextFieldClickListener::clicked(InputEvent &, float x, float) {
    // The taps go round in fours: the second selects a word, the third everything, the fourth
    // clears the selection, and the fifth counts as a first again.
    int count = getTapCount() % 4;
    if (count == 0) field_.clearSelection();
    if (count == 2) {
        std::pair<int32_t, int32_t> word = field_.wordUnderCursor(x);
        field_.setSelection(word.first, word.second);
    }
    if (count == 3) field_.selectAll();
}

bool TextField::TextFieldClickListener::touchDown(InputEvent &event, float x, float y, int pointer, int button) {
    if (!ClickListener::touchDown(event, x, y, pointer, button)) return false;
    if (pointer == 0 && button != 0) return false;
    // A disabled field takes the touch but changes neither cursor nor focus.
    if (field_.disabled_) return true;
    setCursorPosition(x, y);
    // The anchor has to be set after the cursor has moved to the touched place.
    field_.selectionStart_ = field_.cursor_;
    if (Stage *stage = field_.getStage()) stage->setKeyboardFocus(&field_);
    field_.keyboard_->show(true);
    // The selection starts out empty but switched on, so touchDragged extends it merely by moving
    // the cursor; touchUp switches it off again if the cursor is back at the anchor.
    field_.hasSelection_ = true;
    return true;
}

void TextField::TextFieldClickListener::touchDragged(InputEvent &event, float x, float y, int pointer) {
    ClickListener::touchDragged(event, x, y, pointer);
    setCursorPosition(x, y);
}

void TextField::TextFieldClickListener::touchUp(InputEvent &event, float x, float y, int pointer, int button) {
    // This runs before the base class's touchUp so that a click handled there can still set a
    // selection of its own.
    if (field_.selectionStart_ == field_.cursor_) field_.hasSelection_ = false;
    ClickListener::touchUp(event, x, y, pointer, button);
}

void TextField::TextFieldClickListener::setCursorPosition(float x, float) {
    field_.cursor_ = field_.letterUnderCursor(x);
    restartBlink();
}

void TextField::TextFieldClickListener::restartBlink() {
    field_.restartBlink();
}

void TextField::TextFieldClickListener::goHome(bool) {
    field_.cursor_ = 0;
}

void TextField::TextFieldClickListener::goEnd(bool) {
    field_.cursor_ = lengthOf(field_.text_);
}

// A repeat calls keyDown, which comes back here with the same key. While the task counts as
// scheduled that is ignored, so the initial delay is not started again; a different key does
// restart it.
void TextField::TextFieldClickListener::scheduleKeyRepeatTask(int keycode) {
    KeyRepeatTask &task = *field_.keyRepeatTask_;
    if (task.isScheduled() && task.keycode == keycode) return;
    task.keycode = keycode;
    task.cancel();
    Timer::schedule(field_.keyRepeatTask_, keyRepeatInitialTime, keyRepeatTime);
}

// Tab moves the focus on each platform, the enter keys only on Android and iOS; elsewhere they go
// on to be handled as typed input.
bool TextField::TextFieldClickListener::checkFocusTraversal(char16_t character) {
    return field_.focusTraversal_ && (character == TAB || ((character == CARRIAGE_RETURN || character == NEWLINE) &&
                                                           (UIUtils::isAndroid() || UIUtils::isIos())));
}

// Handles shortcuts and cursor keys, while keyTyped handles the characters. The return value tells
// whether the key was used; without ctrl it is true for other keys as well.
bool TextField::TextFieldClickListener::keyDown(InputEvent &, int keycode) {
    if (field_.disabled_) return false;
    restartBlink();
    if (!field_.hasKeyboardFocus()) return false;

    bool repeat = false;
    bool ctrl = UIUtils::ctrl();
    // Jumping by word would reveal where the words in a hidden password end.
    bool jump = ctrl && !field_.passwordMode_;
    bool handled = true;

    if (ctrl) {
        switch (keycode) {
        case Keys::V:
            field_.paste(clipboardContents(field_.clipboard_), true);
            // Paste leaves the switch instead of returning, so that the repeat is scheduled at the
            // end.
            repeat = true;
            break;
        case Keys::C:
        case Keys::INSERT:
            field_.copy();
            return true;
        case Keys::X:
            field_.cut(true);
            return true;
        case Keys::A:
            field_.selectAll();
            return true;
        case Keys::Z: {
            // The text before the last burst of typing; a second undo comes back.
            std::u16string oldText = field_.text_;
            field_.setText(field_.undoText_);
            field_.undoText_ = std::move(oldText);
            field_.updateDisplayText();
            return true;
        }
        default:
            // Not final: ctrl with an arrow, Home or End gets here first and is marked as handled
            // further down.
            handled = false;
        }
    }

    if (UIUtils::shift()) {
        // With ctrl held, Insert has already copied and returned above, so this is shift and
        // Insert alone.
        if (keycode == Keys::INSERT) field_.paste(clipboardContents(field_.clipboard_), true);
        if (keycode == Keys::FORWARD_DEL) field_.cut(true);
        // Read after the paste or cut above, which may have moved the cursor.
        int32_t temp = field_.cursor_;
        bool moved = true;
        switch (keycode) {
        case Keys::LEFT:
            field_.moveCursor(false, jump);
            repeat = true;
            break;
        case Keys::RIGHT:
            field_.moveCursor(true, jump);
            repeat = true;
            break;
        case Keys::HOME:
            goHome(jump);
            break;
        case Keys::END:
            goEnd(jump);
            break;
        default:
            moved = false;
        }
        if (moved) {
            handled = true;
            // The selection grows from where the cursor was.
            if (!field_.hasSelection_) {
                field_.selectionStart_ = temp;
                field_.hasSelection_ = true;
            }
        }
    } else {
        switch (keycode) {
        case Keys::LEFT:
            field_.moveCursor(false, jump);
            field_.clearSelection();
            repeat = true;
            handled = true;
            break;
        case Keys::RIGHT:
            field_.moveCursor(true, jump);
            field_.clearSelection();
            repeat = true;
            handled = true;
            break;
        case Keys::HOME:
            goHome(jump);
            field_.clearSelection();
            handled = true;
            break;
        case Keys::END:
            goEnd(jump);
            field_.clearSelection();
            handled = true;
            break;
        default:
            break;
        }
    }
    // Listeners told of a paste or cut may have replaced the text, so the cursor is brought back
    // into it.
    field_.cursor_ = std::clamp(field_.cursor_, 0, lengthOf(field_.text_));

    if (repeat) scheduleKeyRepeatTask(keycode);
    return handled;
}

bool TextField::TextFieldClickListener::keyUp(InputEvent &, int) {
    if (field_.disabled_) return false;
    field_.keyRepeatTask_->cancel();
    return true;
}

// Applies one typed character: moves the focus, deletes or inserts. Deleting a selection and
// inserting in its place count as one change: with "ell" selected in "hello", typing 'a' gives
// "ho", then "hao" with the cursor at 2, and a single event goes from "hello" to "hao".
bool TextField::TextFieldClickListener::keyTyped(InputEvent &, char16_t character) {
    if (field_.disabled_) return false;
    switch (character) {
    case BACKSPACE:
    case TAB:
    case NEWLINE:
    case CARRIAGE_RETURN:
        break;
    default:
        // Control characters other than those listed are left for others to handle.
        if (character < 32) return false;
    }
    if (!field_.hasKeyboardFocus()) return false;
    // With the command key held on a Mac the character belongs to a shortcut, which keyDown deals
    // with, so it is not inserted.
    if (UIUtils::isMac() && Vuz::input && Vuz::input->isKeyPressed(Keys::SYM)) return true;

    if (checkFocusTraversal(character)) {
        field_.next(UIUtils::shift());
    } else {
        bool enter = character == CARRIAGE_RETURN || character == NEWLINE;
        bool isDelete = character == DELETE;
        bool backspace = character == BACKSPACE;
        bool add = enter ? field_.writeEnters_
                         : (!field_.onlyFontChars_ || field_.style_->font->getData().hasGlyph(character));
        bool remove = backspace || isDelete;
        if (add || remove) {
            // The edits below work directly on text_, so the old text and cursor are saved first
            // for the change event and for a possible cancellation.
            std::u16string oldText = field_.text_;
            int32_t oldCursor = field_.cursor_;
            std::u16string &text = field_.text_;
            if (remove) {
                if (field_.hasSelection_) {
                    field_.cursor_ = field_.deleteSelection(false);
                } else {
                    if (backspace && field_.cursor_ > 0) {
                        text.erase(static_cast<size_t>(field_.cursor_ - 1), 1);
                        field_.cursor_--;
                        // With the scroll reset, the next draw scrolls only as far as the cursor
                        // needs, which brings text to its left back into view.
                        field_.renderOffset_ = 0;
                    }
                    if (isDelete && field_.cursor_ < lengthOf(text)) text.erase(static_cast<size_t>(field_.cursor_), 1);
                }
            }
            // The delete character may also pass the font check, so add alone is not enough to
            // insert.
            if (add && !remove) {
                // Refused characters and characters past the maximum length are swallowed.
                if (!enter && field_.filter_ && !field_.filter_->acceptChar(field_, character)) return true;
                int32_t selected = field_.hasSelection_ ? std::abs(field_.cursor_ - field_.selectionStart_) : 0;
                if (!field_.withinMaxLength(lengthOf(text) - selected)) return true;
                if (field_.hasSelection_) field_.cursor_ = field_.deleteSelection(false);
                // Either enter key is stored as NEWLINE, so the text holds one kind of line break
                // from typing.
                std::u16string insertion(1, enter ? NEWLINE : character);
                text = field_.insert(field_.cursor_++, insertion, text);
            }
            if (field_.changeText(oldText, text)) {
                // The undo text is the state before a burst of typing with pauses under 750 ms.
                int64_t time = TimeUtils::millis();
                // With the last change at 1000 ms, a key at 1600 belongs to the same burst (850 is
                // not above 1000) and the undo text stays; one at 2400 starts a new burst (1650 >
                // 1600).
                if (time - 750 > field_.lastChangeTime_) field_.undoText_ = std::move(oldText);
                field_.lastChangeTime_ = time;
                field_.updateDisplayText();
            } else {
                // After a cancelled change the old text is back, so the cursor goes back with it;
                // the displayed text was not rebuilt and still matches.
                field_.cursor_ = oldCursor;
            }
        }
    }
    // The listener also hears of keys that moved the focus or changed nothing, but not of
    // characters refused by the filter or the maximum length, which returned above.
    if (field_.listener_) field_.listener_->keyTyped(field_, character);
    return true;
}

} // namespace vuz
