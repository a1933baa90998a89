/*
 * Shows nested nodes as indented rows that can be expanded, selected and hovered. The actors of
 * all visible rows are direct children of the tree, in row order from top to bottom, so a node's
 * subtree is one contiguous run of child indices, and expanding or collapsing inserts or removes
 * such a run. Invalidation marks the sizes stale; computeSize() then measures each visible row and
 * stores its height, which layout, hit finding and drawing rely on. The click listener maps a y
 * coordinate to a node and toggles it, selects it or selects a range from the anchor row.
 */
#include "vuz/scenes/scene2d/ui/Tree.h"

#include <algorithm>
#include <cmath>

#include "vuz/Application.h"
#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/Layout.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::Tree::TreeStyle) {
    using T = vuz::Tree::TreeStyle;
    type.nested()
        .constructor()
        .field("plus", &T::plus)
        .field("minus", &T::minus)
        .field("plusOver", &T::plusOver)
        .field("minusOver", &T::minusOver)
        .field("over", &T::over)
        .field("selection", &T::selection)
        .field("background", &T::background);
}

VUZ_TYPE(vuz::Tree) {
    type.base<vuz::Actor>().method("getStyle", &vuz::Tree::getStyle).method("setStyle", &vuz::Tree::setStyle);
}

namespace vuz {

namespace {

using Node = Tree::Node;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
float roundHalfUpInFloat(float value) {
    return std::floor(value + 0.5f);
}

// Where the actors of the node just inserted among its siblings at index go: at first for the first
// sibling, before the next sibling's actor, or after the previous sibling's actors.
int32_t actorIndexOf(const Array<Ref<Node>> &siblings, int32_t index, int32_t first) {
    if (index == 0) return first;
    // The siblings already contain the new node, so the one it pushed down is at index + 1, and
    // its actor still holds the place the new row needs.
    if (index < siblings.size - 1) return siblings.items[index + 1]->getActor()->getZIndex();
    const Ref<Node> &before = siblings.items[index - 1];
    // countActors() includes the sibling's own row: at child index 4 with two visible children,
    // the new row goes to 4 + 3 = 7.
    return before->getActor()->getZIndex() + before->countActors();
}

// A node that can take a row: checked before anything changes, so a refused node leaves every tree as it was.
void checkInsertable(const Ref<Node> &node, int32_t index, int32_t size) {
    if (!node) throw ArgumentException("node cannot be null.");
    if (!node->getActor()) throw ArgumentException("actor cannot be null.");
    // An index equal to the size is allowed and appends.
    if (index > size) ArrayErrors::aboveSize(index, size);
    if (index < 0) ArrayErrors::outOfBounds(index, size);
}

void checkNode(const Ref<Node> &node) {
    if (!node) throw ArgumentException("node cannot be null.");
}

float treeMinWidthOf(const Ref<Drawable> &drawable) {
    return drawable ? drawable->getMinWidth() : 0;
}

} // namespace

// --- Node ---

Tree::Node::Node(Ref<Actor> actor) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    actor_ = std::move(actor);
}

Tree *Tree::Node::getTree() const {
    // The link to the tree is the actor's parent, so a node below a collapsed one has no tree even
    // though its ancestors do.
    return actor_ ? dynamic_cast<Tree *>(actor_->getParent()) : nullptr;
}

void Tree::Node::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    // The flag is stored even without children or a tree; addToTree() reads it when the node gets
    // its rows later.
    expanded_ = expanded;
    if (children_.size == 0) return;
    Tree *tree = getTree();
    if (!tree) return;
    int32_t actorIndex = actor_->getZIndex() + 1;
    if (expanded) {
        for (int32_t i = 0; i < children_.size; i++)
            actorIndex += children_.items[i]->addToTree(*tree, actorIndex);
    } else {
        // The index stays the same for each child, because every removal moves the following rows
        // up into it.
        for (int32_t i = 0; i < children_.size; i++)
            children_.items[i]->removeFromTree(*tree, actorIndex);
    }
}

// Adds this row and, while expanded, its descendants depth first, and returns how many actors went
// in so that the caller can place the next sibling. A node with two leaf children added at 3 fills
// 3, 4 and 5 and returns 3.
int32_t Tree::Node::addToTree(Tree &tree, int32_t actorIndex) {
    tree.addActorAt(actorIndex, actor_);
    if (!expanded_) return 1;
    int32_t added = 1;
    for (int32_t i = 0; i < children_.size; i++)
        added += children_.items[i]->addToTree(tree, actorIndex + added);
    return added;
}

// Mirrors addToTree() by removing as many actors at one index as the subtree has visible rows. The
// expanded flags below must therefore be the same as when the rows were added.
void Tree::Node::removeFromTree(Tree &tree, int32_t actorIndex) {
    tree.removeActorAt(actorIndex, true);
    if (!expanded_) return;
    for (int32_t i = 0; i < children_.size; i++)
        children_.items[i]->removeFromTree(tree, actorIndex);
}

// Appends one by one, so if a node is refused, those before it have already been added.
void Tree::Node::addAll(const Array<Ref<Node>> &nodes) {
    for (int32_t i = 0; i < nodes.size; i++)
        insert(children_.size, nodes.items[i]);
}

void Tree::Node::insert(int32_t childIndex, const Ref<Node> &node) {
    checkInsertable(node, childIndex, children_.size);
    node->parent_ = self();
    // Goes into the list before the row is placed, since actorIndexOf() looks at the neighbours on
    // both sides.
    children_.insert(childIndex, node);
    if (!expanded_) return;
    Tree *tree = getTree();
    if (!tree) return;
    node->addToTree(*tree, actorIndexOf(children_, childIndex, actor_->getZIndex() + 1));
}

// Counts the rows this node takes up when shown, itself included; a collapsed node counts as 1
// however many children it has.
int32_t Tree::Node::countActors() const {
    if (!expanded_) return 1;
    int32_t count = 1;
    for (int32_t i = 0; i < children_.size; i++)
        count += children_.items[i]->countActors();
    return count;
}

// A node below a collapsed one finds no tree, so its parent is asked directly. Without a tree or a
// parent, nothing happens.
void Tree::Node::remove() {
    if (Tree *tree = getTree())
        tree->remove(self());
    else if (Ref<Node> parent = parent_.lock())
        parent->remove(self());
}

void Tree::Node::remove(const Ref<Node> &node) {
    checkNode(node);
    if (!children_.removeValue(node, true)) return;
    // The children of a collapsed node have no actors in the tree, so there is no row to take out.
    if (!expanded_) return;
    if (Tree *tree = getTree()) node->removeFromTree(*tree, node->actor_->getZIndex());
}

void Tree::Node::clearChildren() {
    if (expanded_) {
        if (Tree *tree = getTree()) {
            int32_t actorIndex = actor_->getZIndex() + 1;
            for (int32_t i = 0; i < children_.size; i++)
                children_.items[i]->removeFromTree(*tree, actorIndex);
        }
    }
    children_.clear();
}

// Rebuilds the rows after the order of the children changed. The removal works although the actors
// are still in the old order: the rows form one block, and the same number is removed at its
// start.
void Tree::Node::updateChildren() {
    if (!expanded_) return;
    Tree *tree = getTree();
    if (!tree) return;
    int32_t actorIndex = actor_->getZIndex() + 1;
    for (int32_t i = 0; i < children_.size; i++)
        children_.items[i]->removeFromTree(*tree, actorIndex);
    for (int32_t i = 0; i < children_.size; i++)
        actorIndex += children_.items[i]->addToTree(*tree, actorIndex);
}

void Tree::Node::setActor(const Ref<Actor> &newActor) {
    if (!newActor) throw ArgumentException("actor cannot be null.");
    if (actor_) {
        // The new actor takes over the old one's child index, which keeps the row order. The tree
        // is found through the old actor, so actor_ must not change before this.
        if (Tree *tree = getTree()) {
            int32_t actorIndex = actor_->getZIndex();
            tree->removeActorAt(actorIndex, true);
            tree->addActorAt(actorIndex, newActor);
        }
    }
    actor_ = newActor;
}

int32_t Tree::Node::getLevel() const {
    // A root node has level 1, its children level 2.
    int32_t level = 1;
    for (Ref<Node> current = parent_.lock(); current; current = current->parent_.lock())
        level++;
    return level;
}

Ref<Node> Tree::Node::findNode(const Ref<Object> &value) {
    if (!value) throw ArgumentException("value cannot be null.");
    if (value->equals(value_.get())) return self();
    return Tree::findNode(children_, value);
}

void Tree::Node::collapseAll() {
    // Collapsing this node first takes all rows below it out of the tree, so for the descendants
    // only the flags change.
    setExpanded(false);
    Tree::collapseAll(children_);
}

void Tree::Node::expandAll() {
    setExpanded(true);
    Tree::expandAll(children_);
}

void Tree::Node::expandTo() {
    // Goes from the nearest ancestor outwards. Below a collapsed ancestor the inner steps only set
    // flags, and opening the outermost one then adds all the rows together.
    for (Ref<Node> node = parent_.lock(); node; node = node->parent_.lock())
        node->setExpanded(true);
}

void Tree::Node::findExpandedValues(Array<Ref<Object>> &values) {
    // Stops at a collapsed node, so expanded nodes hidden below it are not recorded.
    if (!expanded_) return;
    Tree::findExpandedValues(children_, values);
    values.add(value_);
}

void Tree::Node::restoreExpandedValues(const Array<Ref<Object>> &values) {
    for (int32_t i = 0; i < values.size; i++) {
        if (!values.items[i]) continue;
        Ref<Node> node = findNode(values.items[i]);
        if (!node) continue;
        node->setExpanded(true);
        node->expandTo();
    }
}

bool Tree::Node::isAscendantOf(const Node *node) const {
    if (!node) throw ArgumentException("node cannot be null.");
    return node->isDescendantOf(this);
}

bool Tree::Node::isDescendantOf(const Node *node) const {
    if (!node) throw ArgumentException("node cannot be null.");
    // A node counts as its own descendant, and through isAscendantOf() as its own ascendant.
    if (this == node) return true;
    for (Ref<Node> current = parent_.lock(); current; current = current->parent_.lock())
        if (current.get() == node) return true;
    return false;
}

// --- Selection and listener ---

void Tree::NodeSelection::changed() {
    // The anchor for range selection is dropped with an empty selection and follows a single
    // selected node; with more than one selected it stays where it was.
    int32_t count = size();
    if (count == 0)
        tree_.rangeStart_ = nullptr;
    else if (count == 1)
        tree_.rangeStart_ = first();
}

void Tree::TreeClickListener::clicked(InputEvent &, float x, float y) {
    Ref<Node> node = tree_.getNodeAt(y);
    if (!node) return;
    // Press and release must fall on the same row, or the click does nothing.
    if (node != tree_.getNodeAt(getTouchDownY())) return;
    NodeSelection &selection = *tree_.selection_;
    if (selection.getMultiple() && selection.notEmpty() && UIUtils::shift()) {
        // A range from the anchor to this row, in order from the anchor.
        if (!tree_.rangeStart_) tree_.rangeStart_ = node;
        // Held in a local because changes to the selection can run changed(), which moves or
        // clears the anchor; it is put back after the event, so a further shift click extends from
        // the same row.
        Ref<Node> rangeStart = tree_.rangeStart_;
        if (!UIUtils::ctrl()) selection.clear();
        float start = rangeStart->actor_->getY(), end = node->actor_->getY();
        // Y grows upwards and selectNodes() walks from the top down. With the anchor at 80 and the
        // click at 20, the nodes come in order from the anchor; with the anchor below the click
        // they come the other way round and are reversed.
        if (start > end) {
            tree_.selectNodes(tree_.rootNodes_, end, start);
        } else {
            tree_.selectNodes(tree_.rootNodes_, start, end);
            selection.items().orderedItems()->reverse();
        }
        // The nodes were added straight to the underlying set, so the change is announced once
        // here for the whole range.
        selection.fireChangeEvent();
        tree_.rangeStart_ = rangeStart;
        return;
    }
    if (node->children_.size > 0 && (!selection.getMultiple() || !UIUtils::ctrl())) {
        // A click left of the row's icon and actor toggles the node.
        float rowX = node->actor_->getX();
        // Moves the limit to the icon's left edge, so a click on the icon selects: an actor at x
        // 60 with a 16 wide icon and a right spacing of 2 gives 42.
        if (node->icon_) rowX -= tree_.iconSpacingRight_ + node->icon_->getMinWidth();
        if (x < rowX) {
            node->setExpanded(!node->expanded_);
            return;
        }
    }
    if (!node->isSelectable()) return;
    selection.choose(node);
    if (!selection.isEmpty()) tree_.rangeStart_ = node;
}

bool Tree::TreeClickListener::mouseMoved(InputEvent &, float, float y) {
    tree_.setOverNode(tree_.getNodeAt(y));
    return false;
}

void Tree::TreeClickListener::enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) {
    ClickListener::enter(event, x, y, pointer, fromActor);
    tree_.setOverNode(tree_.getNodeAt(y));
}

void Tree::TreeClickListener::exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) {
    ClickListener::exit(event, x, y, pointer, toActor);
    // Moving onto an actor inside the tree, such as a row's own, is no exit from it, so the
    // hovered row is kept.
    if (!toActor || !toActor->isDescendantOf(&tree_)) tree_.setOverNode(nullptr);
}

// --- Tree ---

Tree::Tree(const Ref<TreeStyle> &style) : rootNodes_(0) {
    selection_ = make<NodeSelection>(*this);
    selection_->setActor(this);
    selection_->setMultiple(true);
    setStyle(style);
    clickListener_ = make<TreeClickListener>(*this);
    addListener(clickListener_);
}

Tree::Tree(const Ref<Skin> &skin, const std::string &styleName) : Tree(skin->get<TreeStyle>(styleName)) {}

Tree::~Tree() {
    // The selection is shared by reference and may outlive the tree, so its pointer to this actor
    // is cleared.
    selection_->setActor(nullptr);
}

void Tree::setStyle(const Ref<TreeStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    // Filled in from the style only while it is 0, so a later style does not replace an indent
    // that is already set.
    if (indentSpacing_ == 0) indentSpacing_ = plusMinusWidth();
}

// The widest of the four icons sets the column, so rows do not shift when a node toggles or is
// hovered.
float Tree::plusMinusWidth() const {
    float width = std::max(treeMinWidthOf(style_->plus), treeMinWidthOf(style_->minus));
    if (style_->plusOver) width = std::max(width, style_->plusOver->getMinWidth());
    if (style_->minusOver) width = std::max(width, style_->minusOver->getMinWidth());
    return width;
}

void Tree::insert(int32_t index, const Ref<Node> &node) {
    checkInsertable(node, index, rootNodes_.size);
    if (Ref<Node> parent = node->parent_.lock()) {
        parent->remove(node);
        // The parent's remove() leaves this link in place, and a root node must not have one.
        node->parent_.reset();
    } else {
        int32_t existingIndex = rootNodes_.indexOf(node, true);
        if (existingIndex != -1) {
            if (existingIndex == index) return;
            // Taking the node out moves the later roots down by one. Moving A from 0 to 3 in A, B,
            // C turns the index into 2 and gives B, C, A; without the step the index would be past
            // the end.
            if (existingIndex < index) index--;
            rootNodes_.removeIndex(existingIndex);
            if (node->actor_->getParent() == this) node->removeFromTree(*this, node->actor_->getZIndex());
        }
    }
    rootNodes_.insert(index, node);
    node->addToTree(*this, actorIndexOf(rootNodes_, index, 0));
}

void Tree::remove(const Ref<Node> &node) {
    checkNode(node);
    // A nested node belongs to its parent's list; the parent's remove() takes out its rows too if
    // they are shown.
    if (Ref<Node> parent = node->parent_.lock()) {
        parent->remove(node);
        return;
    }
    if (!rootNodes_.removeValue(node, true)) return;
    if (node->actor_->getParent() == this) node->removeFromTree(*this, node->actor_->getZIndex());
}

// Clearing the actors also drops the nodes, the hover and the selection, which would otherwise
// refer to rows that are gone.
void Tree::clearChildren(bool unfocus) {
    WidgetGroup::clearChildren(unfocus);
    setOverNode(nullptr);
    rootNodes_.clear();
    selection_->clear();
}

void Tree::updateRootNodes() {
    for (int32_t i = 0; i < rootNodes_.size; i++) {
        const Ref<Node> &node = rootNodes_.items[i];
        // Each root is found by its own actor's index, so the roots' order may have changed since
        // the rows were added; a root without a row here is skipped.
        if (node->actor_->getParent() == this) node->removeFromTree(*this, node->actor_->getZIndex());
    }
    int32_t actorIndex = 0;
    for (int32_t i = 0; i < rootNodes_.size; i++)
        actorIndex += rootNodes_.items[i]->addToTree(*this, actorIndex);
}

void Tree::invalidate() {
    WidgetGroup::invalidate();
    sizeInvalid_ = true;
}

float Tree::getPrefWidth() {
    if (sizeInvalid_) computeSize();
    return prefWidth_;
}

float Tree::getPrefHeight() {
    if (sizeInvalid_) computeSize();
    return prefHeight_;
}

void Tree::computeSize() {
    sizeInvalid_ = false;
    float width = plusMinusWidth();
    prefWidth_ = width;
    prefHeight_ = 0;
    computeSize(rootNodes_, 0, width);
    // Added after the recursion, because the rows are compared without the padding.
    prefWidth_ += paddingLeft_ + paddingRight_;
}

// Widens prefWidth_ to the widest visible row and adds up prefHeight_, and stores each row's
// height_ on the way. An actor 20 high with an icon 24 high gives a row of 24, and with a spacing
// of 4 it adds 28.
void Tree::computeSize(Array<Ref<Node>> &nodes, float indent, float plusMinusWidth) {
    float spacing = iconSpacingLeft_ + iconSpacingRight_;
    for (int32_t i = 0; i < nodes.size; i++) {
        Node &node = *nodes.items[i];
        float rowWidth = indent + plusMinusWidth;
        Actor &actor = *node.actor_;
        if (auto *layout = dynamic_cast<Layout *>(&actor)) {
            rowWidth += layout->getPrefWidth();
            node.height_ = layout->getPrefHeight();
        } else {
            rowWidth += actor.getWidth();
            node.height_ = actor.getHeight();
        }
        if (node.icon_) {
            rowWidth += spacing + node.icon_->getMinWidth();
            node.height_ = std::max(node.height_, node.icon_->getMinHeight());
        }
        prefWidth_ = std::max(prefWidth_, rowWidth);
        prefHeight_ += node.height_ + ySpacing_;
        if (node.expanded_) computeSize(node.children_, indent + indentSpacing_, plusMinusWidth);
    }
}

void Tree::layout() {
    if (sizeInvalid_) computeSize();
    // Starts half a spacing below the top, so each row has half of the spacing above it and half
    // below. In a tree 100 high with spacing 4, a first row of 20 puts its actor at 78, and the
    // row covers 76 to 100.
    layout(rootNodes_, paddingLeft_, getHeight() - ySpacing_ / 2, plusMinusWidth());
}

float Tree::layout(Array<Ref<Node>> &nodes, float indent, float y, float plusMinusWidth) {
    for (int32_t i = 0; i < nodes.size; i++) {
        Node &node = *nodes.items[i];
        float x = indent + plusMinusWidth;
        if (node.icon_)
            x += iconSpacingLeft_ + iconSpacingRight_ + node.icon_->getMinWidth();
        else
            x += iconSpacingLeft_;
        Actor &actor = *node.actor_;
        if (auto *layout = dynamic_cast<Layout *>(&actor)) layout->pack();
        y -= node.getHeight();
        actor.setPosition(x, y);
        y -= ySpacing_;
        // The recursion returns the y below the last visible descendant, where the next sibling
        // continues.
        if (node.expanded_) y = layout(node.children_, indent + indentSpacing_, y, plusMinusWidth);
    }
    return y;
}

Ref<Node> Tree::getNodeAt(float y) {
    foundNode_ = nullptr;
    float rowY = getHeight();
    findNodeAt(rootNodes_, y, rowY);
    // Moved out and then cleared, so the member does not keep the node alive after the search.
    Ref<Node> found = std::move(foundNode_);
    foundNode_ = nullptr;
    return found;
}

// rowY is the top of the next row and is passed by reference, so the rows of an expanded child
// list move it down for the siblings that follow.
bool Tree::findNodeAt(Array<Ref<Node>> &nodes, float y, float &rowY) {
    for (int32_t i = 0; i < nodes.size; i++) {
        const Ref<Node> &node = nodes.items[i];
        float height = node->height_;
        // Whatever getHeight() adds to the measured height lies above the row, and a point in that
        // gap finds no node.
        rowY -= node->getHeight() - height;
        if (y >= rowY - height - ySpacing_ && y < rowY) {
            foundNode_ = node;
            return true;
        }
        rowY -= height + ySpacing_;
        if (node->expanded_ && findNodeAt(node->children_, y, rowY)) return true;
    }
    return false;
}

void Tree::selectNodes(Array<Ref<Node>> &nodes, float low, float high) {
    for (int32_t i = 0; i < nodes.size; i++) {
        const Ref<Node> &node = nodes.items[i];
        float actorY = node->actor_->getY();
        // Actors further down have a smaller y, so nothing later in this list can be in the range.
        if (actorY < low) break;
        // Also skips the node's children, so nothing below an unselectable node joins a range.
        if (!node->isSelectable()) continue;
        if (actorY <= high) selection_->items().add(node);
        // Visited even when the node itself lies above the range, since its children may reach
        // into it.
        if (node->expanded_) selectNodes(node->children_, low, high);
    }
}

Ref<Object> Tree::getSelectedValue() {
    Ref<Node> node = selection_->first();
    return node ? node->value_ : nullptr;
}

Ref<Object> Tree::getOverValue() const {
    return overNode_ ? overNode_->value_ : nullptr;
}

Ref<Node> Tree::findNode(const Ref<Object> &value) {
    if (!value) throw ArgumentException("value cannot be null.");
    return findNode(rootNodes_, value);
}

Ref<Node> Tree::findNode(Array<Ref<Node>> &nodes, const Ref<Object> &value) {
    // Checks the whole list before descending into any of its nodes, so with equal values a match
    // among the siblings wins over a deeper one.
    for (int32_t i = 0; i < nodes.size; i++)
        if (value->equals(nodes.items[i]->value_.get())) return nodes.items[i];
    for (int32_t i = 0; i < nodes.size; i++)
        if (Ref<Node> found = findNode(nodes.items[i]->children_, value)) return found;
    return nullptr;
}

void Tree::findExpandedValues(Array<Ref<Object>> &values) {
    findExpandedValues(rootNodes_, values);
}

void Tree::findExpandedValues(Array<Ref<Node>> &nodes, Array<Ref<Object>> &values) {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->findExpandedValues(values);
}

// Only opens nodes; one that is expanded now but not in the list stays expanded.
void Tree::restoreExpandedValues(const Array<Ref<Object>> &values) {
    for (int32_t i = 0; i < values.size; i++) {
        // A node without a value was expanded too; there is nothing to find it by.
        if (!values.items[i]) continue;
        Ref<Node> node = findNode(values.items[i]);
        if (!node) continue;
        node->setExpanded(true);
        node->expandTo();
    }
}

void Tree::collapseAll() {
    collapseAll(rootNodes_);
}

void Tree::collapseAll(Array<Ref<Node>> &nodes) {
    for (int32_t i = 0; i < nodes.size; i++) {
        nodes.items[i]->setExpanded(false);
        collapseAll(nodes.items[i]->children_);
    }
}

void Tree::expandAll() {
    expandAll(rootNodes_);
}

void Tree::expandAll(Array<Ref<Node>> &nodes) {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->expandAll();
}

// --- Drawing ---

void Tree::draw(Batch &batch, float parentAlpha) {
    // Icons are placed by the rows' actors, so lay them out first.
    validate();
    drawBackground(batch, parentAlpha);
    const Color &color = getColor();
    float a = color.a * parentAlpha;
    batch.setColor(color.r, color.g, color.b, a);
    drawIcons(batch, color.r, color.g, color.b, a, nullptr, rootNodes_, paddingLeft_, plusMinusWidth());
    // Drawn last, so the row actors lie on top of the background, the selection and the icons.
    WidgetGroup::draw(batch, parentAlpha);
}

void Tree::drawBackground(Batch &batch, float parentAlpha) {
    if (!style_->background) return;
    const Color &color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    style_->background->draw(batch, getX(), getY(), getWidth(), getHeight());
}

float Tree::drawIcons(Batch &batch, float r, float g, float b, float a, Node *, Array<Ref<Node>> &nodes, float indent,
                      float plusMinusWidth) {
    const Rectangle *cullingArea = getCullingArea();
    float cullBottom = 0, cullTop = 0;
    if (cullingArea) {
        cullBottom = cullingArea->y;
        cullTop = cullBottom + cullingArea->height;
    }
    float x = getX(), y = getY();
    float expandX = x + indent, iconX = expandX + plusMinusWidth + iconSpacingLeft_;
    float actorY = 0;
    for (int32_t i = 0; i < nodes.size; i++) {
        Node &node = *nodes.items[i];
        Actor &actor = *node.actor_;
        actorY = actor.getY();
        float height = node.height_;
        if (!cullingArea || (actorY + height >= cullBottom && actorY <= cullTop)) {
            float rowY = y + actorY - ySpacing_ / 2;
            // Selection takes precedence: a row that is both selected and hovered shows only the
            // selection drawable, if the style has one.
            if (style_->selection && selection_->contains(nodes.items[i]))
                drawSelection(node, *style_->selection, batch, x, rowY, getWidth(), height + ySpacing_);
            else if (style_->over && nodes.items[i] == overNode_)
                drawOver(node, *style_->over, batch, x, rowY, getWidth(), height + ySpacing_);

            if (const Ref<Drawable> &icon = node.icon_) {
                float iconY = y + actorY + roundHalfUpInFloat((height - icon->getMinHeight()) / 2);
                const Color &actorColor = actor.getColor();
                // The icon takes its row actor's tint, with the alphas multiplied (0.5 and 0.8
                // give 0.4); the tree's colour is put back below for the expand icon and the next
                // rows.
                batch.setColor(actorColor.r, actorColor.g, actorColor.b, actorColor.a * a);
                drawIcon(node, *icon, batch, iconX, iconY);
                batch.setColor(r, g, b, a);
            }

            if (node.children_.size > 0) {
                if (Drawable *expandIcon = getExpandIcon(node, iconX)) {
                    float iconY = y + actorY + roundHalfUpInFloat((height - expandIcon->getMinHeight()) / 2);
                    drawExpandIcon(node, *expandIcon, batch, expandX, iconY);
                }
            }
        } else if (actorY < cullBottom) {
            // Rows run downwards: nothing after this one is visible.
            break;
        }
        // Outside the visibility test, because the children of a row above the culling area may
        // lie within it.
        if (node.expanded_ && node.children_.size > 0)
            drawIcons(batch, r, g, b, a, &node, node.children_, indent + indentSpacing_, plusMinusWidth);
    }
    return actorY;
}

void Tree::drawSelection(Node &, Drawable &selection, Batch &batch, float x, float y, float width, float height) {
    selection.draw(batch, x, y, width, height);
}

void Tree::drawOver(Node &, Drawable &over, Batch &batch, float x, float y, float width, float height) {
    over.draw(batch, x, y, width, height);
}

void Tree::drawExpandIcon(Node &, Drawable &expandIcon, Batch &batch, float x, float y) {
    expandIcon.draw(batch, x, y, expandIcon.getMinWidth(), expandIcon.getMinHeight());
}

void Tree::drawIcon(Node &, Drawable &icon, Batch &batch, float x, float y) {
    icon.draw(batch, x, y, icon.getMinWidth(), icon.getMinHeight());
}

// Picks the plus or minus icon, in its hover form when the pointer is left of the row's icon on
// the hovered node. With multiple selection, ctrl or shift turns the hover form off, as those keys
// are for selecting. The result may be null, and then drawIcons() draws none.
Drawable *Tree::getExpandIcon(Node &node, float iconX) {
    if (overNode_.get() == &node && Vuz::app && Vuz::app->getType() == Application::ApplicationType::Desktop &&
        (!selection_->getMultiple() || (!UIUtils::ctrl() && !UIUtils::shift())) && Vuz::input) {
        Vector2 pointer(static_cast<float>(Vuz::input->getX()), 0);
        // The tree's x is added because iconX is in the parent's coordinates, as drawIcons()
        // computes it.
        float mouseX = screenToLocalCoordinates(pointer).x + getX();
        if (mouseX >= 0 && mouseX < iconX) {
            const Ref<Drawable> &over = node.expanded_ ? style_->minusOver : style_->plusOver;
            if (over) return over.get();
        }
    }
    return (node.expanded_ ? style_->minus : style_->plus).get();
}

} // namespace vuz
