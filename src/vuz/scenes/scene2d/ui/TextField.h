#pragma once
// A single line of editable text: the text with its cursor and selection, what is drawn of it (characters the
// font lacks shown as spaces, or a password mask) with the x of every glyph, horizontal scrolling that keeps the
// cursor in view, a hint while empty, clipboard copy, cut and paste, filtering and a maximum length, change
// events that a listener may veto, and keyboard focus moved on to the next field. Its default input listener
// (TextFieldClickListener) turns touches and keys into these operations. Text is indexed in UTF-16 units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/scenes/scene2d/utils/ClickListener.h"
#include "vuz/scenes/scene2d/utils/Disableable.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/Timer.h"

namespace vuz {

class BitmapFont;
class Clipboard;
class Drawable;
class GlyphLayout;
class Skin;
class Stage;

class TextField : public Widget, public Disableable {
public:
    // The fonts, colours and drawables of a field; optional ones may be absent.
    class TextFieldStyle : public Object {
    public:
        TextFieldStyle() = default;
        TextFieldStyle(Ref<BitmapFont> font, std::optional<Color> fontColor, Ref<Drawable> cursor,
                       Ref<Drawable> selection, Ref<Drawable> background)
            : font(std::move(font)), fontColor(std::move(fontColor)), background(std::move(background)),
              cursor(std::move(cursor)), selection(std::move(selection)) {}
        // Copies the colours, shares fonts and drawables.
        explicit TextFieldStyle(const TextFieldStyle &style)
            : Object(), font(style.font), fontColor(style.fontColor), focusedFontColor(style.focusedFontColor),
              disabledFontColor(style.disabledFontColor), background(style.background),
              focusedBackground(style.focusedBackground), disabledBackground(style.disabledBackground),
              cursor(style.cursor), selection(style.selection), messageFont(style.messageFont),
              messageFontColor(style.messageFontColor) {}

        Ref<BitmapFont> font;
        std::optional<Color> fontColor, focusedFontColor, disabledFontColor;
        Ref<Drawable> background, focusedBackground, disabledBackground, cursor, selection;
        Ref<BitmapFont> messageFont;
        std::optional<Color> messageFontColor;
    };

    // Told of every character typed into the field.
    class TextFieldListener {
    public:
        virtual ~TextFieldListener() = default;
        virtual void keyTyped(TextField &textField, char16_t c) = 0;
    };

    // Decides which characters may enter the field.
    class TextFieldFilter {
    public:
        class DigitsOnlyFilter;
        virtual ~TextFieldFilter() = default;
        virtual bool acceptChar(TextField &textField, char16_t c) = 0;
    };

    // Shows or hides the on-screen keyboard.
    class OnscreenKeyboard {
    public:
        virtual ~OnscreenKeyboard() = default;
        virtual void show(bool visible) = 0;
    };
    // Through the input service.
    class DefaultOnscreenKeyboard : public Object, public OnscreenKeyboard {
    public:
        void show(bool visible) override;
    };

    // Toggles the cursor's blink phase while the field is on a stage.
    class BlinkTask : public Timer::Task {
    public:
        explicit BlinkTask(TextField *field) : field_(field) {}
        void run() override;

    private:
        friend class TextField;
        TextField *field_;
    };

    // Replays a held key at the key-repeat rate while the field is on a stage.
    class KeyRepeatTask : public Timer::Task {
    public:
        explicit KeyRepeatTask(TextField *field) : field_(field) {}
        void run() override;
        int32_t keycode = 0;

    private:
        friend class TextField;
        TextField *field_;
    };

    // The default input listener: the cursor under a touch, word and whole-text selection by repeated taps,
    // dragged selections, navigation and editing keys, typed characters, focus traversal and key repeat.
    class TextFieldClickListener : public ClickListener {
    public:
        explicit TextFieldClickListener(TextField &field) : field_(field) {}

        void clicked(InputEvent &event, float x, float y) override;
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
        bool keyDown(InputEvent &event, int keycode) override;
        bool keyUp(InputEvent &event, int keycode) override;
        bool keyTyped(InputEvent &event, char16_t character) override;

    protected:
        // The cursor under x; shows the cursor at once when focused.
        virtual void setCursorPosition(float x, float y);
        virtual void goHome(bool jump);
        virtual void goEnd(bool jump);
        // Starts repeating the key unless it is already repeating.
        virtual void scheduleKeyRepeatTask(int keycode);
        // Whether the character moves focus to the next field instead of entering the text.
        virtual bool checkFocusTraversal(char16_t character);
        // The blink phase restarted so the cursor shows now.
        void restartBlink();

        TextField &field_;
    };

    // Constants and process-wide settings
    static constexpr char16_t BACKSPACE = 8;
    static constexpr char16_t CARRIAGE_RETURN = 13;
    static constexpr char16_t NEWLINE = 10;
    static constexpr char16_t TAB = 9;
    static constexpr char16_t DELETE = 127;
    static constexpr char16_t BULLET = 149;
    // Seconds before a held key repeats, and between repeats.
    static inline float keyRepeatInitialTime = 0.4f;
    static inline float keyRepeatTime = 0.1f;

    // Construction: with a style, the skin's "default" style or a named one. The text is set after the
    // style (through the subclass's operations), and the field takes its preferred size.
    TextField(std::string_view text, const Ref<TextFieldStyle> &style);
    TextField(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    ~TextField() override;
    void constructed() override;

    // Text
    const std::u16string &getText() const { return text_; }
    std::string getTextUtf8() const;
    // Equal text changes nothing; other text is filtered like a paste and leaves the cursor at 0.
    virtual void setText(std::u16string_view str);
    void setText(std::string_view str);
    void setText(const char *str) { setText(std::string_view(str)); }
    // Pastes at the end.
    virtual void appendText(std::u16string_view str);
    // Sets the text and fires a change event; a cancelled one restores the old text. False when equal or
    // cancelled.
    virtual bool changeText(const std::u16string &oldText, const std::u16string &newText);
    virtual const std::optional<std::u16string> &getMessageText() const { return messageText_; }
    virtual void setMessageText(std::optional<std::u16string> messageText) { messageText_ = std::move(messageText); }
    void setMessageText(std::string_view messageText);
    // What is drawn: the text with characters the font lacks as spaces, or the password mask.
    const std::u16string &getDisplayText() const { return displayText_; }
    const FloatArray &getGlyphPositions() const { return glyphPositions_; }

    // Settings; none invalidates the layout.
    virtual bool withinMaxLength(int32_t size) const;
    virtual void setMaxLength(int32_t maxLength) { maxLength_ = maxLength; }
    virtual int32_t getMaxLength() const { return maxLength_; }
    // Characters without a glyph in the font are not added.
    virtual void setOnlyFontChars(bool onlyFontChars) { onlyFontChars_ = onlyFontChars; }
    virtual void setTextFieldListener(Ref<TextFieldListener> listener) { listener_ = std::move(listener); }
    virtual void setTextFieldFilter(Ref<TextFieldFilter> filter) { filter_ = std::move(filter); }
    virtual const Ref<TextFieldFilter> &getTextFieldFilter() const { return filter_; }
    // Tab (and enter on phones) moves focus to the next field, which can receive it that way.
    virtual void setFocusTraversal(bool focusTraversal) { focusTraversal_ = focusTraversal; }
    bool getFocusTraversal() const { return focusTraversal_; }
    virtual void setAlignment(int32_t alignment) { textHAlign_ = alignment; }
    virtual int32_t getAlignment() const { return textHAlign_; }
    virtual void setPasswordMode(bool passwordMode);
    virtual bool isPasswordMode() const { return passwordMode_; }
    virtual void setPasswordCharacter(char16_t passwordCharacter);
    virtual void setBlinkTime(float blinkTime) { blinkTime_ = blinkTime; }
    void setDisabled(bool disabled) override { disabled_ = disabled; }
    bool isDisabled() const override { return disabled_; }
    virtual const Ref<OnscreenKeyboard> &getOnscreenKeyboard() const { return keyboard_; }
    virtual void setOnscreenKeyboard(Ref<OnscreenKeyboard> keyboard) { keyboard_ = std::move(keyboard); }
    virtual void setClipboard(Clipboard *clipboard) { clipboard_ = clipboard; }
    // Whether setText, appendText and cut() fire change events.
    virtual void setProgrammaticChangeEvents(bool programmatic) { programmaticChangeEvents_ = programmatic; }
    virtual bool getProgrammaticChangeEvents() const { return programmaticChangeEvents_; }
    virtual const Ref<InputListener> &getDefaultInputListener() const { return inputListener_; }

    // Cursor and selection
    virtual int32_t getCursorPosition() const { return cursor_; }
    // "cursorPosition must be >= 0"; clears the selection and clamps to the text.
    virtual void setCursorPosition(int32_t cursorPosition);
    virtual int32_t getSelectionStart() const { return selectionStart_; }
    bool hasSelection() const { return hasSelection_; }
    virtual std::u16string getSelection() const;
    // "selectionStart must be >= 0", "selectionEnd must be >= 0"; both clamped to the text.
    virtual void setSelection(int32_t selectionStart, int32_t selectionEnd);
    virtual void selectAll();
    virtual void clearSelection() { hasSelection_ = false; }
    // One place, or while jumping a whole run of word characters; the cursor stays within the text.
    virtual void moveCursor(bool forward, bool jump);
    virtual bool continueCursor(int32_t index, int32_t offset);
    virtual bool isWordCharacter(char16_t c) const;
    // The cursor index nearest to x (field coordinates).
    virtual int32_t letterUnderCursor(float x);
    // {left, right} of the word around the index; {length, 0} at or past the end.
    virtual std::pair<int32_t, int32_t> wordUnderCursor(int32_t at);
    virtual std::pair<int32_t, int32_t> wordUnderCursor(float x);

    // Editing
    virtual std::u16string insert(int32_t position, std::u16string_view s, std::u16string_view into);
    // Removes the selected range and returns its lower end (the caller moves the cursor there).
    virtual int32_t deleteSelection(bool fireChangeEvent);
    // Accepted characters of the content replace the selection, up to the maximum length; none does nothing.
    virtual void paste(const std::optional<std::u16string> &content, bool fireChangeEvent);
    // Copy and cut do nothing in password mode or without a selection.
    virtual void copy();
    virtual void cut() { cut(programmaticChangeEvents_); }
    virtual void cut(bool fireChangeEvent);
    // Moves keyboard focus to the next field below, or above when up.
    virtual void next(bool up);

    // Layout and style
    // "style cannot be null."
    virtual void setStyle(const Ref<TextFieldStyle> &style);
    virtual const Ref<TextFieldStyle> &getStyle() const { return style_; }
    float getPrefWidth() override { return 150; }
    float getPrefHeight() override;
    virtual Ref<Drawable> getBackgroundDrawable();
    void draw(Batch &batch, float parentAlpha) override;

    // State as of the last draw
    bool isFocused() const { return focused_; }
    bool isCursorOn() const { return cursorOn_; }
    float getRenderOffset() const { return renderOffset_; }
    float getTextOffset() const { return textOffset_; }
    float getFontOffset() const { return fontOffset_; }
    float getTextHeight() const { return textHeight_; }
    int32_t getVisibleTextStart() const { return visibleTextStart_; }
    int32_t getVisibleTextEnd() const { return visibleTextEnd_; }
    float getSelectionX() const { return selectionX_; }
    float getSelectionWidth() const { return selectionWidth_; }
    const Ref<BlinkTask> &getBlinkTask() const { return blinkTask_; }
    const Ref<KeyRepeatTask> &getKeyRepeatTask() const { return keyRepeatTask_; }

protected:
    // Installs the default input listener.
    virtual void initialize();
    virtual Ref<InputListener> createInputListener();
    virtual void calculateOffsets();
    virtual float getTextY(BitmapFont &font, Drawable *background);
    virtual void drawSelection(Drawable &selection, Batch &batch, BitmapFont &font, float x, float y);
    virtual void drawText(Batch &batch, BitmapFont &font, float x, float y);
    virtual void drawMessageText(Batch &batch, BitmapFont &font, float x, float y, float maxWidth);
    virtual void drawCursor(Drawable &cursorPatch, Batch &batch, BitmapFont &font, float x, float y);
    virtual void updateDisplayText();
    // The blink restarts so the cursor shows at once.
    void restartBlink();
    void scheduleBlink();
    static float positionAt(const FloatArray &positions, int32_t index) {
        return positions.items[static_cast<size_t>(index)];
    }

    std::u16string text_;
    int32_t cursor_ = 0, selectionStart_ = 0;
    bool hasSelection_ = false;
    bool writeEnters_ = false;
    Ref<GlyphLayout> layout_;
    FloatArray glyphPositions_;
    Ref<TextFieldStyle> style_;
    std::optional<std::u16string> messageText_;
    std::u16string displayText_;
    Clipboard *clipboard_ = nullptr;
    Ref<InputListener> inputListener_;
    Ref<TextFieldListener> listener_;
    Ref<TextFieldFilter> filter_;
    Ref<OnscreenKeyboard> keyboard_;
    bool focusTraversal_ = true;
    bool onlyFontChars_ = true;
    bool disabled_ = false;
    int32_t textHAlign_ = 8;
    float selectionX_ = 0, selectionWidth_ = 0;
    std::u16string undoText_;
    int64_t lastChangeTime_ = 0;
    bool passwordMode_ = false;
    std::u16string passwordBuffer_;
    char16_t passwordCharacter_ = BULLET;
    float fontOffset_ = 0, textHeight_ = 0, textOffset_ = 0;
    float renderOffset_ = 0;
    int32_t visibleTextStart_ = 0, visibleTextEnd_ = 0;
    int32_t maxLength_ = 0;
    bool focused_ = false;
    bool cursorOn_ = false;
    float blinkTime_ = 0.32f;
    Ref<BlinkTask> blinkTask_;
    Ref<KeyRepeatTask> keyRepeatTask_;
    bool programmaticChangeEvents_ = false;

private:
    // What the constructor was given, applied in constructed() so subclasses' operations take part.
    std::u16string initialText_;
    Ref<TextFieldStyle> initialStyle_;
};

class TextField::TextFieldFilter::DigitsOnlyFilter : public Object, public TextField::TextFieldFilter {
public:
    bool acceptChar(TextField &textField, char16_t c) override;
};

} // namespace vuz
