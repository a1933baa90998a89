/*
 * Places actors in a grid: cells are appended left to right and row by row, a measuring pass finds
 * minimum and preferred sizes for columns and rows, and a placing pass turns them and the table's
 * real size into actor bounds. Measuring is lazy: changes set sizeInvalid_, and the size queries
 * or layout recompute when it is set. Measuring also closes an unfinished last row, which a later
 * add reopens. Cells come from a shared pool, and debug rectangles are gathered during placing and
 * drawn later.
 */
#include "vuz/scenes/scene2d/ui/Table.h"

#include <algorithm>
#include <cmath>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/Stack.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::Table::DebugRect) {
    type.nested().constructor();
}

namespace vuz {

namespace {

class CellPool : public Pool {
public:
    Ref<Object> newObject() override { return make<Cell>(); }
};

// Shared by every table; the widgets run on the main thread only.
Pool &cellPool() {
    // Built on first use and kept for the life of the program, so cells freed by one table can be
    // handed to another.
    static const Ref<CellPool> pool = make<CellPool>();
    return *pool;
}

// Scratch space of the placing pass, shared by every table, grown on demand and never shrunk.
std::vector<float> &columnWeightedWidth() {
    static std::vector<float> widths;
    return widths;
}

// Kept apart from the width array because the placing pass uses both at the same time.
std::vector<float> &rowWeightedHeight() {
    static std::vector<float> heights;
    return heights;
}

// Zeroes the first n entries, growing the array when it is shorter; entries past n are never read.
void ensureSize(std::vector<float> &array, int n) {
    // A negative count is treated as zero before the cast, which would otherwise turn it into a
    // huge unsigned number.
    size_t size = static_cast<size_t>(std::max(n, 0));
    // Growing replaces the whole array with zeros, while a long enough array keeps its length:
    // with 5 entries and n = 3, only the first three are zeroed.
    if (array.size() < size)
        array.assign(size, 0.0f);
    else
        std::fill_n(array.begin(), size, 0.0f);
}

// Hands the checked reference back, so a setter can test and assign in one expression and leaves
// its old value in place when this throws.
const Ref<ui::Value> &tableValueNotNull(const Ref<ui::Value> &value, const char *name) {
    if (!value) throw ArgumentException(std::string(name) + " cannot be null.");
    return value;
}

// The columns a cell spans, kept inside the grid: a span that grew after its row ended reaches no further.
struct Span {
    int first, end;
};

// Returns a half-open range: a cell at column 1 with colspan 3 in a table of 2 columns gives first
// 1 and end 2, so loops over it stay inside the column arrays.
Span spanOf(const Cell &cell, int columns) {
    int first = cell.getColumn();
    return {first, std::min(first + cell.getColspan(), columns)};
}

// A padding value that reads one margin of the background, picked by the template argument. The
// cast is unchecked, so the context must be a non-null Table; these values belong to table
// paddings and not to cell paddings, which are evaluated with the cell's actor. Without a
// background the margin is 0.
template <float (Drawable::*margin)() const> class BackgroundMargin : public ui::Value {
public:
    using ui::Value::get;
    float get(Actor *context) override {
        const Ref<Drawable> &background = static_cast<Table *>(context)->getBackground();
        return background ? ((*background).*margin)() : 0;
    }
};

// The index is checked while still signed, before the cast could turn a negative one into a large
// position.
float tableValueAt(const std::vector<float> &array, int index) {
    ArrayErrors::checkIndex(index, static_cast<int32_t>(array.size()), static_cast<int32_t>(array.size()));
    return array[static_cast<size_t>(index)];
}

} // namespace

const Color Table::debugTableColor{0, 0, 1, 1};
const Color Table::debugCellColor{1, 0, 0, 1};
const Color Table::debugActorColor{0, 1, 0, 1};
// These four hold no state of their own and look up the background of the table passed in, so one
// instance serves all tables and follows a change of background without being replaced.
const Ref<ui::Value> Table::backgroundTop = make<BackgroundMargin<&Drawable::getTopHeight>>();
const Ref<ui::Value> Table::backgroundLeft = make<BackgroundMargin<&Drawable::getLeftWidth>>();
const Ref<ui::Value> Table::backgroundBottom = make<BackgroundMargin<&Drawable::getBottomHeight>>();
const Ref<ui::Value> Table::backgroundRight = make<BackgroundMargin<&Drawable::getRightWidth>>();

Table::Table() : Table(nullptr) {}

// Padding starts out as the background's margins; setting an explicit padding on a side replaces
// the margin there and does not add to it.
Table::Table(const Ref<Skin> &skin)
    : padTop_(backgroundTop), padLeft_(backgroundLeft), padBottom_(backgroundBottom), padRight_(backgroundRight),
      skin_(skin) {
    // Must exist for the whole life of the table, since add and the destructor use it without a
    // null check.
    cellDefaults_ = obtainCell();
    setTransform(false);
    setTouchable(Touchable::childrenOnly);
}

// Cuts the back pointers only. The cells are not given to the pool here, because someone may still
// hold a reference to one.
Table::~Table() {
    // Cells kept elsewhere must not reach a table that is gone.
    for (const Ref<Cell> &cell : cells_)
        cell->table_ = nullptr;
    for (const Ref<Cell> &cell : columnDefaults_)
        if (cell) cell->table_ = nullptr;
    if (rowDefaults_) rowDefaults_->table_ = nullptr;
    cellDefaults_->table_ = nullptr;
}

// A pooled cell may have served another table before, so its owner is set on every hand-out.
Ref<Cell> Table::obtainCell() {
    Ref<Cell> cell = cellPool().obtain<Cell>();
    cell->setTable(this);
    return cell;
}

// Background

void Table::drawBackground(Batch &batch, float parentAlpha, float x, float y) {
    if (!background_) return;
    const Color &color = getColor();
    // The table's own alpha is multiplied by the parent's: 0.5 under a parent at 0.5 draws the
    // background at 0.25.
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    background_->draw(batch, x, y, getWidth(), getHeight());
}

// Compares the paddings before and after the swap, since they may depend on the background. A
// changed sum on either axis alters the table's measured size, so the parents are invalidated too.
// If only the split changes, say top 4 and bottom 6 becoming 6 and 4, the sum stays 10 and only
// this table is laid out again. With explicit paddings on all sides neither branch runs.
void Table::setBackground(const Ref<Drawable> &background) {
    if (background_ == background) return;
    // The old paddings must be read before background_ is assigned, because the background margins
    // are looked up at the moment of the call.
    float padTopOld = getPadTop(), padLeftOld = getPadLeft(), padBottomOld = getPadBottom(),
          padRightOld = getPadRight();
    background_ = background;
    float padTopNew = getPadTop(), padLeftNew = getPadLeft(), padBottomNew = getPadBottom(),
          padRightNew = getPadRight();
    if (padTopOld + padBottomOld != padTopNew + padBottomNew || padLeftOld + padRightOld != padLeftNew + padRightNew)
        invalidateHierarchy();
    else if (padTopOld != padTopNew || padLeftOld != padLeftNew || padBottomOld != padBottomNew ||
             padRightOld != padRightNew)
        invalidate();
}

Table &Table::background(const Ref<Drawable> &background) {
    setBackground(background);
    return *this;
}

// Clipping

Table &Table::clip() {
    setClip(true);
    return *this;
}

Table &Table::clip(bool enabled) {
    setClip(enabled);
    return *this;
}

// Clipping and the transform are switched together, so turning clipping off also turns off a
// transform that was enabled separately.
void Table::setClip(bool enabled) {
    clip_ = enabled;
    setTransform(enabled);
    invalidate();
}

// Building the grid

Skin &Table::requireSkin() const {
    if (!skin_) throw StateException("Table must have a skin set to use this method.");
    return *skin_;
}

Cell &Table::addLabel(std::string_view text, const std::string &labelStyleName) {
    // Checked first, so that a missing skin ends in a clear exception before any label is built.
    requireSkin();
    return add(make<Label>(text, skin_, labelStyleName));
}

Cell &Table::addLabel(std::string_view text, const std::string &fontName, const Color &color) {
    requireSkin();
    return add(make<Label>(text, skin_, fontName, color));
}

Cell &Table::addLabel(std::string_view text, const std::string &fontName, const std::string &colorName) {
    requireSkin();
    return add(make<Label>(text, skin_, fontName, colorName));
}

void Table::setBackgroundNamed(std::string_view drawableName) {
    setBackground(requireSkin().getDrawable(std::string(drawableName)));
}

// Appends a cell after the last one and returns it for further settings. A null actor gives an
// empty cell that still takes its place in the grid. The position is worked out from the previous
// cell's colspan at this moment, so a colspan has to be set before the next cell is added.
Cell &Table::add(const Ref<Actor> &actor) {
    Ref<Cell> cell = obtainCell();
    cell->actor_ = actor;

    // The row the size pass ended is continued.
    if (implicitEndRow_) {
        implicitEndRow_ = false;
        // Takes back what endRow did to the row count and the end mark. columns_ is left alone, as
        // it is a maximum and the continued row can only raise it.
        rows_--;
        cells_.peek()->endRow_ = false;
    }

    int32_t cellCount = cells_.size;
    if (cellCount > 0) {
        const Cell &last = *cells_.peek();
        // Within a row the next column follows the span: after a cell at column 1 with colspan 2
        // comes column 3. After an ended row the position restarts at column 0, one row down.
        if (!last.endRow_) {
            cell->column_ = last.column_ + last.getColspan();
            cell->row_ = last.row_;
        } else {
            cell->column_ = 0;
            cell->row_ = last.row_ + 1;
        }
        if (cell->row_ > 0) {
            // Searches backwards, so the nearest cell above that covers this column is found
            // first, even if it lies several rows up. A cell at column 1 with colspan 2 covers
            // column 2, as 1 <= 2 < 3. The index stays -1 when nothing above covers the column,
            // and measuring then skips the top spacing.
            for (int32_t i = cellCount - 1; i >= 0 && cell->cellAboveIndex_ == -1; i--) {
                const Cell &other = *cells_.items[i];
                if (other.column_ <= cell->column_ && cell->column_ < other.column_ + other.getColspan())
                    cell->cellAboveIndex_ = i;
            }
        }
    } else {
        cell->column_ = 0;
        cell->row_ = 0;
    }
    cells_.add(cell);

    // Defaults are applied from general to specific: table, then column, then row. The column must
    // already be known here, since it selects the column defaults. Column or row defaults that
    // were not created are passed as null.
    cell->set(*cellDefaults_);
    if (cell->column_ < columnDefaults_.size) cell->merge(columnDefaults_.items[cell->column_].get());
    cell->merge(rowDefaults_.get());

    if (actor) addActor(actor);
    return *cell;
}

Table &Table::add(std::initializer_list<Ref<Actor>> actors) {
    for (const Ref<Actor> &actor : actors)
        add(actor);
    return *this;
}

// Puts all the actors into one cell by wrapping them in a Stack. The cell's settings therefore
// apply to the stack as a whole and not to a single actor.
Cell &Table::stack(std::initializer_list<Ref<Actor>> actors) {
    Ref<Stack> stack = make<Stack>();
    for (const Ref<Actor> &actor : actors)
        stack->addActor(actor);
    return add(stack);
}

// Ends the current row and returns fresh defaults for the cells of the next one. Called before the
// first cell, it ends nothing and only sets up the defaults of the first row.
Cell &Table::row() {
    if (cells_.size > 0) {
        // When measuring has already closed the row, it must not be ended and counted a second
        // time; clearing the flag below makes that end permanent.
        if (!implicitEndRow_) {
            // A repeated call with no cell added in between returns the same defaults, so it
            // creates no empty row.
            if (cells_.peek()->endRow_ && rowDefaults_) return *rowDefaults_;
            if (!cells_.peek()->endRow_) endRow();
        }
        invalidate();
    }
    implicitEndRow_ = false;
    // The defaults of the finished row go back to the pool, so a reference returned by an earlier
    // call must not be used once the next row begins.
    if (rowDefaults_) cellPool().free(rowDefaults_);
    rowDefaults_ = obtainCell();
    rowDefaults_->clear();
    return *rowDefaults_;
}

// Needs at least one cell, as it marks the last one. Walks back to the previous row's end and sums
// the colspans, so cells spanning 2 and 1 make a row of 3 columns; the widest row sets the column
// count.
void Table::endRow() {
    int rowColumns = 0;
    for (int32_t i = cells_.size - 1; i >= 0; i--) {
        const Cell &cell = *cells_.items[i];
        if (cell.endRow_) break;
        rowColumns += cell.getColspan();
    }
    columns_ = std::max(columns_, rowColumns);
    rows_++;
    cells_.peek()->endRow_ = true;
}

// Creates the defaults on first request and affects only cells added afterwards, because add
// copies settings into each new cell.
Cell &Table::columnDefaults(int column) {
    if (column < 0) ArrayErrors::outOfBounds(column, columnDefaults_.size);
    if (column < columnDefaults_.size && columnDefaults_.items[column]) return *columnDefaults_.items[column];
    Ref<Cell> cell = obtainCell();
    cell->clear();
    // Fills the gap up to the column with nulls: asking for column 2 first leaves columns 0 and 1
    // empty. Other users of this list therefore have to check for null.
    while (columnDefaults_.size <= column)
        columnDefaults_.add(nullptr);
    columnDefaults_.set(column, cell);
    return *cell;
}

// A linear search over the cells. Returns null for an actor that sits in no cell, such as a child
// added directly to the group.
Cell *Table::getCell(const Actor *actor) const {
    if (!actor) throw ArgumentException("actor cannot be null.");
    for (const Ref<Cell> &cell : cells_)
        if (cell->actor_.get() == actor) return cell.get();
    return nullptr;
}

// Removing

bool Table::removeActor(const Actor *actor, bool unfocus) {
    if (!Group::removeActor(actor, unfocus)) return false;
    // Only the actor is taken out. The cell stays in the list with its row and column, so the
    // cells after it and the stored indices of cells above remain valid.
    if (Cell *cell = getCell(actor)) cell->actor_ = nullptr;
    return true;
}

Ref<Actor> Table::removeActorAt(int index, bool unfocus) {
    Ref<Actor> actor = Group::removeActorAt(index, unfocus);
    if (Cell *cell = getCell(actor.get())) cell->actor_ = nullptr;
    return actor;
}

// Empties the grid but keeps the table's settings, its default cell and the column defaults; reset
// drops those as well.
void Table::clearChildren(bool unfocus) {
    for (int32_t i = cells_.size - 1; i >= 0; i--) {
        // The local reference keeps the actor alive while it is being removed and its cell lets go
        // of it.
        Ref<Actor> actor = cells_.items[i]->actor_;
        if (actor) actor->remove();
    }
    // Cells go back to the pool before the list is emptied, so references obtained from add must
    // not be used after this.
    cellPool().freeAll(cells_);
    cells_.clear();
    rows_ = 0;
    columns_ = 0;
    if (rowDefaults_) cellPool().free(rowDefaults_);
    rowDefaults_ = nullptr;
    implicitEndRow_ = false;
    // Children that were added without a cell are still in the group at this point and are removed
    // here.
    Group::clearChildren(unfocus);
}

void Table::reset() {
    // The cells go first, since the steps below only restore settings and do not touch the grid.
    clearChildren();
    padTop_ = backgroundTop;
    padLeft_ = backgroundLeft;
    padBottom_ = backgroundBottom;
    padRight_ = backgroundRight;
    align_ = Cell::CENTER;
    debug(Debug::none);
    cellDefaults_->reset();
    // The default cell is reused and not exchanged for a new one, so its owner is set again after
    // the reset.
    cellDefaults_->setTable(this);
    for (const Ref<Cell> &cell : columnDefaults_)
        if (cell) cellPool().free(cell);
    columnDefaults_.clear();
}

// Padding and alignment

Table &Table::pad(const Ref<ui::Value> &pad) {
    tableValueNotNull(pad, "pad");
    padTop_ = padLeft_ = padBottom_ = padRight_ = pad;
    // Marks only the measurements as stale. The new paddings take effect when the sizes are next
    // asked for or the table is next laid out.
    sizeInvalid_ = true;
    return *this;
}

Table &Table::pad(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
                  const Ref<ui::Value> &right) {
    // All four are checked before any is assigned, so a null argument leaves the paddings
    // unchanged.
    tableValueNotNull(top, "top");
    tableValueNotNull(left, "left");
    tableValueNotNull(bottom, "bottom");
    tableValueNotNull(right, "right");
    padTop_ = top;
    padLeft_ = left;
    padBottom_ = bottom;
    padRight_ = right;
    sizeInvalid_ = true;
    return *this;
}

Table &Table::padTop(const Ref<ui::Value> &padTop) {
    padTop_ = tableValueNotNull(padTop, "padTop");
    sizeInvalid_ = true;
    return *this;
}

Table &Table::padLeft(const Ref<ui::Value> &padLeft) {
    padLeft_ = tableValueNotNull(padLeft, "padLeft");
    sizeInvalid_ = true;
    return *this;
}

Table &Table::padBottom(const Ref<ui::Value> &padBottom) {
    padBottom_ = tableValueNotNull(padBottom, "padBottom");
    sizeInvalid_ = true;
    return *this;
}

Table &Table::padRight(const Ref<ui::Value> &padRight) {
    padRight_ = tableValueNotNull(padRight, "padRight");
    sizeInvalid_ = true;
    return *this;
}

Table &Table::pad(float pad) {
    return this->pad(ui::Value::Fixed::valueOf(pad));
}

Table &Table::pad(float top, float left, float bottom, float right) {
    return pad(ui::Value::Fixed::valueOf(top), ui::Value::Fixed::valueOf(left), ui::Value::Fixed::valueOf(bottom),
               ui::Value::Fixed::valueOf(right));
}

Table &Table::padTop(float padTop) {
    return this->padTop(ui::Value::Fixed::valueOf(padTop));
}

Table &Table::padLeft(float padLeft) {
    return this->padLeft(ui::Value::Fixed::valueOf(padLeft));
}

Table &Table::padBottom(float padBottom) {
    return this->padBottom(ui::Value::Fixed::valueOf(padBottom));
}

Table &Table::padRight(float padRight) {
    return this->padRight(ui::Value::Fixed::valueOf(padRight));
}

Table &Table::align(int align) {
    align_ = align;
    return *this;
}

Table &Table::center() {
    // Replaces the alignment on both axes, so an earlier top or left is lost. The edge methods
    // below change one axis only.
    align_ = Cell::CENTER;
    return *this;
}

Table &Table::top() {
    // Clears the opposite edge while leaving the horizontal bits alone, so top and left can be
    // chained in either order.
    align_ = (align_ | Cell::TOP) & ~Cell::BOTTOM;
    return *this;
}

Table &Table::left() {
    align_ = (align_ | Cell::LEFT) & ~Cell::RIGHT;
    return *this;
}

Table &Table::bottom() {
    align_ = (align_ | Cell::BOTTOM) & ~Cell::TOP;
    return *this;
}

Table &Table::right() {
    align_ = (align_ | Cell::RIGHT) & ~Cell::LEFT;
    return *this;
}

float Table::getPadTop() {
    return padTop_->get(this);
}

float Table::getPadLeft() {
    return padLeft_->get(this);
}

float Table::getPadBottom() {
    return padBottom_->get(this);
}

float Table::getPadRight() {
    return padRight_->get(this);
}

float Table::getPadX() {
    // Two statements fix which value is evaluated first; C++ leaves the order open for the two
    // operands of a sum.
    float left = padLeft_->get(this);
    return left + padRight_->get(this);
}

float Table::getPadY() {
    float top = padTop_->get(this);
    return top + padBottom_->get(this);
}

// Debug lines

void Table::setDebug(bool enabled) {
    debug(enabled ? Debug::all : Debug::none);
}

Table &Table::debug() {
    Actor::debug();
    return *this;
}

Table &Table::debugAll() {
    Group::debugAll();
    return *this;
}

Table &Table::debug(Debug debug) {
    // Calls the base version on purpose: the table's own setDebug leads back to this method and
    // would recurse.
    Actor::setDebug(debug != Debug::none);
    if (debug_ != debug) {
        debug_ = debug;
        // Switching off drops the rectangles at once. Any other mode needs a new layout, because
        // the rectangles are built there from the placed cells.
        if (debug == Debug::none)
            clearDebugRects();
        else
            invalidate();
    }
    return *this;
}

Table &Table::debugTable() {
    return debug(Debug::table);
}

Table &Table::debugCell() {
    return debug(Debug::cell);
}

Table &Table::debugActor() {
    return debug(Debug::actor);
}

// Sizes and grid queries

float Table::getMinWidth() {
    if (sizeInvalid_) computeSize();
    return tableMinWidth_;
}

float Table::getMinHeight() {
    if (sizeInvalid_) computeSize();
    return tableMinHeight_;
}

float Table::getPrefWidth() {
    if (sizeInvalid_) computeSize();
    float width = tablePrefWidth_;
    // The preferred size is at least the background's minimum, so the background can be drawn
    // without being squeezed.
    if (background_) return std::max(width, background_->getMinWidth());
    return width;
}

float Table::getPrefHeight() {
    if (sizeInvalid_) computeSize();
    float height = tablePrefHeight_;
    if (background_) return std::max(height, background_->getMinHeight());
    return height;
}

// Relies on the positions stored by the last layout. Cells run from the top row down while y grows
// upwards, so the first cell that starts below y decides the row. Returns -1 for an empty table or
// when no cell lies below y.
int Table::getRow(float y) {
    if (cells_.size == 0) return -1;
    y += getPadTop();
    int row = 0;
    for (const Ref<Cell> &cell : cells_) {
        if (cell->actorY_ + cell->computedPadTop_ < y) return row;
        if (cell->endRow_) row++;
    }
    return -1;
}

float Table::getRowHeight(int index) const {
    // Before the first measurement there are no rows to look up and the answer is 0. Measuring
    // zeroes the heights and layout fills them, so this gives the result of the last layout and
    // does not start a new one.
    if (rowHeight_.empty()) return 0;
    return tableValueAt(rowHeight_, index);
}

float Table::getRowMinHeight(int index) {
    if (sizeInvalid_) computeSize();
    return tableValueAt(rowMinHeight_, index);
}

float Table::getRowPrefHeight(int index) {
    if (sizeInvalid_) computeSize();
    return tableValueAt(rowPrefHeight_, index);
}

float Table::getColumnWidth(int index) const {
    if (columnWidth_.empty()) return 0;
    return tableValueAt(columnWidth_, index);
}

float Table::getColumnMinWidth(int index) {
    if (sizeInvalid_) computeSize();
    return tableValueAt(columnMinWidth_, index);
}

float Table::getColumnPrefWidth(int index) {
    if (sizeInvalid_) computeSize();
    return tableValueAt(columnPrefWidth_, index);
}

void Table::invalidate() {
    sizeInvalid_ = true;
    WidgetGroup::invalidate();
}

// Measuring: minimum and preferred sizes per column and row, then of the whole table. Values are evaluated in
// a fixed order, since evaluating one may make a widget compute its own sizes.
void Table::computeSize() {
    // Cleared at the start, so an invalidation raised while the values below are evaluated is kept
    // for the next query and not wiped out at the end.
    sizeInvalid_ = false;
    // Row and column counts are only raised when a row ends, so the open last row has to be closed
    // before the arrays are sized. The flag lets add continue that row.
    if (cells_.size > 0 && !cells_.peek()->endRow_) {
        endRow();
        implicitEndRow_ = true;
    }

    int columns = columns_, rows = rows_;
    ensureSize(columnMinWidth_, columns);
    ensureSize(rowMinHeight_, rows);
    ensureSize(columnPrefWidth_, columns);
    ensureSize(rowPrefHeight_, rows);
    ensureSize(columnWidth_, columns);
    ensureSize(rowHeight_, rows);
    ensureSize(expandWidth_, columns);
    ensureSize(expandHeight_, rows);

    float spaceRightLast = 0;
    for (const Ref<Cell> &ref : cells_) {
        Cell &c = *ref;
        int column = c.column_, row = c.row_, colspan = c.getColspan();
        Actor *a = c.actor_.get();

        // The first expanding cell of a row or column sets its weight.
        if (c.getExpandY() != 0 && expandHeight_[row] == 0) expandHeight_[row] = static_cast<float>(c.getExpandY());
        // Spanning cells are left out here, since it is not yet known whether a single-column cell
        // will weight one of their columns.
        if (colspan == 1 && c.getExpandX() != 0 && expandWidth_[column] == 0)
            expandWidth_[column] = static_cast<float>(c.getExpandX());

        // Spacing between neighbours is the larger of their two spacings, not their sum.
        float padLeft = c.padLeft_->get(a);
        // The left neighbour already carries its full right spacing, so only the excess is added:
        // 10 on its right and 15 on this cell's left add 5 here, 15 in all. The first column has
        // no left spacing.
        c.computedPadLeft_ = padLeft + (column == 0 ? 0 : std::max(0.0f, c.spaceLeft_->get(a) - spaceRightLast));
        c.computedPadTop_ = c.padTop_->get(a);
        if (c.cellAboveIndex_ != -1) {
            const Cell &above = *cells_.items[c.cellAboveIndex_];
            // The same rule downwards: the cell above includes its bottom spacing, and only the
            // part by which this cell's top spacing exceeds it is added.
            float spaceTop = c.spaceTop_->get(a);
            c.computedPadTop_ += std::max(0.0f, spaceTop - above.spaceBottom_->get(a));
        }
        float spaceRight = c.spaceRight_->get(a);
        float padRight = c.padRight_->get(a);
        // Spacing lies between cells only. A cell that reaches the last column gets none on its
        // right, and below a cell of the last row gets none beneath it.
        c.computedPadRight_ = padRight + (column + colspan == columns ? 0 : spaceRight);
        float padBottom = c.padBottom_->get(a);
        c.computedPadBottom_ = padBottom + (row == rows - 1 ? 0 : c.spaceBottom_->get(a));
        spaceRightLast = spaceRight;

        float prefWidth = c.prefWidth_->get(a);
        float prefHeight = c.prefHeight_->get(a);
        float minWidth = c.minWidth_->get(a);
        float minHeight = c.minHeight_->get(a);
        float maxWidth = c.maxWidth_->get(a);
        float maxHeight = c.maxHeight_->get(a);
        // The preferred size is first raised to the minimum and then capped, so the maximum wins:
        // minimum 50, preferred 30 and maximum 40 give 40. A maximum of 0 means no limit.
        if (prefWidth < minWidth) prefWidth = minWidth;
        if (prefHeight < minHeight) prefHeight = minHeight;
        if (maxWidth > 0 && prefWidth > maxWidth) prefWidth = maxWidth;
        if (maxHeight > 0 && prefHeight > maxHeight) prefHeight = maxHeight;
        if (round_) {
            // Rounds up, so that whole-number sizes do not cut into the content.
            minWidth = std::ceil(minWidth);
            minHeight = std::ceil(minHeight);
            prefWidth = std::ceil(prefWidth);
            prefHeight = std::ceil(prefHeight);
        }

        // Only single-column cells size a column directly; the needs of spanning cells are spread
        // over their columns once those are known. Cells do not span rows, so each one counts
        // towards its row's height.
        if (colspan == 1) {
            float hpadding = c.computedPadLeft_ + c.computedPadRight_;
            columnPrefWidth_[column] = std::max(columnPrefWidth_[column], prefWidth + hpadding);
            columnMinWidth_[column] = std::max(columnMinWidth_[column], minWidth + hpadding);
        }
        float vpadding = c.computedPadTop_ + c.computedPadBottom_;
        rowPrefHeight_[row] = std::max(rowPrefHeight_[row], prefHeight + vpadding);
        rowMinHeight_[row] = std::max(rowMinHeight_[row], minHeight + vpadding);
    }

    // Spanning cells weight only columns that no single-column cell weighted; uniform sizes are gathered.
    float uniformMinWidth = 0, uniformPrefWidth = 0, uniformMinHeight = 0, uniformPrefHeight = 0;
    for (const Ref<Cell> &ref : cells_) {
        Cell &c = *ref;
        Span span = spanOf(c, columns);
        int expandX = c.getExpandX();
        if (expandX != 0) {
            bool weighted = false;
            for (int i = span.first; i < span.end && !weighted; i++)
                weighted = expandWidth_[i] != 0;
            if (!weighted)
                for (int i = span.first; i < span.end; i++)
                    expandWidth_[i] = static_cast<float>(expandX);
        }
        if (c.getUniformX() && c.getColspan() == 1) {
            float hpadding = c.computedPadLeft_ + c.computedPadRight_;
            // Takes the whole column's size less this cell's padding, so a wider cell in the same
            // column counts as well, even if it is not uniform itself.
            uniformMinWidth = std::max(uniformMinWidth, columnMinWidth_[c.column_] - hpadding);
            uniformPrefWidth = std::max(uniformPrefWidth, columnPrefWidth_[c.column_] - hpadding);
        }
        if (c.getUniformY()) {
            float vpadding = c.computedPadTop_ + c.computedPadBottom_;
            uniformMinHeight = std::max(uniformMinHeight, rowMinHeight_[c.row_] - vpadding);
            uniformPrefHeight = std::max(uniformPrefHeight, rowPrefHeight_[c.row_] - vpadding);
        }
    }

    // Every uniform column or row measures the largest uniform content plus its own padding.
    if (uniformPrefWidth > 0 || uniformPrefHeight > 0) {
        for (const Ref<Cell> &ref : cells_) {
            Cell &c = *ref;
            if (uniformPrefWidth > 0 && c.getUniformX() && c.getColspan() == 1) {
                float hpadding = c.computedPadLeft_ + c.computedPadRight_;
                // Assigned and not combined by maximum: with uniform content of 80, columns whose
                // cells have paddings of 4 and 10 become 84 and 90.
                columnMinWidth_[c.column_] = uniformMinWidth + hpadding;
                columnPrefWidth_[c.column_] = uniformPrefWidth + hpadding;
            }
            if (uniformPrefHeight > 0 && c.getUniformY()) {
                float vpadding = c.computedPadTop_ + c.computedPadBottom_;
                rowMinHeight_[c.row_] = uniformMinHeight + vpadding;
                rowPrefHeight_[c.row_] = uniformPrefHeight + vpadding;
            }
        }
    }

    // Spanning cells widen their expanding columns when any expands, else all their columns evenly.
    for (const Ref<Cell> &ref : cells_) {
        // Runs after the uniform step, because it needs the final widths of the single columns to
        // know how much is lacking.
        Cell &c = *ref;
        int colspan = c.getColspan();
        if (colspan == 1) continue;
        Actor *a = c.actor_.get();
        float minWidth = c.minWidth_->get(a);
        float prefWidth = c.prefWidth_->get(a);
        float maxWidth = c.maxWidth_->get(a);
        if (prefWidth < minWidth) prefWidth = minWidth;
        if (maxWidth > 0 && prefWidth > maxWidth) prefWidth = maxWidth;
        if (round_) {
            minWidth = std::ceil(minWidth);
            prefWidth = std::ceil(prefWidth);
        }

        Span span = spanOf(c, columns);
        // Starts below zero by the cell's padding, so the sum is the room left for content. With
        // minimum 100, padding 5 on each side and columns of 30 and 40, the room is 60 and 40 is
        // lacking; with no expanding column each gets 20, giving 50 and 60, which is 100 plus the
        // padding.
        float spannedMinWidth = -(c.computedPadLeft_ + c.computedPadRight_), spannedPrefWidth = spannedMinWidth;
        float totalExpandWidth = 0;
        for (int i = span.first; i < span.end; i++) {
            spannedMinWidth += columnMinWidth_[i];
            spannedPrefWidth += columnPrefWidth_[i];
            totalExpandWidth += expandWidth_[i];
        }
        float extraMinWidth = std::max(0.0f, minWidth - spannedMinWidth);
        float extraPrefWidth = std::max(0.0f, prefWidth - spannedPrefWidth);
        for (int i = span.first; i < span.end; i++) {
            // With expansion the lack follows the weights: weights 1 and 3 split 40 into 10 and
            // 30, and a column of weight 0 gets nothing.
            float share =
                totalExpandWidth == 0 ? 1.0f / static_cast<float>(colspan) : expandWidth_[i] / totalExpandWidth;
            columnMinWidth_[i] += extraMinWidth * share;
            columnPrefWidth_[i] += extraPrefWidth * share;
        }
    }

    // Rows take the larger of their minimum and preferred height; columns their preferred width.
    float padLeft = padLeft_->get(this);
    float hpadding = padLeft + padRight_->get(this);
    float padTop = padTop_->get(this);
    float vpadding = padTop + padBottom_->get(this);
    // The table's own padding is counted once here; the column and row sizes hold only the
    // paddings of cells.
    tableMinWidth_ = hpadding;
    tablePrefWidth_ = hpadding;
    for (int i = 0; i < columns; i++) {
        tableMinWidth_ += columnMinWidth_[i];
        tablePrefWidth_ += columnPrefWidth_[i];
    }
    tableMinHeight_ = vpadding;
    tablePrefHeight_ = vpadding;
    for (int i = 0; i < rows; i++) {
        tableMinHeight_ += rowMinHeight_[i];
        tablePrefHeight_ += std::max(rowMinHeight_[i], rowPrefHeight_[i]);
    }
    // Keeps the preferred size at or above the minimum, so the growth totals used in placing
    // cannot be negative.
    tablePrefWidth_ = std::max(tableMinWidth_, tablePrefWidth_);
    tablePrefHeight_ = std::max(tableMinHeight_, tablePrefHeight_);
}

// Placing: every column and row moves from its minimum towards its preferred size by one shared fraction,
// surplus goes to the expanding ones, and each actor is sized and aligned inside its cell.
void Table::layout() {
    // Everything below depends on current counts, minimum and preferred sizes, so stale
    // measurements are renewed first.
    if (sizeInvalid_) computeSize();
    float layoutWidth = getWidth(), layoutHeight = getHeight();
    int columns = columns_, rows = rows_;
    // Widths and heights start from nothing on every pass, so expansion is never applied twice.
    ensureSize(columnWidth_, columns);
    ensureSize(rowHeight_, rows);

    float padLeft = padLeft_->get(this);
    float hpadding = padLeft + padRight_->get(this);
    float padTop = padTop_->get(this);
    float vpadding = padTop + padBottom_->get(this);

    // With no difference between minimum and preferred size the minimums are used directly, which
    // also avoids dividing by zero.
    const float *weightedWidths = columnMinWidth_.data();
    float totalGrowWidth = tablePrefWidth_ - tableMinWidth_;
    if (totalGrowWidth != 0) {
        // The growth lies between 0 and the full difference. Minimums of 50 and 50, preferred
        // widths of 100 and 150 and a table 175 wide without padding leave 75 of 150 to give, so
        // both go halfway, to 75 and 100. A table narrower than its minimum keeps the minimums and
        // overflows.
        float extraWidth = std::min(totalGrowWidth, std::max(0.0f, layoutWidth - tableMinWidth_));
        std::vector<float> &weighted = columnWeightedWidth();
        ensureSize(weighted, columns);
        for (int i = 0; i < columns; i++)
            weighted[i] = columnMinWidth_[i] + extraWidth * (columnPrefWidth_[i] - columnMinWidth_[i]) / totalGrowWidth;
        weightedWidths = weighted.data();
    }

    const float *weightedHeights = rowMinHeight_.data();
    float totalGrowHeight = tablePrefHeight_ - tableMinHeight_;
    if (totalGrowHeight != 0) {
        float extraHeight = std::min(totalGrowHeight, std::max(0.0f, layoutHeight - tableMinHeight_));
        std::vector<float> &weighted = rowWeightedHeight();
        ensureSize(weighted, rows);
        for (int i = 0; i < rows; i++)
            weighted[i] = rowMinHeight_[i] + extraHeight * (rowPrefHeight_[i] - rowMinHeight_[i]) / totalGrowHeight;
        weightedHeights = weighted.data();
    }

    for (const Ref<Cell> &ref : cells_) {
        Cell &c = *ref;
        int column = c.column_, row = c.row_;
        Actor *a = c.actor_.get();
        Span span = spanOf(c, columns);
        float spannedWeightedWidth = 0;
        for (int i = span.first; i < span.end; i++)
            spannedWeightedWidth += weightedWidths[i];
        float weightedHeight = weightedHeights[row];

        float prefWidth = c.prefWidth_->get(a);
        float prefHeight = c.prefHeight_->get(a);
        float minWidth = c.minWidth_->get(a);
        float minHeight = c.minHeight_->get(a);
        float maxWidth = c.maxWidth_->get(a);
        float maxHeight = c.maxHeight_->get(a);
        if (prefWidth < minWidth) prefWidth = minWidth;
        if (prefHeight < minHeight) prefHeight = minHeight;
        if (maxWidth > 0 && prefWidth > maxWidth) prefWidth = maxWidth;
        if (maxHeight > 0 && prefHeight > maxHeight) prefHeight = maxHeight;

        // A provisional size: the preferred one, limited to the cell's room. A fill fraction
        // replaces it further down.
        c.actorWidth_ = std::min(spannedWeightedWidth - c.computedPadLeft_ - c.computedPadRight_, prefWidth);
        c.actorHeight_ = std::min(weightedHeight - c.computedPadTop_ - c.computedPadBottom_, prefHeight);
        // A column that holds only spanning cells stays at 0 here and gets its width from
        // expansion or from the split over spanned columns below.
        if (c.getColspan() == 1) columnWidth_[column] = std::max(columnWidth_[column], spannedWeightedWidth);
        rowHeight_[row] = std::max(rowHeight_[row], weightedHeight);
    }

    // Surplus space to the expanding columns and rows by weight; the float remainder to the last of them.
    auto expand = [](std::vector<float> &sizes, const std::vector<float> &weights, int count, float available) {
        float totalExpand = 0;
        for (int i = 0; i < count; i++)
            totalExpand += weights[i];
        // Without any expanding entry the sizes stay as they are, and the alignment below decides
        // where the free space goes.
        if (totalExpand <= 0) return;
        float extra = available;
        for (int i = 0; i < count; i++)
            extra -= sizes[i];
        // When the sizes already fill or exceed the room nothing is shrunk, so the grid may reach
        // beyond the table.
        if (extra <= 0) return;
        float used = 0;
        int lastIndex = 0;
        for (int i = 0; i < count; i++) {
            if (weights[i] == 0) continue;
            // With 300 available, sizes 80, 60, 40 and weights 1, 0, 2, the surplus of 120 adds 40
            // to the first and 80 to the last, giving 120, 60, 120.
            float amount = weights[i] * extra / totalExpand;
            sizes[i] += amount;
            used += amount;
            lastIndex = i;
        }
        sizes[lastIndex] += extra - used;
    };
    // The table's padding is taken off first, because it is not part of any column or row.
    expand(columnWidth_, expandWidth_, columns, layoutWidth - hpadding);
    expand(rowHeight_, expandHeight_, rows, layoutHeight - vpadding);

    // Surplus weighted width of a spanning cell is split evenly over its columns.
    for (const Ref<Cell> &ref : cells_) {
        Cell &c = *ref;
        int colspan = c.getColspan();
        if (colspan == 1) continue;
        Span span = spanOf(c, columns);
        // Compares the widths the span was granted with what its columns have so far. Two columns
        // still at 0 with weighted widths of 60 and 40 and no padding get 50 each. If expansion
        // has already made them wider the result is not positive and nothing is added.
        float extraWidth = 0;
        for (int i = span.first; i < span.end; i++)
            extraWidth += weightedWidths[i] - columnWidth_[i];
        extraWidth =
            (extraWidth - std::max(0.0f, c.computedPadLeft_ + c.computedPadRight_)) / static_cast<float>(colspan);
        if (extraWidth > 0)
            for (int i = span.first; i < span.end; i++)
                columnWidth_[i] += extraWidth;
    }

    float tableWidth = hpadding, tableHeight = vpadding;
    for (int i = 0; i < columns; i++)
        tableWidth += columnWidth_[i];
    for (int i = 0; i < rows; i++)
        tableHeight += rowHeight_[i];

    // The grid's origin, measured down from the table's top edge; right wins over left, bottom over top.
    float x = padLeft;
    // The free space goes before the grid when right-aligned and is halved when centred: a table
    // 400 wide with a 300 wide grid and left padding 10 starts at 10 + 50 = 60. The free space is
    // negative for a grid that is too large, and a centred one then overflows both sides equally.
    if ((align_ & Cell::RIGHT) != 0)
        x += layoutWidth - tableWidth;
    else if ((align_ & Cell::LEFT) == 0)
        x += (layoutWidth - tableWidth) * 0.5f;
    float y = padTop;
    if ((align_ & Cell::BOTTOM) != 0)
        y += layoutHeight - tableHeight;
    else if ((align_ & Cell::TOP) == 0)
        y += (layoutHeight - tableHeight) * 0.5f;

    // The running position relies on the cells being stored row by row from left to right, as add
    // appends them.
    float currentX = x, currentY = y;
    for (const Ref<Cell> &ref : cells_) {
        Cell &c = *ref;
        Actor *a = c.actor_.get();
        Span span = spanOf(c, columns);
        float cellWidth = 0;
        for (int i = span.first; i < span.end; i++)
            cellWidth += columnWidth_[i];
        // From here on this is the width left for the actor inside the cell's paddings.
        cellWidth = cellWidth - c.computedPadLeft_ - c.computedPadRight_;
        currentX += c.computedPadLeft_;

        // Horizontally the paddings come off before the fill fraction applies, vertically after.
        float fillX = c.getFillX(), fillY = c.getFillY();
        // For a cell 100 wide and 100 high with padding 10 on all sides and a fill of 0.5, the
        // width becomes 80 * 0.5 = 40 but the height 100 * 0.5 - 20 = 30. A fill of 0 keeps the
        // provisional size.
        if (fillX > 0) {
            // The minimum is applied before the maximum, so the maximum wins if the two conflict.
            c.actorWidth_ = std::max(cellWidth * fillX, c.minWidth_->get(a));
            float maxWidth = c.maxWidth_->get(a);
            if (maxWidth > 0) c.actorWidth_ = std::min(c.actorWidth_, maxWidth);
        }
        float rowHeight = rowHeight_[c.row_];
        if (fillY > 0) {
            c.actorHeight_ =
                std::max(rowHeight * fillY - c.computedPadTop_ - c.computedPadBottom_, c.minHeight_->get(a));
            float maxHeight = c.maxHeight_->get(a);
            if (maxHeight > 0) c.actorHeight_ = std::min(c.actorHeight_, maxHeight);
        }

        // Left wins over right, top over bottom.
        int align = c.getAlign();
        if ((align & Cell::LEFT) != 0)
            c.actorX_ = currentX;
        else if ((align & Cell::RIGHT) != 0)
            c.actorX_ = currentX + cellWidth - c.actorWidth_;
        else
            c.actorX_ = currentX + (cellWidth - c.actorWidth_) * 0.5f;
        // The distance from the row's top edge to the actor's top. Centring takes place between
        // the paddings: row height 50, actor 20, top padding 10 and bottom padding 0 give 20,
        // which leaves 10 free on either side inside the padding.
        float offsetY;
        if ((align & Cell::TOP) != 0)
            offsetY = c.computedPadTop_;
        else if ((align & Cell::BOTTOM) != 0)
            offsetY = rowHeight - c.actorHeight_ - c.computedPadBottom_;
        else
            offsetY = (rowHeight - c.actorHeight_ + c.computedPadTop_ - c.computedPadBottom_) * 0.5f;
        // Turns the downward distance into an upward coordinate of the actor's lower edge: height
        // 200, row at 30, offset 5 and actor 20 give 145.
        c.actorY_ = layoutHeight - currentY - offsetY - c.actorHeight_;

        // Sizes are rounded up and positions down. This comes after alignment, so the alignment
        // works with the exact values.
        if (round_) {
            c.actorWidth_ = std::ceil(c.actorWidth_);
            c.actorHeight_ = std::ceil(c.actorHeight_);
            c.actorX_ = std::floor(c.actorX_);
            c.actorY_ = std::floor(c.actorY_);
        }
        // The bounds stay in the cell even without an actor, since getRow and the debug rectangles
        // read them from there.
        if (a) a->setBounds(c.actorX_, c.actorY_, c.actorWidth_, c.actorHeight_);

        if (c.endRow_) {
            currentX = x;
            currentY += rowHeight;
        } else
            currentX += cellWidth + c.computedPadRight_;
    }

    // Every child, in cells or not.
    SnapshotArray<Ref<Actor>> &children = getChildren();
    // Must come after all bounds are set, so that children lay themselves out at their new size. A
    // nested table overwrites the shared weighted arrays here, so the weighted sizes must not be
    // read after this point.
    for (int32_t i = 0; i < children.size; i++)
        if (auto *layout = dynamic_cast<Layout *>(children.items[i].get())) layout->validate();

    // Passes the grid's origin and its size without the table's padding, the same figures the
    // cells were placed with.
    if (debug_ != Debug::none) addDebugRects(x, y, tableWidth - hpadding, tableHeight - vpadding);
}

// Drawing and hit testing

void Table::draw(Batch &batch, float parentAlpha) {
    drawFramed(batch, parentAlpha, clip_, *padTop_, *padLeft_, *padBottom_, *padRight_);
}

Actor *Table::hit(float x, float y, bool touchable) {
    // With clipping on, a point outside the table hits nothing, even where a child reaches beyond
    // the edge. The left and bottom edges belong to the table, the right and top ones do not.
    if (clip_) {
        if (touchable && getTouchable() == Touchable::disabled) return nullptr;
        if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight()) return nullptr;
    }
    return Group::hit(x, y, touchable);
}

void Table::drawDebug(ShapeRenderer &shapes) {
    // Without a transform the rectangles are shifted by the table's position when drawn; with one,
    // the applied matrix does that. The matrix must stay applied for both the rectangles and the
    // children and be reset afterwards.
    if (!isTransform()) {
        drawDebugRects(shapes);
        Group::drawDebug(shapes);
        return;
    }
    applyTransform(shapes, computeTransform());
    drawDebugRects(shapes);
    drawDebugChildrenFramed(shapes, clip_, background_ != nullptr, *padTop_, *padLeft_, *padBottom_, *padRight_);
    resetTransform(shapes);
}

// Walks the cells with the same steps as layout, so a change to how layout advances from cell to
// cell has to be made here too. It starts by dropping the old rectangles, as each layout builds
// the set anew.
void Table::addDebugRects(float x, float y, float width, float height) {
    clearDebugRects();
    if (debug_ == Debug::table || debug_ == Debug::all) {
        addDebugRect(0, 0, getWidth(), getHeight(), debugTableColor);
        // The origin is given as a distance from the top edge, so it is flipped to an upward
        // coordinate and the height is negative to extend downwards.
        addDebugRect(x, getHeight() - y, width, -height, debugTableColor);
    }
    bool actors = debug_ == Debug::actor || debug_ == Debug::all;
    bool cells = debug_ == Debug::cell || debug_ == Debug::all;
    int columns = columns_;
    float currentX = x, currentY = y;
    for (const Ref<Cell> &ref : cells_) {
        const Cell &c = *ref;
        if (actors) addDebugRect(c.actorX_, c.actorY_, c.actorWidth_, c.actorHeight_, debugActorColor);
        Span span = spanOf(c, columns);
        float cellWidth = 0;
        for (int i = span.first; i < span.end; i++)
            cellWidth += columnWidth_[i];
        cellWidth = cellWidth - c.computedPadLeft_ - c.computedPadRight_;
        currentX += c.computedPadLeft_;
        float rowHeight = rowHeight_[c.row_];
        if (cells) {
            // The cell outline leaves out the paddings and spacing, so it shows the room an actor
            // can fill.
            float cellHeight = rowHeight - c.computedPadTop_ - c.computedPadBottom_;
            addDebugRect(currentX, getHeight() - (currentY + c.computedPadTop_), cellWidth, -cellHeight,
                         debugCellColor);
        }
        if (c.endRow_) {
            currentX = x;
            currentY += rowHeight;
        } else
            currentX += cellWidth + c.computedPadRight_;
    }
}

void Table::clearDebugRects() {
    if (debugRects_.size == 0) return;
    Pools::freeAll(debugRects_, true);
    debugRects_.clear();
}

void Table::addDebugRect(float x, float y, float width, float height, const Color &color) {
    Ref<DebugRect> rect = Pools::obtain<DebugRect>();
    // A pooled rectangle may hold old data, so colour and bounds are both set on every use.
    rect->color.set(color);
    rect->set(x, y, width, height);
    debugRects_.add(rect);
}

void Table::drawDebugRects(ShapeRenderer &shapes) {
    // Rectangles can remain from the last layout while the debug flag is off, so the flag is
    // checked as well.
    if (debugRects_.size == 0 || !getDebug()) return;
    shapes.set(ShapeRenderer::ShapeType::Line);
    if (Stage *stage = getStage()) shapes.setColor(stage->getDebugColor());
    float x = 0, y = 0;
    // The rectangles are stored relative to the table; its position is added only when no
    // transform has been applied, or it would count twice.
    if (!isTransform()) {
        x = getX();
        y = getY();
    }
    for (const Ref<DebugRect> &rect : debugRects_) {
        shapes.setColor(rect->color);
        shapes.rect(x + rect->x, y + rect->y, rect->width, rect->height);
    }
}

} // namespace vuz
