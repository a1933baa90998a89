#pragma once
// One slot of a Table: at most one actor and the properties that size and place it in the grid. Sizes,
// paddings and spacings are Values; fill, alignment, expand weights, span and uniform flags are optional, so
// that row and column defaults override a cell only where they were set. Setters return the cell:
//
//     table->add(icon).size(32).padRight(4).expandX().left();

#include <optional>

#include "vuz/scenes/scene2d/ui/SizeValues.h"
#include "vuz/scenes/scene2d/ui/Value.h"
#include "vuz/utils/Pool.h"

namespace vuz {

class Actor;
class Table;

class Cell : public Object, public Pool::Poolable, public SizeValues<Cell> {
public:
    // Alignment bits, as the alignment setters store them.
    static constexpr int CENTER = 1, TOP = 2, BOTTOM = 4, LEFT = 8, RIGHT = 16;

    // Construction: every layout property copied from the shared default cell.
    Cell();
    // The shared default cell, rebuilt whenever another file service has been installed since it was built.
    static Cell *defaults();
    // Back to the defaults without actor or table; the grid position and the computed bounds stay.
    void reset() override;
    // Unsets every layout property, as row and column defaults start.
    void clear();
    // Copies all layout properties, unset ones included.
    void set(const Cell &cell);
    // Copies the layout properties set in the other cell; null does nothing.
    void merge(const Cell *cell);

    // Actor and table
    // Replaces the actor, taking the old one out of the table when it is still the table's child.
    Cell &setActor(const Ref<Actor> &actor);
    Cell &clearActor() { return setActor(nullptr); }
    const Ref<Actor> &getActor() const { return actor_; }
    bool hasActor() const { return actor_ != nullptr; }
    void setTable(Table *table) { table_ = table; }
    Table *getTable() const { return table_; }
    // Ends the table's row; returns the defaults of the next row.
    Cell &row();

    // Sizes and padding: see SizeValues.

    // Spacing, shared with the neighbour (the larger of the two applies); numbers below 0 are refused.
    Cell &space(const Ref<ui::Value> &space);
    Cell &space(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
                const Ref<ui::Value> &right);
    Cell &spaceTop(const Ref<ui::Value> &spaceTop);
    Cell &spaceLeft(const Ref<ui::Value> &spaceLeft);
    Cell &spaceBottom(const Ref<ui::Value> &spaceBottom);
    Cell &spaceRight(const Ref<ui::Value> &spaceRight);
    Cell &space(float space);
    Cell &space(float top, float left, float bottom, float right);
    Cell &spaceTop(float spaceTop);
    Cell &spaceLeft(float spaceLeft);
    Cell &spaceBottom(float spaceBottom);
    Cell &spaceRight(float spaceRight);

    // Fill, alignment, expansion, span and uniform sizes
    Cell &fill();
    Cell &fillX();
    Cell &fillY();
    Cell &fill(float x, float y);
    Cell &fill(bool x, bool y);
    Cell &fill(bool fill);
    Cell &align(int align);
    Cell &center();
    // Unset alignment becomes exactly this side; otherwise its bit is set and the opposite one cleared.
    Cell &top();
    Cell &left();
    Cell &bottom();
    Cell &right();
    Cell &grow();
    Cell &growX();
    Cell &growY();
    Cell &expand();
    Cell &expandX();
    Cell &expandY();
    Cell &expand(int x, int y);
    Cell &expand(bool x, bool y);
    Cell &colspan(int colspan);
    Cell &uniform();
    Cell &uniformX();
    Cell &uniformY();
    Cell &uniform(bool uniform);
    Cell &uniform(bool x, bool y);

    // Queries: Values evaluated for the actor, the Values themselves, and the scalars (an unset scalar reads
    // as its default: fill 0, align center, expand 0, colspan 1, uniform false).
    float getMinWidth() const;
    float getMinHeight() const;
    float getPrefWidth() const;
    float getPrefHeight() const;
    float getMaxWidth() const;
    float getMaxHeight() const;
    float getSpaceTop() const;
    float getSpaceLeft() const;
    float getSpaceBottom() const;
    float getSpaceRight() const;
    float getPadTop() const;
    float getPadLeft() const;
    float getPadBottom() const;
    float getPadRight() const;
    float getPadX() const;
    float getPadY() const;
    const Ref<ui::Value> &getMinWidthValue() const { return minWidth_; }
    const Ref<ui::Value> &getSpaceTopValue() const { return spaceTop_; }
    const Ref<ui::Value> &getSpaceLeftValue() const { return spaceLeft_; }
    const Ref<ui::Value> &getSpaceBottomValue() const { return spaceBottom_; }
    const Ref<ui::Value> &getSpaceRightValue() const { return spaceRight_; }
    float getFillX() const { return fillX_.value_or(0.0f); }
    float getFillY() const { return fillY_.value_or(0.0f); }
    int getAlign() const { return align_.value_or(CENTER); }
    int getExpandX() const { return expandX_.value_or(0); }
    int getExpandY() const { return expandY_.value_or(0); }
    int getColspan() const { return colspan_.value_or(1); }
    bool getUniformX() const { return uniformX_.value_or(false); }
    bool getUniformY() const { return uniformY_.value_or(false); }
    // Whether the scalar is set at all (row and column defaults set only what the user gave them).
    bool hasAlign() const { return align_.has_value(); }

    // The grid position and what the table's passes computed
    bool isEndRow() const { return endRow_; }
    int getColumn() const { return column_; }
    int getRow() const { return row_; }
    float getComputedPadTop() const { return computedPadTop_; }
    float getComputedPadLeft() const { return computedPadLeft_; }
    float getComputedPadBottom() const { return computedPadBottom_; }
    float getComputedPadRight() const { return computedPadRight_; }
    float getActorX() const { return actorX_; }
    void setActorX(float actorX) { actorX_ = actorX; }
    float getActorY() const { return actorY_; }
    void setActorY(float actorY) { actorY_ = actorY; }
    float getActorWidth() const { return actorWidth_; }
    void setActorWidth(float actorWidth) { actorWidth_ = actorWidth; }
    float getActorHeight() const { return actorHeight_; }
    void setActorHeight(float actorHeight) { actorHeight_ = actorHeight; }
    void setActorBounds(float x, float y, float width, float height);

    // The actor's text form, or the object's without an actor.
    std::string toString() const override;

private:
    friend class Table;

    Ref<ui::Value> spaceTop_, spaceLeft_, spaceBottom_, spaceRight_;
    std::optional<float> fillX_, fillY_;
    std::optional<int> align_;
    std::optional<int> expandX_, expandY_;
    std::optional<int> colspan_;
    std::optional<bool> uniformX_, uniformY_;

    Ref<Actor> actor_;
    float actorX_ = 0, actorY_ = 0, actorWidth_ = 0, actorHeight_ = 0;
    Table *table_ = nullptr;
    bool endRow_ = false;
    int column_ = 0, row_ = 0;
    int cellAboveIndex_ = -1;
    float computedPadTop_ = 0, computedPadLeft_ = 0, computedPadBottom_ = 0, computedPadRight_ = 0;
};

} // namespace vuz
