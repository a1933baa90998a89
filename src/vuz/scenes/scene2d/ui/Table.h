#pragma once
// The grid layout group: actors are added row by row into Cells, whose properties say how each is sized and
// placed; the table measures its columns and rows from them, spreads the size it is given over them and
// places every actor. It can draw a background (whose margins are its default padding), clip its children
// and outline itself, its cells and their actors for debugging.
//
//     Ref<Table> table = make<Table>();
//     table->add(title).colspan(2).row();
//     table->add(icon).size(32).padRight(4);
//     table->add(text).expandX().left();

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Cell.h"
#include "vuz/scenes/scene2d/ui/TableDebug.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Drawable;
class Skin;

// A text for the text forms of add and setBackground; a null pointer stays a null actor or drawable.
template <class S>
concept TableText = std::convertible_to<const S &, std::string_view> && !std::is_null_pointer_v<S>;

class Table : public WidgetGroup {
public:
    // Which debug lines are drawn: none, all of them, the table's bounds and grid, the cells, the actors.
    using Debug = TableDebug;

    // A debug line rectangle with its colour, from the process-wide pool of the type.
    class DebugRect : public Object, public Rectangle, public Pool::Poolable {
    public:
        Color color;
        void reset() override {}
    };

    // Constants: the colours of the debug lines (blue, red, green).
    static const Color debugTableColor;
    static const Color debugCellColor;
    static const Color debugActorColor;
    // Paddings that follow a table's background margins (0 without a background); the context must be a table.
    static const Ref<ui::Value> backgroundTop;
    static const Ref<ui::Value> backgroundLeft;
    static const Ref<ui::Value> backgroundBottom;
    static const Ref<ui::Value> backgroundRight;

    // Construction: transform off, touchable for its children only.
    Table();
    explicit Table(const Ref<Skin> &skin);
    ~Table() override;

    // Background
    // Draws the background, if any, over (x, y, width, height) in the table's colour.
    void drawBackground(Batch &batch, float parentAlpha, float x, float y) override;
    // Invalidates the hierarchy when the padding sums change, else the table when a single padding changes.
    virtual void setBackground(const Ref<Drawable> &background);
    // The skin's drawable of that name; the state error of the text cells without a skin.
    template <TableText S> void setBackground(const S &drawableName) { setBackgroundNamed(drawableName); }
    Table &background(const Ref<Drawable> &background);
    const Ref<Drawable> &getBackground() const { return background_; }

    // Clipping: switches transform with it (clipping needs the transformed drawing path) and invalidates.
    Table &clip();
    Table &clip(bool enabled);
    void setClip(bool enabled);
    bool getClip() const { return clip_; }

    // Building the grid
    // A new cell with the actor (null for an empty cell), in the current row after the last cell.
    Cell &add(const Ref<Actor> &actor);
    Cell &add() { return add(nullptr); }
    // Text cells: a new Label from the table's skin, with its default label style, a named one, or a named
    // font with a colour given or named; "Table must have a skin set to use this method." without a skin.
    template <TableText S> Cell &add(const S &text) { return addLabel(text, "default"); }
    template <TableText S> Cell &add(const S &text, const std::string &labelStyleName) {
        return addLabel(text, labelStyleName);
    }
    template <TableText S> Cell &add(const S &text, const std::string &fontName, const Color &color) {
        return addLabel(text, fontName, color);
    }
    template <TableText S> Cell &add(const S &text, const std::string &fontName, const std::string &colorName) {
        return addLabel(text, fontName, colorName);
    }
    Table &add(std::initializer_list<Ref<Actor>> actors);
    // The actors layered in a new Stack, added in one cell.
    Cell &stack(std::initializer_list<Ref<Actor>> actors);
    // Clears the table and puts paddings, alignment, debug mode and every default back.
    virtual void reset();
    // Ends the current row; returns the defaults of the next row (the same ones when the row is already ended).
    Cell &row();
    // The defaults of the column, applied to cells added to it later.
    Cell &columnDefaults(int column);
    // The cell holding the actor, or null; an argument error for a null actor.
    Cell *getCell(const Actor *actor) const;
    const Array<Ref<Cell>> &getCells() const { return cells_; }
    // The defaults every new cell starts from.
    Cell &defaults() { return *cellDefaults_; }

    // Padding and alignment of the grid; neither invalidates.
    Table &pad(const Ref<ui::Value> &pad);
    Table &pad(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
               const Ref<ui::Value> &right);
    Table &padTop(const Ref<ui::Value> &padTop);
    Table &padLeft(const Ref<ui::Value> &padLeft);
    Table &padBottom(const Ref<ui::Value> &padBottom);
    Table &padRight(const Ref<ui::Value> &padRight);
    Table &pad(float pad);
    Table &pad(float top, float left, float bottom, float right);
    Table &padTop(float padTop);
    Table &padLeft(float padLeft);
    Table &padBottom(float padBottom);
    Table &padRight(float padRight);
    Table &align(int align);
    Table &center();
    Table &top();
    Table &left();
    Table &bottom();
    Table &right();
    const Ref<ui::Value> &getPadTopValue() const { return padTop_; }
    const Ref<ui::Value> &getPadLeftValue() const { return padLeft_; }
    const Ref<ui::Value> &getPadBottomValue() const { return padBottom_; }
    const Ref<ui::Value> &getPadRightValue() const { return padRight_; }
    float getPadTop();
    float getPadLeft();
    float getPadBottom();
    float getPadRight();
    float getPadX();
    float getPadY();
    int getAlign() const { return align_; }

    // Debug lines
    using Group::setDebug;
    void setDebug(bool enabled) override;
    Table &debug();
    Table &debugAll();
    Table &debugTable();
    Table &debugCell();
    Table &debugActor();
    Table &debug(Debug debug);
    Debug getTableDebug() const { return debug_; }
    // The rectangles of the last layout, for drawing and inspection.
    const Array<Ref<DebugRect>> &getDebugRects() const { return debugRects_; }

    // Sizes and grid queries; the measured ones measure first when stale.
    float getMinWidth() override;
    float getMinHeight() override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    // The row at y (in the table's coordinates), or -1.
    int getRow(float y);
    void setSkin(const Ref<Skin> &skin) { skin_ = skin; }
    const Ref<Skin> &getSkin() const { return skin_; }
    // Takes effect at the next pass.
    void setRound(bool round) { round_ = round; }
    int getRows() const { return rows_; }
    int getColumns() const { return columns_; }
    float getRowHeight(int index) const;
    float getRowMinHeight(int index);
    float getRowPrefHeight(int index);
    float getColumnWidth(int index) const;
    float getColumnMinWidth(int index);
    float getColumnPrefWidth(int index);

    // Layout, drawing, hit testing
    void invalidate() override;
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    // With clipping, a point outside the bounds (the right and top edges included) misses.
    Actor *hit(float x, float y, bool touchable) override;
    void drawDebug(ShapeRenderer &shapes) override;

    // Removing an actor leaves its cell in the grid, empty.
    using Group::removeActor;
    bool removeActor(const Actor *actor, bool unfocus) override;
    Ref<Actor> removeActorAt(int index, bool unfocus) override;
    // Gives every cell and the row defaults back to the pool and empties the grid.
    using Group::clearChildren;
    void clearChildren(bool unfocus) override;

protected:
    // A table shows its rectangles instead of the plain outline.
    void drawDebugBounds(ShapeRenderer &) override {}

private:
    Ref<Cell> obtainCell();
    Skin &requireSkin() const;
    Cell &addLabel(std::string_view text, const std::string &labelStyleName);
    Cell &addLabel(std::string_view text, const std::string &fontName, const Color &color);
    Cell &addLabel(std::string_view text, const std::string &fontName, const std::string &colorName);
    void setBackgroundNamed(std::string_view drawableName);
    void endRow();
    void computeSize();
    void addDebugRects(float x, float y, float width, float height);
    void clearDebugRects();
    void addDebugRect(float x, float y, float width, float height, const Color &color);
    void drawDebugRects(ShapeRenderer &shapes);

    int columns_ = 0, rows_ = 0;
    bool implicitEndRow_ = false;
    Array<Ref<Cell>> cells_{true, 4};
    Ref<Cell> cellDefaults_;
    Array<Ref<Cell>> columnDefaults_{true, 2};
    Ref<Cell> rowDefaults_;
    bool sizeInvalid_ = true;
    std::vector<float> columnMinWidth_, rowMinHeight_;
    std::vector<float> columnPrefWidth_, rowPrefHeight_;
    float tableMinWidth_ = 0, tableMinHeight_ = 0;
    float tablePrefWidth_ = 0, tablePrefHeight_ = 0;
    std::vector<float> columnWidth_, rowHeight_;
    std::vector<float> expandWidth_, expandHeight_;
    Ref<ui::Value> padTop_, padLeft_, padBottom_, padRight_;
    int align_ = Cell::CENTER;
    Debug debug_ = Debug::none;
    Array<Ref<DebugRect>> debugRects_{true, 0};
    Ref<Drawable> background_;
    bool clip_ = false;
    Ref<Skin> skin_;
    bool round_ = true;
};

} // namespace vuz
