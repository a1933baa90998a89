#pragma once
// A hierarchical list: one row per visible node, each row an actor with an optional icon, indented by depth,
// with plus and minus icons that expand and collapse nodes with children, a hover highlight, and a multiple
// selection with shift ranges and control toggling. The rows' actors are the tree's children in the order of
// the visible rows, so a node's actor index is its row index.
//
//     Ref<Tree> tree = make<Tree>(style);
//     Ref<Tree::Node> folder = make<Tree::Node>(label);
//     tree->add(folder);
//     folder->add(make<Tree::Node>(otherLabel)); // shown once the folder is expanded

#include <memory>

#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"
#include "vuz/scenes/scene2d/utils/ClickListener.h"
#include "vuz/scenes/scene2d/utils/Selection.h"

namespace vuz {

class Drawable;
class Skin;

class Tree : public WidgetGroup {
public:
    // The icons and highlights of a tree; plus and minus are required, the others optional.
    class TreeStyle : public Object {
    public:
        TreeStyle() = default;
        TreeStyle(Ref<Drawable> plus, Ref<Drawable> minus, Ref<Drawable> selection)
            : plus(std::move(plus)), minus(std::move(minus)), selection(std::move(selection)) {}
        // Shares the drawables.
        explicit TreeStyle(const TreeStyle &style)
            : Object(), plus(style.plus), minus(style.minus), plusOver(style.plusOver), minusOver(style.minusOver),
              over(style.over), selection(style.selection), background(style.background) {}

        Ref<Drawable> plus, minus, plusOver, minusOver, over, selection, background;
    };

    // One row of a tree and the subtree under it; it exists apart from any tree and belongs to one while its
    // actor is a child of it.
    class Node : public Object {
    public:
        // Without an actor, for a subclass or a later setActor.
        Node() = default;
        // "actor cannot be null."
        explicit Node(Ref<Actor> actor);

        // Expanding adds the children's actors right after this node's actor; collapsing removes them.
        virtual void setExpanded(bool expanded);
        // Adds this node's actor at actorIndex and, when expanded, its descendants' after it; returns how many.
        virtual int32_t addToTree(Tree &tree, int32_t actorIndex);
        virtual void removeFromTree(Tree &tree, int32_t actorIndex);
        virtual void add(const Ref<Node> &node) { insert(children_.size, node); }
        virtual void addAll(const Array<Ref<Node>> &nodes);
        // The node must not be another node's child (remove it first). "node cannot be null.", "actor cannot be
        // null." for a node without an actor, and the array's error for an index outside 0..children, before
        // anything changes.
        virtual void insert(int32_t childIndex, const Ref<Node> &node);
        // 1 when collapsed, else 1 and the count of every child.
        virtual int32_t countActors() const;
        // From its tree, else from its parent.
        virtual void remove();
        // The child's parent link stays. "node cannot be null."
        virtual void remove(const Ref<Node> &node);
        virtual void clearChildren();
        // The tree holding the node's actor, or null.
        virtual Tree *getTree() const;
        // Replaces the actor in the tree at the same row; "actor cannot be null.".
        virtual void setActor(const Ref<Actor> &newActor);
        virtual const Ref<Actor> &getActor() const { return actor_; }
        virtual bool isExpanded() const { return expanded_; }
        // Callers that reorder it call updateChildren().
        virtual Array<Ref<Node>> &getChildren() { return children_; }
        virtual bool hasChildren() const { return children_.size > 0; }
        // Puts the children's actors in the tree again in the order of the children.
        virtual void updateChildren();
        // Null also once the parent is gone.
        virtual Node *getParent() const { return parent_.lock().get(); }
        virtual void setIcon(Ref<Drawable> icon) { icon_ = std::move(icon); }
        virtual const Ref<Object> &getValue() const { return value_; }
        virtual void setValue(Ref<Object> value) { value_ = std::move(value); }
        virtual const Ref<Drawable> &getIcon() const { return icon_; }
        // 1 for a node without parent.
        virtual int32_t getLevel() const;
        // This node or a descendant whose value equals value; "value cannot be null.".
        virtual Ref<Node> findNode(const Ref<Object> &value);
        virtual void collapseAll();
        virtual void expandAll();
        // Expands every ancestor.
        virtual void expandTo();
        virtual bool isSelectable() const { return selectable_; }
        virtual void setSelectable(bool selectable) { selectable_ = selectable; }
        // Appends the values of the expanded descendants, then this node's, when it is expanded.
        virtual void findExpandedValues(Array<Ref<Object>> &values);
        virtual void restoreExpandedValues(const Array<Ref<Object>> &values);
        // The row height; subclasses may report more, and hit testing honours it.
        virtual float getHeight() const { return height_; }
        // A node counts as its own ascendant and descendant; "node cannot be null.".
        virtual bool isAscendantOf(const Node *node) const;
        virtual bool isDescendantOf(const Node *node) const;

    private:
        friend class Tree;
        Ref<Node> self() { return std::static_pointer_cast<Node>(shared_from_this()); }

        Ref<Actor> actor_;
        // Weak: a removed child keeps its link, and may outlive the parent.
        std::weak_ptr<Node> parent_;
        Array<Ref<Node>> children_{0};
        bool selectable_ = true;
        bool expanded_ = false;
        Ref<Drawable> icon_;
        float height_ = 0;
        Ref<Object> value_;
    };

    // The tree's selection: keeps the range anchor on the single selected node.
    class NodeSelection : public Selection<Ref<Node>> {
    public:
        explicit NodeSelection(Tree &tree) : tree_(tree) {}
        void changed() override;

    private:
        Tree &tree_;
    };

    // Clicks select, range-select and expand; the pointer's hover marks a row.
    class TreeClickListener : public ClickListener {
    public:
        explicit TreeClickListener(Tree &tree) : tree_(tree) {}
        void clicked(InputEvent &event, float x, float y) override;
        bool mouseMoved(InputEvent &event, float x, float y) override;
        void enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) override;
        void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

    private:
        Tree &tree_;
    };

    // Construction: with a style, the skin's "default" style or a named one.
    explicit Tree(const Ref<TreeStyle> &style);
    explicit Tree(const Ref<Skin> &skin, const std::string &styleName = "default");
    ~Tree() override;

    // Nodes
    virtual void add(const Ref<Node> &node) { insert(rootNodes_.size, node); }
    // Takes the node from its parent, or moves it among the root nodes. Checked as Node::insert, against the
    // root nodes.
    virtual void insert(int32_t index, const Ref<Node> &node);
    // "node cannot be null."
    virtual void remove(const Ref<Node> &node);
    virtual Array<Ref<Node>> &getRootNodes() { return rootNodes_; }
    virtual Array<Ref<Node>> &getNodes() { return rootNodes_; }
    // Puts the root nodes' actors in the tree again in the order of the root nodes.
    virtual void updateRootNodes();
    // The node whose row band holds y (tree coordinates), or null.
    virtual Ref<Node> getNodeAt(float y);
    // Any node, collapsed or not, whose value equals value; "value cannot be null.".
    virtual Ref<Node> findNode(const Ref<Object> &value);
    // The values of the expanded nodes, depth first, descendants before their node.
    virtual void findExpandedValues(Array<Ref<Object>> &values);
    // Expands the nodes of the values and their ancestors; values of no node are passed over.
    virtual void restoreExpandedValues(const Array<Ref<Object>> &values);
    virtual void collapseAll();
    virtual void expandAll();

    // Selection and hover
    virtual Selection<Ref<Node>> &getSelection() { return *selection_; }
    virtual Ref<Node> getSelectedNode() { return selection_->first(); }
    virtual Ref<Object> getSelectedValue();
    virtual const Ref<Node> &getOverNode() const { return overNode_; }
    virtual Ref<Object> getOverValue() const;
    virtual void setOverNode(const Ref<Node> &overNode) { overNode_ = overNode; }
    virtual const Ref<ClickListener> &getClickListener() const { return clickListener_; }

    // Style and spacing; none of these invalidates.
    // "style cannot be null."; a zero indent becomes the plus/minus width.
    virtual void setStyle(const Ref<TreeStyle> &style);
    virtual const Ref<TreeStyle> &getStyle() const { return style_; }
    virtual void setPadding(float padding) { setPadding(padding, padding); }
    virtual void setPadding(float left, float right) {
        paddingLeft_ = left;
        paddingRight_ = right;
    }
    virtual void setIndentSpacing(float indentSpacing) { indentSpacing_ = indentSpacing; }
    virtual float getIndentSpacing() const { return indentSpacing_; }
    virtual void setYSpacing(float ySpacing) { ySpacing_ = ySpacing; }
    virtual float getYSpacing() const { return ySpacing_; }
    virtual void setIconSpacing(float left, float right) {
        iconSpacingLeft_ = left;
        iconSpacingRight_ = right;
    }

    // WidgetGroup overrides
    using WidgetGroup::clearChildren;
    // Also forgets the root nodes, the hovered node and the selection.
    void clearChildren(bool unfocus) override;
    void invalidate() override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;

protected:
    virtual void drawBackground(Batch &batch, float parentAlpha);
    // Row highlights, icons and expand icons of the nodes; returns the last row's actor y.
    virtual float drawIcons(Batch &batch, float r, float g, float b, float a, Node *parent, Array<Ref<Node>> &nodes,
                            float indent, float plusMinusWidth);
    virtual void drawSelection(Node &node, Drawable &selection, Batch &batch, float x, float y, float width,
                               float height);
    virtual void drawOver(Node &node, Drawable &over, Batch &batch, float x, float y, float width, float height);
    virtual void drawExpandIcon(Node &node, Drawable &expandIcon, Batch &batch, float x, float y);
    virtual void drawIcon(Node &node, Drawable &icon, Batch &batch, float x, float y);
    // Plus or minus, or their hover forms while the pointer is left of iconX on the hovered row.
    virtual Drawable *getExpandIcon(Node &node, float iconX);
    // Adds the selectable visible nodes whose actor y lies in [low, high] to the selection, without events.
    virtual void selectNodes(Array<Ref<Node>> &nodes, float low, float high);

private:
    friend class Node;

    float plusMinusWidth() const;
    void computeSize();
    void computeSize(Array<Ref<Node>> &nodes, float indent, float plusMinusWidth);
    float layout(Array<Ref<Node>> &nodes, float indent, float y, float plusMinusWidth);
    // The row band search from rowY down; true once foundNode is set.
    bool findNodeAt(Array<Ref<Node>> &nodes, float y, float &rowY);

    static Ref<Node> findNode(Array<Ref<Node>> &nodes, const Ref<Object> &value);
    static void findExpandedValues(Array<Ref<Node>> &nodes, Array<Ref<Object>> &values);
    static void collapseAll(Array<Ref<Node>> &nodes);
    static void expandAll(Array<Ref<Node>> &nodes);

    Ref<TreeStyle> style_;
    Array<Ref<Node>> rootNodes_;
    Ref<NodeSelection> selection_;
    float ySpacing_ = 4;
    float iconSpacingLeft_ = 2, iconSpacingRight_ = 2;
    float paddingLeft_ = 0, paddingRight_ = 0;
    float indentSpacing_ = 0;
    float prefWidth_ = 0, prefHeight_ = 0;
    bool sizeInvalid_ = true;
    Ref<Node> foundNode_;
    Ref<Node> overNode_;
    Ref<Node> rangeStart_;
    Ref<ClickListener> clickListener_;
};

} // namespace vuz
