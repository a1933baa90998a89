/*
 * Holds the layout properties of one table slot and the rules for filling them in. A new or reset
 * cell copies everything from one shared default cell; set overwrites every property, while merge
 * overlays just those the other cell has set. Unset means a null Value or an empty optional, and
 * clear puts a cell in that state so that it can serve as a sparse layer for merge. The size and
 * padding fields come from SizeValues, the others from Cell itself. The setters only store; the
 * Values are evaluated for the current actor when a getter is called.
 */
#include "vuz/scenes/scene2d/ui/Cell.h"

#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

struct DefaultCell {
    // Needed beside files: before the first build files is null, which would match a Vuz::files
    // that is still null and pass for an up-to-date cell.
    bool built = false;
    Files *files = nullptr;
    Ref<Cell> cell;
};

DefaultCell &defaultCell() {
    // Built on first use, so cells created during static initialization find it ready.
    static DefaultCell shared;
    return shared;
}

const Ref<ui::Value> &notNull(const Ref<ui::Value> &value, const char *name) {
    // The name ends up in the message, so a call with several arguments tells which one was null.
    if (!value) throw ArgumentException(std::string(name) + " cannot be null.");
    return value;
}

Ref<ui::Value> notNegative(float value, const char *name) {
    // Zero is accepted; the number is wrapped in a fixed Value, so both kinds of setter store the
    // same type.
    if (value < 0) throw ArgumentException(std::string(name) + " cannot be < 0: " + toText(value));
    return ui::Value::Fixed::valueOf(value);
}

// Sets the side's bit and clears the opposite one; an unset alignment becomes exactly that side.
void alignTo(std::optional<int> &align, int side, int opposite) {
    // The centre bit is left alone: from CENTER (1), top() gives 1 | 2 = 3, and a following
    // bottom() gives (3 | 4) & ~2 = 5. From unset, top() gives plain 2.
    if (!align)
        align = side;
    else
        align = (*align | side) & ~opposite;
}

} // namespace

Cell::Cell() {
    // Null only while the very first default cell is being built; that cell gets its properties
    // from defaults() afterwards.
    if (Cell *defaults = Cell::defaults()) set(*defaults);
}

// The pointer stays owned by the shared record and a rebuild replaces the cell, so don't keep it
// across a change of Vuz::files. Changes made through it reach cells created or reset later, not
// those that already copied it.
Cell *Cell::defaults() {
    DefaultCell &shared = defaultCell();
    if (!shared.built || shared.files != Vuz::files) {
        // Recorded first: the new cell's constructor reads the old default cell through this call.
        shared.built = true;
        shared.files = Vuz::files;
        // On a rebuild the new cell starts as a copy of the old one, so the assignments below must
        // cover every layout property; one left out would carry over its old value. A property
        // added to Cell needs a line here, in clear, in set and in merge.
        Ref<Cell> cell = make<Cell>();
        cell->minWidth_ = ui::Value::minWidth;
        cell->minHeight_ = ui::Value::minHeight;
        cell->prefWidth_ = ui::Value::prefWidth;
        cell->prefHeight_ = ui::Value::prefHeight;
        cell->maxWidth_ = ui::Value::maxWidth;
        cell->maxHeight_ = ui::Value::maxHeight;
        cell->spaceTop_ = cell->spaceLeft_ = cell->spaceBottom_ = cell->spaceRight_ = ui::Value::zero;
        cell->padTop_ = cell->padLeft_ = cell->padBottom_ = cell->padRight_ = ui::Value::zero;
        cell->fillX_ = cell->fillY_ = 0.0f;
        cell->align_ = CENTER;
        cell->expandX_ = cell->expandY_ = 0;
        cell->colspan_ = 1;
        // Left unset rather than false; getUniformX reads both as false, but merge skips an unset
        // one.
        cell->uniformX_.reset();
        cell->uniformY_.reset();
        shared.cell = cell;
    }
    return shared.cell.get();
}

void Cell::reset() {
    // Only the reference is dropped: unlike setActor(nullptr), this does not remove the actor from
    // its parent.
    actor_ = nullptr;
    table_ = nullptr;
    endRow_ = false;
    cellAboveIndex_ = -1;
    if (Cell *defaults = Cell::defaults()) set(*defaults);
}

void Cell::clear() {
    // The size, spacing and padding getters dereference these without a check, so a cleared cell
    // must get its Values back through set, merge or the setters before it is measured.
    minWidth_ = minHeight_ = prefWidth_ = prefHeight_ = maxWidth_ = maxHeight_ = nullptr;
    spaceTop_ = spaceLeft_ = spaceBottom_ = spaceRight_ = nullptr;
    padTop_ = padLeft_ = padBottom_ = padRight_ = nullptr;
    fillX_.reset();
    fillY_.reset();
    align_.reset();
    expandX_.reset();
    expandY_.reset();
    colspan_.reset();
    uniformX_.reset();
    uniformY_.reset();
}

void Cell::set(const Cell &cell) {
    // The Values are shared with the source, not cloned; actor, table and grid position are not
    // touched.
    minWidth_ = cell.minWidth_;
    minHeight_ = cell.minHeight_;
    prefWidth_ = cell.prefWidth_;
    prefHeight_ = cell.prefHeight_;
    maxWidth_ = cell.maxWidth_;
    maxHeight_ = cell.maxHeight_;
    spaceTop_ = cell.spaceTop_;
    spaceLeft_ = cell.spaceLeft_;
    spaceBottom_ = cell.spaceBottom_;
    spaceRight_ = cell.spaceRight_;
    padTop_ = cell.padTop_;
    padLeft_ = cell.padLeft_;
    padBottom_ = cell.padBottom_;
    padRight_ = cell.padRight_;
    fillX_ = cell.fillX_;
    fillY_ = cell.fillY_;
    align_ = cell.align_;
    expandX_ = cell.expandX_;
    expandY_ = cell.expandY_;
    colspan_ = cell.colspan_;
    uniformX_ = cell.uniformX_;
    uniformY_ = cell.uniformY_;
}

void Cell::merge(const Cell *cell) {
    if (!cell) return;
    // One test serves both kinds of field, a non-null Ref or an optional that holds something. An
    // optional holding 0 or false counts as set, so an expandX of 0 in the other cell replaces a 1
    // here.
    auto take = [](auto &mine, const auto &theirs) {
        if (theirs) mine = theirs;
    };
    take(minWidth_, cell->minWidth_);
    take(minHeight_, cell->minHeight_);
    take(prefWidth_, cell->prefWidth_);
    take(prefHeight_, cell->prefHeight_);
    take(maxWidth_, cell->maxWidth_);
    take(maxHeight_, cell->maxHeight_);
    take(spaceTop_, cell->spaceTop_);
    take(spaceLeft_, cell->spaceLeft_);
    take(spaceBottom_, cell->spaceBottom_);
    take(spaceRight_, cell->spaceRight_);
    take(padTop_, cell->padTop_);
    take(padLeft_, cell->padLeft_);
    take(padBottom_, cell->padBottom_);
    take(padRight_, cell->padRight_);
    take(fillX_, cell->fillX_);
    take(fillY_, cell->fillY_);
    // Taken whole, not bit by bit: TOP (2) merged over LEFT (8) gives 2, not 10.
    take(align_, cell->align_);
    take(expandX_, cell->expandX_);
    take(expandY_, cell->expandY_);
    take(colspan_, cell->colspan_);
    take(uniformX_, cell->uniformX_);
    take(uniformY_, cell->uniformY_);
}

Cell &Cell::setActor(const Ref<Actor> &actor) {
    // Setting the same actor again must not take it out of the table and add it back, which could
    // change its place among the children.
    if (actor_ == actor) return *this;
    // An actor that has since moved to another parent is left there.
    if (actor_ && table_ && actor_->getParent() == table_) actor_->remove();
    actor_ = actor;
    // Without a table the actor is just stored; a later setTable does not add it.
    if (actor && table_) table_->addActor(actor);
    return *this;
}

Cell &Cell::row() {
    // This is the state of a cell after reset, or before setTable has been called.
    if (!table_) throw StateException("The cell belongs to no table.");
    return table_->row();
}

// Spacing

Cell &Cell::space(const Ref<ui::Value> &space) {
    spaceTop_ = spaceLeft_ = spaceBottom_ = spaceRight_ = notNull(space, "space");
    return *this;
}

Cell &Cell::space(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
                  const Ref<ui::Value> &right) {
    // All four are checked before the first assignment, so a null argument leaves the cell's
    // spacing as it was.
    notNull(top, "top");
    notNull(left, "left");
    notNull(bottom, "bottom");
    notNull(right, "right");
    spaceTop_ = top;
    spaceLeft_ = left;
    spaceBottom_ = bottom;
    spaceRight_ = right;
    return *this;
}

Cell &Cell::spaceTop(const Ref<ui::Value> &spaceTop) {
    spaceTop_ = notNull(spaceTop, "spaceTop");
    return *this;
}

Cell &Cell::spaceLeft(const Ref<ui::Value> &spaceLeft) {
    spaceLeft_ = notNull(spaceLeft, "spaceLeft");
    return *this;
}

Cell &Cell::spaceBottom(const Ref<ui::Value> &spaceBottom) {
    spaceBottom_ = notNull(spaceBottom, "spaceBottom");
    return *this;
}

Cell &Cell::spaceRight(const Ref<ui::Value> &spaceRight) {
    spaceRight_ = notNull(spaceRight, "spaceRight");
    return *this;
}

Cell &Cell::space(float space) {
    // The four sides share a single Value, and a negative number throws before any of them
    // changes.
    spaceTop_ = spaceLeft_ = spaceBottom_ = spaceRight_ = notNegative(space, "space");
    return *this;
}

Cell &Cell::space(float top, float left, float bottom, float right) {
    // Converted in this order, so with several negative numbers the exception names the first;
    // nothing has been stored by then.
    Ref<ui::Value> topValue = notNegative(top, "top");
    Ref<ui::Value> leftValue = notNegative(left, "left");
    Ref<ui::Value> bottomValue = notNegative(bottom, "bottom");
    Ref<ui::Value> rightValue = notNegative(right, "right");
    return space(topValue, leftValue, bottomValue, rightValue);
}

Cell &Cell::spaceTop(float spaceTop) {
    spaceTop_ = notNegative(spaceTop, "spaceTop");
    return *this;
}

Cell &Cell::spaceLeft(float spaceLeft) {
    spaceLeft_ = notNegative(spaceLeft, "spaceLeft");
    return *this;
}

Cell &Cell::spaceBottom(float spaceBottom) {
    spaceBottom_ = notNegative(spaceBottom, "spaceBottom");
    return *this;
}

Cell &Cell::spaceRight(float spaceRight) {
    spaceRight_ = notNegative(spaceRight, "spaceRight");
    return *this;
}

// Fill, alignment, expansion, span and uniform sizes

Cell &Cell::fill() {
    fillX_ = fillY_ = 1.0f;
    return *this;
}

Cell &Cell::fillX() {
    fillX_ = 1.0f;
    return *this;
}

Cell &Cell::fillY() {
    fillY_ = 1.0f;
    return *this;
}

Cell &Cell::fill(float x, float y) {
    // Stored as given, without a range check.
    fillX_ = x;
    fillY_ = y;
    return *this;
}

Cell &Cell::fill(bool x, bool y) {
    fillX_ = x ? 1.0f : 0.0f;
    fillY_ = y ? 1.0f : 0.0f;
    return *this;
}

Cell &Cell::fill(bool fill) {
    // The parameter hides the method's name, hence this->; two bools select the overload that
    // stores 1 or 0.
    return this->fill(fill, fill);
}

Cell &Cell::align(int align) {
    align_ = align;
    return *this;
}

Cell &Cell::center() {
    // Replaces all bits, so order matters: center().top() gives 3, while top().center() gives 1.
    align_ = CENTER;
    return *this;
}

Cell &Cell::top() {
    alignTo(align_, TOP, BOTTOM);
    return *this;
}

Cell &Cell::left() {
    alignTo(align_, LEFT, RIGHT);
    return *this;
}

Cell &Cell::bottom() {
    alignTo(align_, BOTTOM, TOP);
    return *this;
}

Cell &Cell::right() {
    alignTo(align_, RIGHT, LEFT);
    return *this;
}

Cell &Cell::grow() {
    // Sets both weights to 1 and both fills to 1, replacing earlier values.
    return expand().fill();
}

Cell &Cell::growX() {
    return expandX().fillX();
}

Cell &Cell::growY() {
    return expandY().fillY();
}

Cell &Cell::expand() {
    expandX_ = expandY_ = 1;
    return *this;
}

Cell &Cell::expandX() {
    expandX_ = 1;
    return *this;
}

Cell &Cell::expandY() {
    expandY_ = 1;
    return *this;
}

Cell &Cell::expand(int x, int y) {
    expandX_ = x;
    expandY_ = y;
    return *this;
}

Cell &Cell::expand(bool x, bool y) {
    // The conditionals yield ints, which select the overload that stores weights; passing the
    // bools on would call this one again without end.
    return expand(x ? 1 : 0, y ? 1 : 0);
}

Cell &Cell::colspan(int colspan) {
    colspan_ = colspan;
    return *this;
}

Cell &Cell::uniform() {
    uniformX_ = uniformY_ = true;
    return *this;
}

Cell &Cell::uniformX() {
    uniformX_ = true;
    return *this;
}

Cell &Cell::uniformY() {
    uniformY_ = true;
    return *this;
}

Cell &Cell::uniform(bool uniform) {
    // False is stored as a set value, so merging this cell over a uniform one turns uniform off
    // there.
    uniformX_ = uniformY_ = uniform;
    return *this;
}

Cell &Cell::uniform(bool x, bool y) {
    uniformX_ = x;
    uniformY_ = y;
    return *this;
}

// Queries

float Cell::getMinWidth() const {
    // Evaluated anew on each call, so the result can change with the actor or its content. A cell
    // without an actor passes null to the Value; the getters below work the same way.
    return minWidth_->get(actor_.get());
}

float Cell::getMinHeight() const {
    return minHeight_->get(actor_.get());
}

float Cell::getPrefWidth() const {
    return prefWidth_->get(actor_.get());
}

float Cell::getPrefHeight() const {
    return prefHeight_->get(actor_.get());
}

float Cell::getMaxWidth() const {
    return maxWidth_->get(actor_.get());
}

float Cell::getMaxHeight() const {
    return maxHeight_->get(actor_.get());
}

float Cell::getSpaceTop() const {
    return spaceTop_->get(actor_.get());
}

float Cell::getSpaceLeft() const {
    return spaceLeft_->get(actor_.get());
}

float Cell::getSpaceBottom() const {
    return spaceBottom_->get(actor_.get());
}

float Cell::getSpaceRight() const {
    return spaceRight_->get(actor_.get());
}

float Cell::getPadTop() const {
    return padTop_->get(actor_.get());
}

float Cell::getPadLeft() const {
    return padLeft_->get(actor_.get());
}

float Cell::getPadBottom() const {
    return padBottom_->get(actor_.get());
}

float Cell::getPadRight() const {
    return padRight_->get(actor_.get());
}

float Cell::getPadX() const {
    // Adds the paddings as they were set, not the computedPad fields: a left of 4 and a right of 6
    // give 10.
    return padLeft_->get(actor_.get()) + padRight_->get(actor_.get());
}

float Cell::getPadY() const {
    return padTop_->get(actor_.get()) + padBottom_->get(actor_.get());
}

void Cell::setActorBounds(float x, float y, float width, float height) {
    // Only records the numbers in the cell; the actor itself is not moved or resized here.
    actorX_ = x;
    actorY_ = y;
    actorWidth_ = width;
    actorHeight_ = height;
}

std::string Cell::toString() const {
    if (actor_) return actor_->toString();
    return Object::toString();
}

} // namespace vuz
