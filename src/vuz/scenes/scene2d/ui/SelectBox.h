#pragma once
// A drop-down selection: the box shows the selected item's text, and a touch opens a list of all items below
// the box (or above it when there is more room there). Choosing an item in the list selects it in the box and
// closes the list; a touch outside, Enter or Escape close it too. The box keeps its own items and a required
// selection, whose changes fire cancellable change events at the box.
//
//     auto box = make<SelectBox<std::string>>(skin);
//     box->setItems({"small", "large"});

#include <initializer_list>
#include <string>

#include "vuz/scenes/scene2d/ui/List.h"
#include "vuz/scenes/scene2d/ui/SelectBoxBase.h"

namespace vuz {

class Skin;

namespace select_box_detail {
// The skin's select box style of that name.
Ref<SelectBoxBase::SelectBoxStyle> styleOf(Skin &skin, const std::string &name);
} // namespace select_box_detail

template <class T> class SelectBox : public SelectBoxBase {
public:
    // The box's selection: a box that follows its selected item's width re-measures before listeners hear.
    class SelectBoxSelection : public ArraySelection<T> {
    public:
        SelectBoxSelection(SelectBox &box, Ref<Array<T>> items) : ArraySelection<T>(std::move(items)), box_(box) {}
        bool fireChangeEvent() override {
            if (box_.getSelectedPrefWidth()) box_.invalidateHierarchy();
            return ArraySelection<T>::fireChangeEvent();
        }

    private:
        SelectBox &box_;
    };

    // The drop-down's list, showing items with the box's text.
    class DropDownList : public List<T> {
    public:
        DropDownList(SelectBox &box, const Ref<ListBase::ListStyle> &style) : List<T>(style), box_(box) {}
        std::string toString(const T &item) override { return box_.toString(item); }
        using List<T>::toString;

    private:
        SelectBox &box_;
    };

    // Construction: with a style, or the skin's style named "default" or given.
    explicit SelectBox(const Ref<SelectBoxStyle> &style) : SelectBoxBase(style) {
        selection_->setActor(this);
        selection_->setRequired(true);
    }
    explicit SelectBox(const Ref<Skin> &skin, const std::string &styleName = "default")
        : SelectBox(select_box_detail::styleOf(*skin, styleName)) {}

    // Items. Setting them validates the selection, gives the drop-down a copy, and invalidates the hierarchy
    // when the preferred width changed; the box's own array is taken as it is.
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
        selection_->clear();
        getList()->clearItems();
        invalidateHierarchy();
    }
    // The live array.
    virtual const Ref<Array<T>> &getItems() const { return items_; }

    // Selection
    virtual const Ref<SelectBoxSelection> &getSelection() const { return selection_; }
    virtual T getSelected() const { return selection_->first(); }
    // The item when the box holds an equal one, else the first item, else none.
    virtual void setSelected(const T &item) {
        if (items_->contains(item, false))
            selection_->set(item);
        else if (items_->size > 0)
            selection_->set(items_->first());
        else
            selection_->clear();
    }
    virtual int32_t getSelectedIndex() {
        if (selection_->size() == 0) return -1;
        return items_->indexOf(selection_->first(), false);
    }
    // The array's range error outside the items.
    virtual void setSelectedIndex(int32_t index) { selection_->set(items_->get(index)); }

    // The text an item is shown by, in the box and in the drop-down.
    virtual std::string toString(const T &item) { return textOf(item); }
    using SelectBoxBase::toString;
    // Draws the selected item's text from its top line.
    virtual GlyphLayout &drawItem(Batch &batch, BitmapFont &font, const T &item, float x, float y, float width) {
        return drawText(batch, font, toString(item), x, y, width);
    }
    // The drop-down's list.
    Ref<List<T>> getList() const { return std::dynamic_pointer_cast<List<T>>(getScrollPane()->getList()); }

protected:
    int32_t itemCount() const override { return items_->size; }
    std::string itemText(int32_t index) override { return toString(items_->items[index]); }
    std::optional<std::string> selectedText() override {
        if (selection_->size() == 0) return std::nullopt;
        return toString(selection_->first());
    }
    int32_t selectedIndex() override { return getSelectedIndex(); }
    void drawSelected(Batch &batch, BitmapFont &font, float x, float y, float width) override {
        if (selection_->size() > 0) drawItem(batch, font, selection_->first(), x, y, width);
    }
    Ref<ListBase> newDropDownList(const Ref<ListBase::ListStyle> &style) override {
        return make<DropDownList>(*this, style);
    }
    void showSelectionInList() override {
        Ref<List<T>> list = getList();
        if (selection_->size() > 0)
            list->getSelection()->set(selection_->first());
        else
            list->getSelection()->clear();
    }
    void chooseFromList(bool forced) override {
        T selected = getList()->getSelected();
        if (isNull(selected)) return;
        bool hadSelection = selection_->size() > 0;
        T previous = selection_->first();
        // Choosing the selected item again still counts as a change.
        if (forced) selection_->items().clear(51);
        selection_->choose(selected);
        // A cancelled forced choice rolls back to the emptied set; the box keeps its item instead.
        if (hadSelection && selection_->size() == 0) selection_->items().add(previous);
    }

private:
    void replaceItems(const Array<T> *newItems) {
        float oldPrefWidth = getPrefWidth();
        if (newItems != items_.get()) {
            items_->clear();
            items_->addAll(*newItems);
        }
        selection_->validate();
        getList()->setItems(items_);
        invalidate();
        if (oldPrefWidth != getPrefWidth()) invalidateHierarchy();
    }

    Ref<Array<T>> items_ = make<Array<T>>();
    Ref<SelectBoxSelection> selection_ = make<SelectBoxSelection>(*this, items_);
};

// Compiled once, in SelectBox.cpp.
extern template class SelectBox<std::string>;
extern template class SelectBox<Ref<Object>>;

} // namespace vuz
