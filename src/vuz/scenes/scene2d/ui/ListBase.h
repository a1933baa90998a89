#pragma once
// The part of the list widget that does not depend on its item type: the style, the line metrics, drawing of
// the background, highlights and texts, hit rows, and the key and touch listeners. Use List<T>, which holds
// the items and their selection.

#include <cstdint>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/scenes/scene2d/utils/Cullable.h"

namespace vuz {

class BitmapFont;
class Drawable;
class GlyphLayout;
class Rectangle;

class ListBase : public Widget, public Cullable {
public:
    // The font with its two colours and the drawables of a list; shared by the lists that use it. The font and
    // the selection drawable are required.
    class ListStyle : public Object {
    public:
        ListStyle() = default;
        // Copies the colours into the style's own.
        ListStyle(Ref<BitmapFont> font, const Color &fontColorSelected, const Color &fontColorUnselected,
                  Ref<Drawable> selection);
        // Shares the font and the drawables, copies the colours.
        explicit ListStyle(const ListStyle &style);

        Ref<BitmapFont> font;
        Color fontColorSelected{1, 1, 1, 1};
        Color fontColorUnselected{1, 1, 1, 1};
        Ref<Drawable> selection;
        Ref<Drawable> down;
        Ref<Drawable> over;
        Ref<Drawable> background;
    };

    // Arrow keys, Home and End move the selection (wrapping), Escape gives up the keyboard focus, ctrl+A
    // selects all, and typed characters select by prefix when type-to-select is on.
    class ListKeyListener : public InputListener {
    public:
        explicit ListKeyListener(ListBase &list) : list_(list) {}
        bool keyDown(InputEvent &event, int keycode) override;
        bool keyTyped(InputEvent &event, char16_t character) override;

    private:
        ListBase &list_;
        std::u16string prefix_;
        // Wall clock milliseconds after which a typed character starts a new prefix.
        int64_t typeTimeout_ = 0;
    };

    // Chooses the item under the first pointer and tracks the pressed and hovered rows.
    class ListTouchListener : public InputListener {
    public:
        explicit ListTouchListener(ListBase &list) : list_(list) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        bool mouseMoved(InputEvent &event, float x, float y) override;
        void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

    private:
        ListBase &list_;
    };

    // Style: "style cannot be null."; invalidates the hierarchy.
    virtual void setStyle(const Ref<ListStyle> &style);
    virtual const Ref<ListStyle> &getStyle() const { return style_; }

    // Drawing steps: the highlight of a row (none: nothing), and the background over the whole list.
    virtual void drawSelection(Batch &batch, Drawable *drawable, float x, float y, float width, float height);
    virtual void drawBackground(Batch &batch, float parentAlpha);

    // Rows: the index of the row at y (list coordinates, origin bottom-left), -1 outside the items.
    virtual int32_t getItemIndexAt(float y);
    virtual float getItemHeight();
    virtual int32_t getSelectedIndex() = 0;
    // "index must be >= -1 and < <size>: <index>" as an argument error; -1 clears.
    virtual void setSelectedIndex(int32_t index) = 0;
    int32_t getOverIndex() const { return overIndex_; }
    int32_t getPressedIndex() const { return pressedIndex_; }

    // Plain accessors; none of them invalidates. The culling area is referenced, not copied.
    void setCullingArea(const Rectangle *cullingArea) override { cullingArea_ = cullingArea; }
    virtual const Rectangle *getCullingArea() const { return cullingArea_; }
    // Horizontal alignment of each item's text: left 8, centre 1, right 16.
    virtual void setAlignment(int32_t alignment) { alignment_ = alignment; }
    virtual int32_t getAlignment() const { return alignment_; }
    virtual void setTypeToSelect(bool typeToSelect) { typeToSelect_ = typeToSelect; }
    bool getTypeToSelect() const { return typeToSelect_; }
    // The key listener, for owners that hand the keys of another actor to the list.
    virtual const Ref<ListKeyListener> &getKeyListener() const { return keyListener_; }

    // Widget overrides: the preferred sizes validate first.
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    float getPrefWidth() override;
    float getPrefHeight() override;

protected:
    // Adds the key and then the touch listener; the typed list sets the style and its size.
    ListBase();

    // What the typed list tells of its items.
    virtual int32_t itemCount() const = 0;
    virtual std::string itemText(int32_t index) = 0;
    virtual bool isSelectedAt(int32_t index) = 0;
    virtual void drawItemAt(Batch &batch, BitmapFont &font, int32_t index, float x, float y, float width) = 0;
    // The user's choice of the row, under the selection's rules.
    virtual void chooseAt(int32_t index) = 0;
    virtual bool isSelectionDisabled() = 0;
    // Clears the selection and selects every item, when it allows several; false otherwise.
    virtual bool selectAll() = 0;

    // Draws the text from its top line within width, aligned, cut with "..." when too wide.
    GlyphLayout &drawText(Batch &batch, BitmapFont &font, const std::string &text, float x, float y, float width);
    void resetIndexes() { overIndex_ = pressedIndex_ = -1; }

    int32_t pressedIndex_ = -1;
    int32_t overIndex_ = -1;

private:
    const ListStyle &checkedStyle() const;

    Ref<ListStyle> style_;
    const Rectangle *cullingArea_ = nullptr;
    float prefWidth_ = 0, prefHeight_ = 0;
    float itemHeight_ = 0;
    int32_t alignment_ = 8;
    Ref<ListKeyListener> keyListener_;
    bool typeToSelect_ = false;
};

} // namespace vuz
