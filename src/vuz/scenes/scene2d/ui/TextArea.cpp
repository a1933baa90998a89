/*
 * Wraps a text field's text into display lines and keeps cursor, selection and shown window in
 * step with them. calculateOffsets cuts the text into index pairs in linesBreak_; cursor moves,
 * hit tests and drawing read those pairs. cursor_ is an index into the text and cursorLine_ the
 * line it stands on; both are kept because at a soft wrap one index ends a line and starts the
 * next. updateCurrentLine derives the line from the index, then updateFirstLineShowing scrolls to
 * it. The listener turns keys and touches into changes of this state, then refreshes line and
 * window.
 */
#include "vuz/scenes/scene2d/ui/TextArea.h"

#include <algorithm>
#include <cmath>

#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::TextArea) {
    type.base<vuz::TextField>();
}

namespace vuz {

namespace {

constexpr int32_t ALIGN_LEFT = 8;
using Keys = Input::Keys;

// Lengths count UTF-16 units, the same units as cursor_ and the line breaks, so a character stored
// as a surrogate pair counts as two.
int32_t areaLengthOf(const std::u16string &text) {
    return static_cast<int32_t>(text.size());
}

// Every area measures its lines with this one layout (main thread only).
GlyphLayout &measureLayout() {
    // Made at the first call and kept, so wrapping, which measures once per character, does not
    // build a layout each time.
    static const Ref<GlyphLayout> layout = make<GlyphLayout>();
    return *layout;
}

} // namespace

void TextArea::initialize() {
    TextField::initialize();
    writeEnters_ = true;
    linesBreak_.clear();
    cursorLine_ = 0;
    firstLineShowing_ = 0;
    // A negative value means that no column is held; the next line move then measures one from the
    // cursor.
    moveOffset_ = -1;
    linesShowing_ = 0;
}

Ref<InputListener> TextArea::createInputListener() {
    return make<TextAreaListener>(*this);
}

void TextArea::setStyle(const Ref<TextFieldStyle> &style) {
    TextField::setStyle(style);
    // The first line hangs from the top, so the descent counts once.
    textHeight_ = style->font->getCapHeight() - style->font->getDescent();
}

// Rows may be fractional and the text height is rounded up: 3 rows of 20.5 give 62, and a
// background with margins of 4 and 4 makes that 70, or its own minimum height if larger.
float TextArea::getPrefHeight() {
    if (prefRows_ <= 0) return TextField::getPrefHeight();
    float prefHeight = std::ceil(style_->font->getLineHeight() * prefRows_);
    if (const Ref<Drawable> &background = style_->background)
        prefHeight = std::max(prefHeight + background->getBottomHeight() + background->getTopHeight(),
                              background->getMinHeight());
    return prefHeight;
}

// A final line feed closes its line without opening another pair, so the empty line after it is
// counted here: "ab" plus a line feed holds one pair (0, 2) but gives 2 lines.
int32_t TextArea::getLines() const {
    return linesBreak_.size / 2 + (newLineAtEnd() ? 1 : 0);
}

bool TextArea::newLineAtEnd() const {
    return !text_.empty() && (text_.back() == NEWLINE || text_.back() == CARRIAGE_RETURN);
}

// Glyph positions run through the whole text, while drawText draws each line separately from its
// own left edge. This offset corrects for the first glyph's bearing: an xoffset of 3 at scale 1
// with padLeft 1 gives -4. A start outside the text gives 0.
float TextArea::lineGlyphOffset(int32_t lineStart) const {
    if (lineStart < 0 || lineStart >= areaLengthOf(displayText_)) return 0;
    const BitmapFont::BitmapFontData &data = style_->font->getData();
    Ref<BitmapFont::Glyph> glyph = data.getGlyph(displayText_[static_cast<size_t>(lineStart)]);
    if (!glyph || glyph->fixedWidth) return 0;
    return -static_cast<float>(glyph->xoffset) * data.scaleX - data.padLeft;
}

float TextArea::getCursorX() const {
    float textOffset = 0;
    int32_t entry = cursorLine_ * 2;
    // On the empty line after a final line feed there is no pair to read, so the offset stays 0
    // and the cursor is drawn at the left edge.
    if (cursor_ < glyphPositions_.size && entry >= 0 && entry < linesBreak_.size) {
        int32_t lineStart = linesBreak_.items[static_cast<size_t>(entry)];
        textOffset =
            positionAt(glyphPositions_, cursor_) - positionAt(glyphPositions_, lineStart) + lineGlyphOffset(lineStart);
    }
    return textOffset + style_->font->getData().cursorX;
}

float TextArea::getCursorY() const {
    return -static_cast<float>(cursorLine_ - firstLineShowing_ + 1) * style_->font->getLineHeight();
}

void TextArea::setSelection(int32_t selectionStart, int32_t selectionEnd) {
    TextField::setSelection(selectionStart, selectionEnd);
    // The selection runs between selectionStart_ and cursor_, so changing it can put the cursor on
    // another line.
    updateCurrentLine();
}

void TextArea::sizeChanged() {
    // The line breaks follow at the next draw; a size change does not invalidate the layout.
    lastText_.reset();
    if (!style_) return;
    float lineHeight = style_->font->getLineHeight();
    float height = getHeight();
    if (const Ref<Drawable> &background = style_->background)
        height -= background->getBottomHeight() + background->getTopHeight();
    // Rounding down drops a line that fits partly: 80 units of height at 30 per line show 2 lines.
    linesShowing_ = static_cast<int32_t>(std::floor(height / lineHeight));
}

float TextArea::getTextY(BitmapFont &font, Drawable *background) {
    float textY = getHeight();
    if (background) textY -= background->getTopHeight();
    if (font.usesIntegerPositions()) textY = std::trunc(textY);
    return textY;
}

int32_t TextArea::lineIndexOf(int32_t index) const {
    int32_t entry = 0;
    while (entry < linesBreak_.size && index > linesBreak_.items[static_cast<size_t>(entry)])
        entry++;
    return entry;
}

void TextArea::updateCurrentLine() {
    int32_t index = lineIndexOf(cursor_);
    int32_t line = index / 2;
    const std::vector<int32_t> &entries = linesBreak_.items;
    // On an empty soft-wrap boundary the cursor stays on the line it came from.
    bool onWrapBoundary = index % 2 == 1 && index + 1 < linesBreak_.size &&
                          cursor_ == entries[static_cast<size_t>(index)] &&
                          entries[static_cast<size_t>(index + 1)] == entries[static_cast<size_t>(index)];
    if (!onWrapBoundary && (line < linesBreak_.size / 2 || text_.empty() || newLineAtEnd())) cursorLine_ = line;
    updateFirstLineShowing();
}

void TextArea::showCursor() {
    updateCurrentLine();
    updateFirstLineShowing();
}

void TextArea::updateFirstLineShowing() {
    if (cursorLine_ == firstLineShowing_) return;
    int32_t step = cursorLine_ >= firstLineShowing_ ? 1 : -1;
    int32_t shown = shownLines();
    while (firstLineShowing_ > cursorLine_ || firstLineShowing_ + shown - 1 < cursorLine_)
        firstLineShowing_ += step;
}

void TextArea::moveCursorLine(int32_t line) {
    int32_t lines = getLines();
    int32_t length = areaLengthOf(text_);
    if (line < 0) {
        cursorLine_ = 0;
        cursor_ = 0;
        moveOffset_ = -1;
    } else if (line >= lines) {
        // An empty text has no line; its cursor stays on line 0.
        int32_t newLine = std::max(0, lines - 1);
        cursor_ = length;
        if (line > lines || newLine == cursorLine_) moveOffset_ = -1;
        cursorLine_ = newLine;
    } else if (line != cursorLine_) {
        const std::vector<int32_t> &entries = linesBreak_.items;
        int32_t entry = cursorLine_ * 2;
        // The column is measured once and then held over further moves, so passing through a short
        // line does not lose it. The empty last line has no pair and counts as column 0.
        if (moveOffset_ < 0)
            moveOffset_ = entry >= linesBreak_.size
                              ? 0
                              : positionAt(glyphPositions_, cursor_) -
                                    positionAt(glyphPositions_, entries[static_cast<size_t>(entry)]);
        cursorLine_ = line;
        entry = cursorLine_ * 2;
        if (entry >= linesBreak_.size) {
            cursor_ = length;
        } else {
            int32_t lineStart = entries[static_cast<size_t>(entry)];
            int32_t lineEnd = entries[static_cast<size_t>(entry + 1)];
            cursor_ = lineStart;
            // Stops at the first index at or beyond the held column, or at the line's end. With
            // glyphs 10 wide and a column of 25, the cursor lands 3 characters into the line.
            while (cursor_ < length && cursor_ < lineEnd &&
                   positionAt(glyphPositions_, cursor_) - positionAt(glyphPositions_, lineStart) < moveOffset_)
                cursor_++;
        }
        showCursor();
    }
}

void TextArea::moveCursor(bool forward, bool jump) {
    int32_t step = forward ? 1 : -1;
    // Going forward, this is the end of the current line and the next entry is the following
    // line's start; going backward, it is the previous line's end and the current line's start.
    int32_t index = cursorLine_ * 2 + step;
    const std::vector<int32_t> &entries = linesBreak_.items;
    if (index >= 0 && index + 1 < linesBreak_.size && entries[static_cast<size_t>(index)] == cursor_ &&
        entries[static_cast<size_t>(index + 1)] == cursor_) {
        // An empty wrap boundary: only the line changes.
        cursorLine_ += step;
        if (jump) TextField::moveCursor(forward, jump);
        showCursor();
    } else {
        TextField::moveCursor(forward, jump);
    }
    updateCurrentLine();
}

bool TextArea::continueCursor(int32_t index, int32_t offset) {
    if (!TextField::continueCursor(index, offset)) return false;
    // A word jump stops at a soft line end.
    int32_t pos = lineIndexOf(index + offset);
    const std::vector<int32_t> &entries = linesBreak_.items;
    // With breaks 0, 6, 6, 11, index 6 and offset 0, the search gives entry 1; entry 2 is also 6
    // and entry 3 is 11, so the jump stops. If the next line were empty it would go on. The size
    // test comes first and keeps pos + 2 in range.
    return pos < 0 || pos >= linesBreak_.size - 2 || entries[static_cast<size_t>(pos + 1)] != index ||
           entries[static_cast<size_t>(pos + 1)] == entries[static_cast<size_t>(pos + 2)];
}

int32_t TextArea::letterUnderCursor(float x) {
    if (linesBreak_.size == 0) return 0;
    int32_t entry = cursorLine_ * 2;
    if (entry < 0 || entry >= linesBreak_.size) return areaLengthOf(text_);
    int32_t lineStart = linesBreak_.items[static_cast<size_t>(entry)];
    int32_t lineEnd = linesBreak_.items[static_cast<size_t>(entry + 1)];
    const float *positions = glyphPositions_.items.data();
    x += positions[lineStart];
    int32_t i = lineStart;
    for (; i < lineEnd; i++)
        if (positions[i] > x) break;
    // Picks the nearer of the two boundaries, the right one on a tie: between positions 10 and 20,
    // an x of 14 gives the left index and 15 the right. Beyond the last glyph the result is the
    // line's end.
    if (i > 0 && positions[i] - x <= x - positions[i - 1]) return i;
    return std::max(0, i - 1);
}

void TextArea::calculateOffsets() {
    TextField::calculateOffsets();
    // Measuring is costly, so the breaks are kept while the text is unchanged; sizeChanged empties
    // lastText_ to force a new pass.
    if (lastText_ && *lastText_ == text_) return;
    lastText_ = text_;

    BitmapFont &font = *style_->font;
    float maxWidthLine = getWidth();
    if (const Ref<Drawable> &background = style_->background)
        maxWidthLine -= background->getLeftWidth() + background->getRightWidth();
    // Must precede the loop, since continueCursor reads these entries. Finished lines end before
    // i, so during the pass just the field's own stop test decides.
    linesBreak_.clear();
    int32_t lineStart = 0, lastSpace = 0;
    int32_t length = areaLengthOf(text_);
    GlyphLayout &layout = measureLayout();
    std::u16string_view text = text_;
    for (int32_t i = 0; i < length; i++) {
        char16_t c = text_[static_cast<size_t>(i)];
        if (c == CARRIAGE_RETURN || c == NEWLINE) {
            linesBreak_.add(lineStart, i);
            lineStart = i + 1;
        } else {
            if (!continueCursor(i, 0)) lastSpace = i;
            layout.setText(font, text.substr(static_cast<size_t>(lineStart), static_cast<size_t>(i + 1 - lineStart)));
            if (layout.width > maxWidthLine) {
                // No break opportunity on the line: break before the character that overflows.
                if (lineStart >= lastSpace) lastSpace = i - 1;
                // The break character stays on the line it ends. If 8 equal characters fit, "hello
                // world" overflows at index 8 with lastSpace 5, giving the pairs (0, 6) and (6,
                // 11).
                linesBreak_.add(lineStart, lastSpace + 1);
                lineStart = lastSpace + 1;
                lastSpace = lineStart;
            }
        }
    }
    layout.reset();
    if (lineStart < length) linesBreak_.add(lineStart, length);
    showCursor();
}

void TextArea::drawSelection(Drawable &selection, Batch &batch, BitmapFont &font, float x, float y) {
    float lineHeight = font.getLineHeight();
    int32_t minIndex = std::min(cursor_, selectionStart_);
    int32_t maxIndex = std::max(cursor_, selectionStart_);
    float offsetY = 0;
    int32_t last = std::min(linesBreak_.size, (firstLineShowing_ + shownLines()) * 2);
    // offsetY grows in the loop header so that lines skipped by the continue below still take up
    // their height.
    for (int32_t i = firstLineShowing_ * 2; i + 1 < last; i += 2, offsetY += lineHeight) {
        int32_t lineStart = linesBreak_.items[static_cast<size_t>(i)];
        int32_t lineEnd = linesBreak_.items[static_cast<size_t>(i + 1)];
        if (maxIndex < lineStart || minIndex > lineEnd) continue;
        int32_t start = std::max(lineStart, minIndex);
        int32_t end = std::min(lineEnd, maxIndex);
        float offset = lineGlyphOffset(lineStart);
        // A selection from the line's start keeps its left edge and takes the glyph offset into
        // its width; one starting further in is shifted by it instead.
        float offsetX = start == lineStart ? 0 : offset;
        float offsetWidth = start == lineStart ? offset : 0;
        float selectionX = positionAt(glyphPositions_, start) - positionAt(glyphPositions_, lineStart);
        float selectionWidth = positionAt(glyphPositions_, end) - positionAt(glyphPositions_, start);
        selection.draw(batch, x + selectionX + offsetX, y - lineHeight - offsetY, selectionWidth + offsetWidth,
                       lineHeight);
    }
}

void TextArea::drawText(Batch &batch, BitmapFont &font, float x, float y) {
    float lineHeight = font.getLineHeight();
    // Centres the text in its line: a line height of 20 and a text height of 14 lower it by 3.
    float offsetY = -(lineHeight - textHeight_) / 2;
    int32_t last = std::min(linesBreak_.size, (firstLineShowing_ + shownLines()) * 2);
    for (int32_t i = firstLineShowing_ * 2; i + 1 < last; i += 2) {
        font.draw(batch, displayText_, x, y + offsetY, linesBreak_.items[static_cast<size_t>(i)],
                  linesBreak_.items[static_cast<size_t>(i + 1)], 0, ALIGN_LEFT, false);
        offsetY -= lineHeight;
    }
}

void TextArea::drawCursor(Drawable &cursorPatch, Batch &batch, BitmapFont &font, float x, float y) {
    cursorPatch.draw(batch, x + getCursorX(), y + getCursorY(), cursorPatch.getMinWidth(), font.getLineHeight());
}

// --- The area's listener ---

void TextArea::TextAreaListener::setCursorPosition(float x, float y) {
    area_.moveOffset_ = -1;
    float height = area_.getHeight();
    if (const Ref<Drawable> &background = area_.style_->background) {
        height -= background->getTopHeight();
        x -= background->getLeftWidth();
        y -= background->getTopHeight();
    }
    x = std::max(0.0f, x);
    float lineHeight = area_.style_->font->getLineHeight();
    int32_t line = static_cast<int32_t>(std::floor((height - y) / lineHeight)) + area_.firstLineShowing_;
    // The line must be chosen before the base call, because letterUnderCursor searches the line in
    // cursorLine_. An empty text has 0 lines, so the outer max lifts -1 to 0.
    area_.cursorLine_ = std::max(0, std::min(line, area_.getLines() - 1));
    TextFieldClickListener::setCursorPosition(x, y);
    area_.updateCurrentLine();
}

bool TextArea::TextAreaListener::keyDown(InputEvent &event, int keycode) {
    bool result = TextFieldClickListener::keyDown(event, keycode);
    if (!area_.hasKeyboardFocus()) return result;
    bool shift =
        Vuz::input && (Vuz::input->isKeyPressed(Keys::SHIFT_LEFT) || Vuz::input->isKeyPressed(Keys::SHIFT_RIGHT));
    if (keycode == Keys::DOWN || keycode == Keys::UP) {
        if (shift) {
            // The anchor is set before the cursor moves, and an existing one is kept, so repeated
            // shifted moves extend the same selection.
            if (!area_.hasSelection_) {
                area_.selectionStart_ = area_.cursor_;
                area_.hasSelection_ = true;
            }
        } else {
            area_.clearSelection();
        }
        area_.moveCursorLine(area_.cursorLine_ + (keycode == Keys::DOWN ? 1 : -1));
        scheduleKeyRepeatTask(keycode);
    } else {
        area_.moveOffset_ = -1;
    }
    area_.showCursor();
    return true;
}

bool TextArea::TextAreaListener::keyTyped(InputEvent &event, char16_t character) {
    bool result = TextFieldClickListener::keyTyped(event, character);
    area_.showCursor();
    return result;
}

bool TextArea::TextAreaListener::checkFocusTraversal(char16_t character) {
    return area_.focusTraversal_ && character == TAB;
}

void TextArea::TextAreaListener::goHome(bool jump) {
    if (jump) {
        area_.cursor_ = 0;
    } else if (area_.cursorLine_ * 2 < area_.linesBreak_.size) {
        area_.cursor_ = area_.linesBreak_.items[static_cast<size_t>(area_.cursorLine_ * 2)];
    }
}

void TextArea::TextAreaListener::goEnd(bool jump) {
    if (jump || area_.cursorLine_ >= area_.getLines()) {
        area_.cursor_ = areaLengthOf(area_.text_);
    } else if (area_.cursorLine_ * 2 + 1 < area_.linesBreak_.size) {
        // At a soft wrap this index is also the next line's start; updateCurrentLine then leaves
        // cursorLine_ alone, so the cursor shows at the end of this line. At a line feed it stands
        // just before it.
        area_.cursor_ = area_.linesBreak_.items[static_cast<size_t>(area_.cursorLine_ * 2 + 1)];
    }
}

} // namespace vuz
