#pragma once
// A widget showing a sequence of items as lines of text, top to bottom, selected by touch or keys. The items
// live in one array for the list's whole life; the selection over them (required by default) applies the
// single, multiple, toggle and shift-range rules and fires cancellable change events at the list.
//
//     auto list = make<List<std::string>>(skin);
//     list->setItems({"apple", "banana"});

#include <initializer_list>
#include <string>

#include "vuz/scenes/scene2d/ui/ListBase.h"
#include "vuz/scenes/scene2d/utils/ArraySelection.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Skin;

namespace list_detail {
// The skin's list style of that name.
Ref<ListBase::ListStyle> styleOf(Skin &skin, const std::string &name);
} // namespace list_detail

template <class T> class List : public ListBase {
public:
    // Construction: with a style, or the skin's style named "default" or given. Sized to its preferred size.
    explicit List(const Ref<ListStyle> &style) {
        selection_->setActor(this);
        selection_->setRequired(true);
        setStyle(style);
        setSize(getPrefWidth(), getPrefHeight());
    }
    explicit List(const Ref<Skin> &skin, const std::string &styleName = "default")
        : List(list_detail::styleOf(*skin, styleName)) {}

    // Selection
    virtual const Ref<ArraySelection<T>> &getSelection() const { return selection_; }
    // The replacement is not attached to the list or its items.
    virtual void setSelection(Ref<ArraySelection<T>> selection) { selection_ = std::move(selection); }
    // The first selected item, or null.
    virtual T getSelected() const { return selection_->first(); }
    // The item when the list holds an equal one; else the first item when a selection is required; else none.
    virtual void setSelected(const T &item) {
        if (items_->contains(item, false))
            selection_->set(item);
        else if (selection_->getRequired() && items_->size > 0)
            selection_->set(items_->first());
        else
            selection_->clear();
    }
    int32_t getSelectedIndex() override {
        if (selection_->size() == 0) return -1;
        return items_->indexOf(selection_->first(), false);
    }
    void setSelectedIndex(int32_t index) override {
        if (index < -1 || index >= items_->size)
            throw ArgumentException("index must be >= -1 and < " + std::to_string(items_->size) + ": " +
                                    std::to_string(index));
        if (index == -1)
            selection_->clear();
        else
            selection_->set(items_->items[index]);
    }

    // Items under the pointers and at a height; null where there is none.
    virtual T getOverItem() const { return itemOrNull(overIndex_); }
    virtual T getPressedItem() const { return itemOrNull(pressedIndex_); }
    virtual T getItemAt(float y) { return itemOrNull(getItemIndexAt(y)); }

    // Items. Setting them validates the selection against them and invalidates the hierarchy when the
    // preferred size changed; the list's own array is taken as it is.
    virtual void setItems(std::initializer_list<T> newItems) {
        Array<T> array;
        for (const T &item : newItems)
            array.add(item);
        replaceItems(&array);
    }
    // "newItems cannot be null."
    virtual void setItems(const Ref<Array<T>> &newItems) {
        if (!newItems) throw ArgumentException("newItems cannot be null.");
        replaceItems(newItems.get());
    }
    virtual void clearItems() {
        if (items_->size == 0) return;
        items_->clear();
        resetIndexes();
        selection_->clear();
        invalidateHierarchy();
    }
    // The live array: editing it updates neither the selection nor the layout; setItems(getItems()) does.
    virtual const Ref<Array<T>> &getItems() const { return items_; }

    // The text an item is shown by.
    virtual std::string toString(const T &item) { return textOf(item); }
    using ListBase::toString;
    // Draws one item's text from its top line.
    virtual GlyphLayout &drawItem(Batch &batch, BitmapFont &font, int32_t index, const T &item, float x, float y,
                                  float width) {
        (void)index;
        return drawText(batch, font, toString(item), x, y, width);
    }

protected:
    int32_t itemCount() const override { return items_->size; }
    std::string itemText(int32_t index) override { return toString(items_->items[index]); }
    bool isSelectedAt(int32_t index) override { return selection_->contains(items_->items[index]); }
    void drawItemAt(Batch &batch, BitmapFont &font, int32_t index, float x, float y, float width) override {
        drawItem(batch, font, index, items_->items[index], x, y, width);
    }
    void chooseAt(int32_t index) override { selection_->choose(items_->items[index]); }
    bool isSelectionDisabled() override { return selection_->isDisabled(); }
    bool selectAll() override {
        if (!selection_->getMultiple()) return false;
        selection_->clear();
        selection_->addAll(*items_);
        return true;
    }

private:
    void replaceItems(const Array<T> *newItems) {
        float oldPrefWidth = getPrefWidth(), oldPrefHeight = getPrefHeight();
        if (newItems != items_.get()) {
            items_->clear();
            items_->addAll(*newItems);
        }
        resetIndexes();
        selection_->validate();
        invalidate();
        if (oldPrefWidth != getPrefWidth() || oldPrefHeight != getPrefHeight()) invalidateHierarchy();
    }
    // A listener may have changed the items since the index was taken.
    T itemOrNull(int32_t index) const {
        return index >= 0 && index < items_->size ? items_->items[index] : nullValue<T>();
    }

    Ref<Array<T>> items_ = make<Array<T>>();
    Ref<ArraySelection<T>> selection_ = make<ArraySelection<T>>(items_);
};

// Compiled once, in List.cpp.
extern template class List<std::string>;
extern template class List<Ref<Object>>;

} // namespace vuz
