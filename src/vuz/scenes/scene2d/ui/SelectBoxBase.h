#pragma once
// The part of the select box that does not depend on its item type: the style, the look of the box, its
// layout, and the drop-down (a list in a scroll pane) with its placement below or above the box, its fades,
// and the listeners that close it. Use SelectBox<T>, which holds the items and the selection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/ui/ListBase.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/scenes/scene2d/utils/ClickListener.h"
#include "vuz/scenes/scene2d/utils/Disableable.h"

namespace vuz {

class BitmapFont;
class Drawable;

class SelectBoxBase : public Widget, public Disableable {
public:
    // The box's font, colours and backgrounds, and the drop-down's scroll pane and list styles; shared by the
    // boxes that use it. The font, the scroll style and the list style (with its selection) are required.
    class SelectBoxStyle : public Object {
    public:
        SelectBoxStyle() = default;
        // Copies the font colour into the style's own; keeps the other objects.
        SelectBoxStyle(Ref<BitmapFont> font, const Color &fontColor, Ref<Drawable> background,
                       Ref<ScrollPane::ScrollPaneStyle> scrollStyle, Ref<ListBase::ListStyle> listStyle);
        // Shares the font and the drawables, copies the colours and makes copies of the two nested styles.
        explicit SelectBoxStyle(const SelectBoxStyle &style);

        Ref<BitmapFont> font;
        Color fontColor{1, 1, 1, 1};
        std::optional<Color> overFontColor, disabledFontColor;
        Ref<Drawable> background;
        Ref<ScrollPane::ScrollPaneStyle> scrollStyle;
        Ref<ListBase::ListStyle> listStyle;
        Ref<Drawable> backgroundOver, backgroundOpen, backgroundDisabled;
    };

    // Opens the drop-down, or closes an open one; its hover drives the box's over look.
    class SelectBoxClickListener : public ClickListener {
    public:
        explicit SelectBoxClickListener(SelectBoxBase &box) : box_(box) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;

    private:
        SelectBoxBase &box_;
    };

    // The drop-down: a list of the box's items in a scroll pane, placed on the stage below or above the box.
    // While open, the list is touchable, the pane has the stage's scroll focus, and the stage carries the hide
    // listener and the list's key listener.
    class SelectBoxScrollPane : public ScrollPane {
    public:
        // Chooses the item tapped in the list and closes; the mouse moves the list's highlight.
        class ListClickListener : public ClickListener {
        public:
            explicit ListClickListener(SelectBoxScrollPane &pane) : pane_(pane) {}
            void clicked(InputEvent &event, float x, float y) override;
            bool mouseMoved(InputEvent &event, float x, float y) override;

        private:
            SelectBoxScrollPane &pane_;
        };
        // Leaving the drop-down puts the highlight back on the box's item.
        class ExitListener : public InputListener {
        public:
            explicit ExitListener(SelectBoxScrollPane &pane) : pane_(pane) {}
            void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

        private:
            SelectBoxScrollPane &pane_;
        };
        // On the stage while open: a touch outside closes (and still reaches its target); Enter chooses the
        // highlighted item and closes; Escape closes.
        class HideListener : public InputListener {
        public:
            explicit HideListener(SelectBoxScrollPane &pane) : pane_(pane) {}
            bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
            bool keyDown(InputEvent &event, int keycode) override;

        private:
            SelectBoxScrollPane &pane_;
        };

        // Overscroll off, bars that do not fade, vertical scrolling only; the list is made once the pane exists.
        explicit SelectBoxScrollPane(SelectBoxBase &selectBox);

        // The list of the drop-down: the box's own kind of list.
        virtual Ref<ListBase> newList();
        // Opens on the stage; nothing when open already.
        virtual void show(Stage &stage);
        // Starts the fade-out; nothing when closed.
        virtual void hide();
        virtual const Ref<ListBase> &getList() const { return list_; }
        // Null once the box is gone.
        virtual SelectBoxBase *getSelectBox() const { return selectBox_; }
        void setMaxListCount(int32_t maxListCount) { maxListCount_ = maxListCount; }
        int32_t getMaxListCount() const { return maxListCount_; }

        // Closes when the box moved since the drop-down opened.
        void draw(Batch &batch, float parentAlpha) override;
        // Keeps the drop-down above everything on the stage.
        void act(float delta) override;
        // Takes its listeners off the stage it leaves.
        void setStage(Stage *stage) override;

    protected:
        void constructed() override;

    private:
        friend class SelectBoxBase;

        SelectBoxBase *selectBox_;
        int32_t maxListCount_ = 0;
        Vector2 stagePosition_;
        Ref<ListBase> list_;
        Ref<HideListener> hideListener_;
        std::weak_ptr<Actor> previousScrollFocus_;
    };

    ~SelectBoxBase() override;

    // The drop-down
    virtual Ref<SelectBoxScrollPane> newScrollPane();
    // At most that many rows show at once (0: all).
    virtual void setMaxListCount(int32_t maxListCount) { scrollPane_->setMaxListCount(maxListCount); }
    virtual int32_t getMaxListCount() const { return scrollPane_->getMaxListCount(); }
    virtual void showList() { showScrollPane(); }
    // Nothing without items or off the stage.
    virtual void showScrollPane();
    virtual void hideList() { hideScrollPane(); }
    virtual void hideScrollPane() { scrollPane_->hide(); }
    virtual const Ref<SelectBoxScrollPane> &getScrollPane() const { return scrollPane_; }
    // Horizontal scrolling stays off.
    virtual void setScrollingDisabled(bool y);
    // Fades the drop-down in when shown and out (then off the stage) when hidden.
    virtual void onShow(Actor &scrollPane, bool below);
    virtual void onHide(Actor &scrollPane);

    // Style: "style cannot be null."; the drop-down follows it.
    virtual void setStyle(const Ref<SelectBoxStyle> &style);
    virtual const Ref<SelectBoxStyle> &getStyle() const { return style_; }

    // Look
    // Disabled, else open, else over, else the plain background.
    virtual Ref<Drawable> getBackgroundDrawable();
    virtual const Color &getFontColor();
    // Horizontal alignment of the shown text: left 8, centre 1, right 16.
    virtual void setAlignment(int32_t alignment) { alignment_ = alignment; }
    int32_t getAlignment() const { return alignment_; }
    // The preferred width follows the selected item instead of the widest.
    virtual void setSelectedPrefWidth(bool selectedPrefWidth) { selectedPrefWidth_ = selectedPrefWidth; }
    virtual bool getSelectedPrefWidth() const { return selectedPrefWidth_; }
    // The width the box needs with selectedPrefWidth for any selection.
    virtual float getMaxSelectedPrefWidth();
    // Disabling closes the drop-down.
    void setDisabled(bool disabled) override;
    bool isDisabled() const override { return disabled_; }
    virtual bool isOver() const { return clickListener_->isOver(); }
    virtual const Ref<SelectBoxClickListener> &getClickListener() const { return clickListener_; }

    // Widget overrides: leaving the stage closes the drop-down first.
    void setStage(Stage *stage) override;
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    float getPrefWidth() override;
    float getPrefHeight() override;

protected:
    // Stores the style; the typed box then makes its selection and the drop-down.
    explicit SelectBoxBase(const Ref<SelectBoxStyle> &style);
    // Makes the drop-down through the overridable newScrollPane, and the click listener.
    void constructed() override;

    // What the typed box tells of its items.
    virtual int32_t itemCount() const = 0;
    virtual std::string itemText(int32_t index) = 0;
    virtual std::optional<std::string> selectedText() = 0;
    virtual int32_t selectedIndex() = 0;
    virtual void drawSelected(Batch &batch, BitmapFont &font, float x, float y, float width) = 0;
    // A list of the box's kind, showing items as the box does.
    virtual Ref<ListBase> newDropDownList(const Ref<ListBase::ListStyle> &style) = 0;
    // The list's highlight goes to the box's selected item.
    virtual void showSelectionInList() = 0;
    // The box chooses the list's highlighted item; forced: even when it is already the selected one.
    virtual void chooseFromList(bool forced) = 0;

    // Draws the text from its top line within width, aligned, cut with "..." when too wide.
    GlyphLayout &drawText(Batch &batch, BitmapFont &font, const std::string &text, float x, float y, float width);

private:
    const SelectBoxStyle &checkedStyle() const;
    float widestItem(BitmapFont &font);

    static Vector2 temp_;

    Ref<SelectBoxStyle> style_;
    Ref<SelectBoxScrollPane> scrollPane_;
    float prefWidth_ = 0, prefHeight_ = 0;
    Ref<SelectBoxClickListener> clickListener_;
    bool disabled_ = false;
    int32_t alignment_ = 8;
    bool selectedPrefWidth_ = false;
};

} // namespace vuz
