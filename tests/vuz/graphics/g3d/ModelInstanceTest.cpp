/*
 * Checks what a ModelInstance copies from its Model, what it shares with it, and how its nodes
 * become renderables. SetUp describes a small model in code and builds it; the tests then make
 * instances from it, whole or reduced to chosen nodes. Nodes and materials are copied, and
 * keyframe lists are shared unless the static flag says otherwise. World positions come from the
 * instance transform followed by the transforms of the nodes from parent to child, which the
 * expected vectors add up.
 */
#include "vuz/graphics/g3d/ModelInstance.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/ModelFixtures.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/graphics/g3d/utils/RenderablePool.h"
#include "vuz/graphics/g3d/utils/TextureProvider.h"

namespace vuz {
namespace {

using namespace test;

class ModelInstanceTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the model reference is dropped while the GL
    // context still exists.
    RecordingApplication app;
    GLContext context;
    Ref<Model> model;
    RenderablePool pool;

    // Two top-level nodes: "a" (parts p1, p2 in materials red and red-copy, child "c" with part p3) and "b".
    void SetUp() override {
        ModelData data;
        auto mesh = quadMesh("mesh", 0, 0, 1, 1);
        // The three parts are triangles over the same four corners, told apart only by their ids.
        mesh->parts = {meshPart("p1", {0, 1, 2}), meshPart("p2", {0, 2, 3}), meshPart("p3", {1, 2, 3})};
        data.meshes = {mesh};
        auto red = material("red");
        red->diffuse = Color(1, 0, 0, 1);
        auto green = material("green");
        green->diffuse = Color(0, 1, 0, 1);
        data.materials = {red, green};
        auto c = node("c", {nodePart("p3", "green")});
        // This is relative to node a at (1, 0, 0), so c stands at (1, 2, 0) in the model.
        c->translation = Vector3(0, 2, 0);
        auto a = node("a", {nodePart("p1", "red"), nodePart("p2", "red")}, {c});
        a->translation = Vector3(1, 0, 0);
        // Part p1 is used a second time here, under another node and with another material.
        auto b = node("b", {nodePart("p1", "green")});
        data.nodes = {a, b};
        auto anim = make<ModelAnimation>();
        anim->id = "Move";
        auto track = make<ModelNodeAnimation>();
        track->nodeId = "c";
        // A single keyframe at time 1 is enough, since no test plays the animation.
        track->translation.emplace(std::vector<ModelNodeKeyframe<Vector3>>{{1, Vector3(0, 3, 0)}});
        anim->nodeAnimations = {track};
        data.animations = {anim};
        TextureProvider::FileTextureProvider files;
        model = make<Model>(data, files);
    }
    void TearDown() override {
        // The flag is static and would carry over into later tests, so it is restored even after a
        // test that changed it has failed.
        ModelInstance::defaultShareKeyframes = true;
        model->dispose();
    }

    std::vector<std::string> renderableParts(ModelInstance &instance) {
        Array<Ref<Renderable>> out;
        instance.getRenderables(out, pool);
        std::vector<std::string> ids;
        for (const auto &r : out)
            ids.push_back(r->meshPart->id.value_or("?"));
        // The ids are copied out before the renderables go back to the pool, which may hand the
        // same objects out again.
        pool.freeAll(out);
        return ids;
    }
};

TEST_F(ModelInstanceTest, AnInstanceCopiesNodesMaterialsAndAnimations) {
    auto instance = make<ModelInstance>(model);
    ASSERT_EQ(instance->nodes.size, 2);
    EXPECT_NE(instance->nodes.items[0], model->nodes.items[0]);
    // The parent link must lead to the copied node; a link into the model would mix the transforms
    // of the two trees.
    EXPECT_EQ(instance->getNode("c")->getParent(), instance->nodes.items[0].get());
    // One copy per distinct material; the model's are untouched.
    ASSERT_EQ(instance->materials.size, 2);
    EXPECT_NE(instance->materials.items[0], model->materials.items[0]);
    EXPECT_TRUE(instance->materials.items[0]->equals(model->materials.items[0].get()));
    // Parts p1 and p2 name the same material, so they must also share one copy. A copy per part
    // would make three materials rather than two.
    EXPECT_EQ(instance->nodes.items[0]->parts.items[0]->material, instance->nodes.items[0]->parts.items[1]->material);
    // Tracks point at the instance's nodes and share the model's keyframe lists.
    ASSERT_EQ(instance->animations.size, 1);
    const NodeAnimation &track = *instance->animations.items[0]->nodeAnimations.items[0];
    EXPECT_EQ(track.node, instance->getNode("c").get());
    EXPECT_EQ(track.translation, model->animations.items[0]->nodeAnimations.items[0]->translation);
    // An instance looks up animations by exact case, the model without regard to case, so only the
    // model finds Move under this name.
    EXPECT_EQ(instance->getAnimation("move"), nullptr);
    EXPECT_NE(model->getAnimation("move"), nullptr);

    // Changing an instance's material leaves the model and other instances alone.
    auto other = make<ModelInstance>(model);
    instance->materials.items[0]->set(ColorAttribute::createDiffuse(0, 0, 1, 1));
    EXPECT_EQ(other->materials.items[0]->get<ColorAttribute>(ColorAttribute::Diffuse)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(model->materials.items[0]->get<ColorAttribute>(ColorAttribute::Diffuse)->color, Color(1, 0, 0, 1));
}

TEST_F(ModelInstanceTest, UnsharedKeyframesAreNewObjects) {
    // The flag is read when the instance is made, so it has to be set first.
    ModelInstance::defaultShareKeyframes = false;
    auto instance = make<ModelInstance>(model);
    const auto &source = *model->animations.items[0]->nodeAnimations.items[0]->translation;
    const auto &copy = *instance->animations.items[0]->nodeAnimations.items[0]->translation;
    // Both the list and the keyframe in it are new objects, while the value is equal.
    EXPECT_NE(&copy, &source);
    EXPECT_NE(copy.items[0], source.items[0]);
    EXPECT_TRUE(copy.items[0]->value.equals(source.items[0]->value));
}

TEST_F(ModelInstanceTest, IdsChooseTopLevelNodesInTheModelsOrder) {
    // The ids act as a filter over the model's top-level nodes, so listing b first does not put it
    // first.
    auto both = make<ModelInstance>(model, nullptr, std::vector<std::string>{"b", "a"});
    ASSERT_EQ(both->nodes.size, 2);
    EXPECT_EQ(both->nodes.items[0]->id, "a");
    auto childOnly = make<ModelInstance>(model, nullptr, std::vector<std::string>{"c"});
    // Node c is a child and so does not match. The only track moves c, and without a node to move
    // the animation is left out too.
    EXPECT_EQ(childOnly->nodes.size, 0);
    EXPECT_EQ(childOnly->animations.size, 0);
}

TEST_F(ModelInstanceTest, RenderablesWalkDepthFirstAndSkipDisabledParts) {
    auto instance = make<ModelInstance>(model);
    // Node a gives p1 and p2, its child c gives p3, and only then does b give its own p1.
    EXPECT_EQ(renderableParts(*instance), (std::vector<std::string>{"p1", "p2", "p3", "p1"}));
    // The switch belongs to the node part and not to the mesh part, so p1 is still drawn through
    // node b.
    instance->nodes.items[0]->parts.items[0]->enabled = false;
    EXPECT_EQ(renderableParts(*instance), (std::vector<std::string>{"p2", "p3", "p1"}));
}

TEST_F(ModelInstanceTest, WorldTransformsPutTheInstanceInFrontOfTheNodes) {
    auto transform = std::make_shared<Matrix4>();
    transform->setToTranslation(0, 0, 5);
    auto instance = make<ModelInstance>(model, transform);
    Renderable out;
    instance->getRenderable(out, *instance->getNode("c"));
    Vector3 position;
    out.worldTransform.getTranslation(position);
    // The sum of the instance's (0, 0, 5), node a's (1, 0, 0) and node c's (0, 2, 0).
    EXPECT_TRUE(position.equals(Vector3(1, 2, 5)));
    // The instance keeps the very matrix: moving it moves the instance.
    transform->setToTranslation(0, 0, 7);
    // Without a node argument the first node is used, here a, which adds (1, 0, 0) to the moved
    // instance.
    instance->getRenderable(out);
    out.worldTransform.getTranslation(position);
    EXPECT_TRUE(position.equals(Vector3(1, 0, 7)));
    // A copy has its own transform and no user data.
    instance->userData = make<Object>();
    auto copy = make<ModelInstance>(*instance);
    // The copy gets its own matrix with the values of that moment, here the z of 7.
    EXPECT_NE(copy->transform, instance->transform);
    EXPECT_EQ(copy->userData, nullptr);
    EXPECT_FLOAT_EQ(copy->transform->val[Matrix4::M23], 7.0f);
    Renderable none;
    // An empty list of ids selects no nodes, so there is no first node to draw. The test accepts
    // whatever error is raised and fails only if there is none.
    EXPECT_NE(
        errorMessageOf([&] { make<ModelInstance>(model, nullptr, std::vector<std::string>{})->getRenderable(none); }),
        "(nothing raised)");
}

TEST_F(ModelInstanceTest, ASingleNodeWithMergedTransformDrawsWhereItStood) {
    // Merging moves the node's whole place in the model, (1, 2, 0), into the instance transform.
    auto merged = make<ModelInstance>(model, nullptr, "c", true, true, true);
    ASSERT_EQ(merged->nodes.size, 1);
    // The node's own y translation of 2 must be cleared, or it would count twice and draw the node
    // at y = 4.
    EXPECT_TRUE(merged->nodes.items[0]->localTransform.val[Matrix4::M13] == 0);
    Renderable out;
    merged->getRenderable(out);
    Vector3 position;
    out.worldTransform.getTranslation(position);
    EXPECT_TRUE(position.equals(Vector3(1, 2, 0)));

    // Without merging, the parent's global transform stands in for everything above the node.
    auto unmerged = make<ModelInstance>(model, nullptr, "c", true, true, false);
    unmerged->getRenderable(out);
    out.worldTransform.getTranslation(position);
    EXPECT_TRUE(position.equals(Vector3(1, 2, 0)));

    // With all three flags off the child c is not found, and an unknown node raises an error
    // instead of giving an empty instance.
    EXPECT_EQ(errorMessageOf([&] { make<ModelInstance>(model, nullptr, "c", false, false, false); }),
              "Node not found: c");
}

TEST_F(ModelInstanceTest, RenderableSetCopiesTransformAndRangeByValue) {
    Renderable source, copy;
    source.worldTransform.setToTranslation(1, 1, 1);
    source.meshPart->offset = 3;
    source.material = make<Material>("m");
    copy.set(source);
    // Changing the source after set() shows which parts are copies: the matrix and the mesh part's
    // offset keep their old values, 1 and 3.
    source.worldTransform.idt();
    source.meshPart->offset = 9;
    EXPECT_FLOAT_EQ(copy.worldTransform.val[Matrix4::M03], 1.0f);
    EXPECT_EQ(copy.meshPart->offset, 3);
    // The material is shared by reference, so a change to it would show in both renderables.
    EXPECT_EQ(copy.material, source.material);
}

} // namespace
} // namespace vuz
