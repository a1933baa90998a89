#pragma once
// Editable text of several lines: a text field whose text may hold line feeds, wrapped at the widget's width
// (after the last space that fits, or inside a word wider than the area), with the line the cursor is on, a
// window of whole lines that follows the cursor, up and down moves that keep the cursor's column, and a
// preferred height of a number of rows. Enter types a line feed; only tab moves the focus on.

#include <optional>

#include "vuz/scenes/scene2d/ui/TextField.h"
#include "vuz/utils/IntArray.h"

namespace vuz {

class TextArea : public TextField {
public:
    // The field's listener with line moves: up and down keep the column, Home and End stay on the line.
    class TextAreaListener : public TextFieldClickListener {
    public:
        explicit TextAreaListener(TextArea &area) : TextFieldClickListener(area), area_(area) {}

        bool keyDown(InputEvent &event, int keycode) override;
        bool keyTyped(InputEvent &event, char16_t character) override;

    protected:
        void setCursorPosition(float x, float y) override;
        void goHome(bool jump) override;
        void goEnd(bool jump) override;
        bool checkFocusTraversal(char16_t character) override;

    private:
        TextArea &area_;
    };

    // Construction as for the field; the text is set after the area's style and listener are in place.
    TextArea(std::string_view text, const Ref<TextFieldStyle> &style) : TextField(text, style) {}
    TextArea(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default")
        : TextField(text, skin, styleName) {}

    // Lines
    // Rows for the preferred height; 0 or less takes the single-line height.
    virtual void setPrefRows(float prefRows) { prefRows_ = prefRows; }
    // Display lines, with the empty line after a trailing line feed.
    virtual int32_t getLines() const;
    virtual bool newLineAtEnd() const;
    // Moves the cursor to the line, keeping its column; above the first line goes to 0, below the last to
    // the end.
    virtual void moveCursorLine(int32_t line);
    virtual int32_t getCursorLine() const { return cursorLine_; }
    virtual int32_t getFirstLineShowing() const { return firstLineShowing_; }
    virtual int32_t getLinesShowing() const { return linesShowing_; }
    // The cursor's place relative to the top left of the shown lines.
    virtual float getCursorX() const;
    virtual float getCursorY() const;
    // Pairs of (first index, index past the last) per line, as of the last draw.
    const IntArray &getLinesBreak() const { return linesBreak_; }

    // TextField overrides
    void setStyle(const Ref<TextFieldStyle> &style) override;
    float getPrefHeight() override;
    void setSelection(int32_t selectionStart, int32_t selectionEnd) override;
    void moveCursor(bool forward, bool jump) override;
    bool continueCursor(int32_t index, int32_t offset) override;
    int32_t letterUnderCursor(float x) override;

protected:
    void initialize() override;
    Ref<InputListener> createInputListener() override;
    void sizeChanged() override;
    float getTextY(BitmapFont &font, Drawable *background) override;
    void calculateOffsets() override;
    void drawSelection(Drawable &selection, Batch &batch, BitmapFont &font, float x, float y) override;
    void drawText(Batch &batch, BitmapFont &font, float x, float y) override;
    void drawCursor(Drawable &cursorPatch, Batch &batch, BitmapFont &font, float x, float y) override;

    virtual void updateCurrentLine();
    // The current line, then the first line shown.
    virtual void showCursor();
    virtual void updateFirstLineShowing();

private:
    // The first linesBreak entry not smaller than the index (the entry count when none).
    int32_t lineIndexOf(int32_t index) const;
    // Whole lines shown; at least one, so a short area still follows its cursor.
    int32_t shownLines() const { return linesShowing_ > 0 ? linesShowing_ : 1; }
    // The x offset of the first glyph of a line starting at lineStart (0 for fixed-width glyphs).
    float lineGlyphOffset(int32_t lineStart) const;

    IntArray linesBreak_;
    std::optional<std::u16string> lastText_;
    int32_t cursorLine_ = 0;
    int32_t firstLineShowing_ = 0;
    int32_t linesShowing_ = 0;
    float moveOffset_ = -1;
    float prefRows_ = 0;
};

} // namespace vuz
