/*
 * Builds small node trees by hand and checks child order, parent links, lookup by id, copying and
 * bone matrices. Ids of one letter let the order of a whole child list be compared as one string.
 * Transforms have to be calculated before anything reads them: the copy test does so before
 * copying, and the bone test before asking for bone matrices. No graphics context is set up, since
 * the one mesh part used has a null mesh.
 */
#include "vuz/graphics/g3d/model/Node.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/NodePart.h"

namespace vuz {
namespace {

using test::errorMessageOf;

Ref<Node> named(const std::string &id) {
    auto node = make<Node>();
    node->id = id;
    return node;
}

// Joins the ids in child order, so "cab" means c is at index 0. A child without an id shows as "?"
// and still takes up one place.
std::string childIds(const Node &node) {
    std::string ids;
    for (const auto &child : node.getChildren())
        ids += child->id.value_or("?");
    return ids;
}

TEST(NodeTest, InsertingChildrenAppendsOutsideTheRange) {
    auto root = named("r");
    // The return value is the index really used. Both -1 and 5 lie outside the list, so a lands at
    // 0 in the empty list and b at 1, behind a.
    EXPECT_EQ(root->insertChild(-1, named("a")), 0);
    EXPECT_EQ(root->insertChild(5, named("b")), 1);
    EXPECT_EQ(root->insertChild(0, named("c")), 0);
    EXPECT_EQ(childIds(*root), "cab");
    Array<Ref<Node>> two;
    two.add(named("d"), named("e"));
    // Index 9 is past the three children, so both nodes are appended in order and the result is
    // the place of the first, 3. That puts e at index 4, where its parent link is checked too.
    EXPECT_EQ(root->insertChildren(9, two), 3);
    EXPECT_EQ(childIds(*root), "cabde");
    EXPECT_EQ(root->getChild(4)->getParent(), root.get());
}

TEST(NodeTest, AncestorsCannotBecomeChildrenAndChildrenMove) {
    auto root = named("r"), child = named("c"), grandchild = named("g"), other = named("o");
    root->addChild(child);
    child->addChild(grandchild);
    // Root is two levels above grandchild, so the refusal reaches further than the direct parent.
    // Without it the tree would contain a cycle.
    EXPECT_EQ(errorMessageOf([&] { grandchild->addChild(root); }), "Cannot add a parent as a child");
    // A node counts as its own ancestor here. Both refusals leave the lists as they were, which is
    // why child still holds just g.
    EXPECT_EQ(errorMessageOf([&] { child->addChild(child); }), "Cannot add a parent as a child");
    EXPECT_EQ(childIds(*child), "g");
    // Adding a node that already has a parent moves it: child loses it, and its parent link now
    // names other.
    other->addChild(grandchild);
    EXPECT_FALSE(child->hasChildren());
    EXPECT_EQ(grandchild->getParent(), other.get());
    grandchild->detach();
    EXPECT_FALSE(grandchild->hasParent());
    // After detach the node is no longer in the list, and removing it again reports false instead
    // of failing.
    EXPECT_FALSE(other->removeChild(*grandchild));
}

TEST(NodeTest, LookupPrefersTheListThenEarlierSubtrees) {
    Array<Ref<Node>> list;
    auto first = named("first"), second = named("x");
    auto deep = named("mid");
    deep->addChild(named("x"));
    first->addChild(deep);
    list.add(first, second);
    // An x also sits deeper, under first and mid. The entry of the list itself wins, because the
    // list is checked before its subtrees are searched.
    EXPECT_EQ(Node::getNode(list, "x", true, false), second);
    // The third argument turns on the search below the list and the fourth ignores case. Here mid
    // is nested and the search stays flat, so nothing is found.
    EXPECT_EQ(Node::getNode(list, "mid", false, false), nullptr);
    EXPECT_EQ(Node::getNode(list, "MID", true, true), deep);
    EXPECT_EQ(Node::getNode(list, "MID", true, false), nullptr);
    // An earlier subtree wins over a later one even when the later holds the id nearer its top.
    auto third = named("third");
    auto shallow = named("target");
    third->addChild(shallow);
    auto deepTarget = named("target");
    deep->addChild(deepTarget);
    list.add(third);
    // The first target lies two levels below first, the other one level below third. The search
    // finishes the subtree of first before it looks into third.
    EXPECT_EQ(Node::getNode(list, "target", true, false), deepTarget);
}

TEST(NodeTest, CopiesAreDeepButShareMaterialsAndMeshes) {
    auto root = named("root");
    root->translation.set(1, 2, 3);
    // Fills globalTransform while root still has no parent, so its x translation is the local 1.
    root->calculateTransforms(true);
    auto material = make<Material>("m");
    auto range = make<MeshPart>(std::string("p"), nullptr, 3, 6, 4);
    root->parts.add(make<NodePart>(range, material));
    root->addChild(named("child"));
    auto parent = named("parent");
    parent->addChild(root);

    auto copy = root->copy();
    EXPECT_FALSE(copy->hasParent());
    EXPECT_TRUE(copy->translation.equals(root->translation));
    // Nobody calls calculateTransforms on the copy here, so this value has to be there as soon as
    // copy returns.
    EXPECT_FLOAT_EQ(copy->globalTransform.val[Matrix4::M03], 1.0f);
    ASSERT_EQ(copy->parts.size, 1);
    // The node part and its mesh part are new objects, the latter equal in content, while the
    // material is the same object. Changing the material through one copy therefore shows in the
    // other.
    EXPECT_NE(copy->parts.items[0], root->parts.items[0]);
    EXPECT_NE(copy->parts.items[0]->meshPart, range);
    EXPECT_TRUE(copy->parts.items[0]->meshPart->equals(range.get()));
    EXPECT_EQ(copy->parts.items[0]->material, material);
    ASSERT_EQ(copy->getChildCount(), 1);
    EXPECT_NE(copy->getChild(0), root->getChild(0));
    EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
}

TEST(NodeTest, BoneTransformsSkipPartsWhoseBonesDoNotMatchTheirBindings) {
    auto root = named("root"), bone = named("bone");
    root->addChild(bone);
    bone->translation.set(0, 4, 0);
    auto part = make<NodePart>();
    Matrix4 inverse;
    inverse.setToTranslation(1, 0, 0);
    part->invBoneBindTransforms.emplace();
    part->invBoneBindTransforms->emplace_back(bone.get(), std::make_shared<const Matrix4>(inverse));
    root->parts.add(part);
    // Bone matrices are built from the global transform of the bone, so this must come first to
    // bring the bone to y = 4.
    root->calculateTransforms(true);
    // Two matrices for one binding: the sizes differ, the part is skipped and M13 keeps its
    // initial 0.
    part->bones = std::make_shared<std::vector<Matrix4>>(2);
    root->calculateBoneTransforms(true);
    EXPECT_FLOAT_EQ((*part->bones)[0].val[Matrix4::M13], 0.0f);
    // With one matrix per binding the result combines the bone's global transform with the inverse
    // bind matrix: y = 4 comes from the bone, x = 1 from the binding.
    part->bones = std::make_shared<std::vector<Matrix4>>(1);
    root->calculateBoneTransforms(true);
    EXPECT_FLOAT_EQ((*part->bones)[0].val[Matrix4::M13], 4.0f);
    EXPECT_FLOAT_EQ((*part->bones)[0].val[Matrix4::M03], 1.0f);
}

} // namespace
} // namespace vuz
