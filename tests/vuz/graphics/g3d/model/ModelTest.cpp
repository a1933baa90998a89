/*
 * Checks how a model is built from a plain description: meshes, materials, nodes and animations
 * are converted, and references by id become direct pointers. Each test assembles a small
 * description by hand, builds the model with a texture source that records its requests, and
 * inspects ranges, attributes, transforms or bounds. Further tests cover ownership: what a model
 * releases when disposed, and what a build that fails halfway gives back. The fixture supplies the
 * recording application and the GL context that textures and meshes need while they exist.
 */
#include "vuz/graphics/g3d/model/Model.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/ModelFixtures.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/graphics/g3d/utils/TextureProvider.h"
#include "vuz/math/collision/BoundingBox.h"

namespace vuz {
namespace {

using namespace test;

// Hands out 2x2 textures and counts what it was asked for.
class CountingTextures : public TextureProvider {
public:
    std::vector<std::string> asked;
    // Kept in the order of the requests, so made[0] belongs to asked[0] and tests can tell which
    // texture an attribute holds.
    std::vector<Ref<Texture>> made;
    Ref<Texture> load(const std::string &fileName) override {
        asked.push_back(fileName);
        made.push_back(make<Texture>(make<Pixmap>(2, 2, Pixmap::Format::RGBA8888)));
        return made.back();
    }
    // Also runs for textures that a model or a failed build has already released, so disposing of
    // a texture twice has to be harmless.
    ~CountingTextures() override {
        for (auto &texture : made)
            texture->dispose();
    }
};

// Leaving the value out makes a key that has a time only, which the build then fills from the
// node.
ModelNodeKeyframe<Vector3> key(float time, std::optional<Vector3> value = std::nullopt) {
    return {time, value};
}

class ModelTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the textures go first, while the GL context and
    // the application are still there for their release.
    RecordingApplication app;
    GLContext context;
    CountingTextures textures;
};

TEST_F(ModelTest, AnEmptyDescriptionGivesAnEmptyModel) {
    auto model = make<Model>(ModelData(), textures);
    // Sizes can't be negative, so a sum of zero means that each of the four lists is empty.
    EXPECT_EQ(model->meshes.size + model->materials.size + model->nodes.size + model->animations.size, 0);
    EXPECT_TRUE(model->getManagedDisposables().empty());
}

TEST_F(ModelTest, MeshesGiveRangesOfOneSharedIndexList) {
    ModelData data;
    auto indexed = quadMesh("indexed", 0, 0, 2, 2);
    // The index lists are joined in the order of the parts: 3 for "first", then 6 for "second",
    // which therefore starts at offset 3. Together they make the 9 indices checked below.
    indexed->parts = {meshPart("first", {0, 1, 2}), meshPart("second", {0, 2, 3, 3, 2, 0})};
    auto plain = quadMesh("plain", 0, 0, 1, 1);
    // With no indices in the mesh, the part's range counts vertices instead, and the quad has 4.
    plain->parts = {meshPart("all", {}, 0)};
    data.meshes = {indexed, plain};
    auto model = make<Model>(data, textures);

    // Stops here on a wrong count, because the loop below reads three entries without a check of
    // its own.
    ASSERT_EQ(model->meshParts.size, 3);
    struct Range {
        const char *id;
        int32_t offset, size;
    };
    const Range expected[] = {{"first", 0, 3}, {"second", 3, 6}, {"all", 0, 4}};
    for (int i = 0; i < 3; i++) {
        const MeshPart &part = *model->meshParts.items[i];
        EXPECT_EQ(part.id, expected[i].id);
        EXPECT_EQ(part.offset, expected[i].offset);
        EXPECT_EQ(part.size, expected[i].size);
    }
    EXPECT_EQ(model->meshes.items[0]->getNumIndices(), 9);
    // Bounds of the first triangle (0,0) (2,0) (2,2).
    const MeshPart &first = *model->meshParts.items[0];
    EXPECT_TRUE(first.center.equals(Vector3(1, 1, 0)));
    EXPECT_TRUE(first.halfExtents.equals(Vector3(1, 1, 0)));
    // The radius is the length of the half extents: sqrt(1 * 1 + 1 * 1).
    EXPECT_FLOAT_EQ(first.radius, std::sqrt(2.0f));
    model->dispose();
}

TEST_F(ModelTest, MaterialsTakeColoursOpacityShininessAndTextures) {
    ModelData data;
    auto plainMaterial = material("plain");
    auto painted = material("painted");
    painted->diffuse = Color(1, 0, 0, 1);
    // An opacity below 1 is what brings in the blending attribute. The shininess of 0 adds none,
    // as the mask checked below has just the diffuse and blending bits.
    painted->opacity = 0.5f;
    painted->shininess = 0;
    auto texture = [](const std::string &file, int32_t usage) {
        auto t = make<ModelTexture>();
        t->fileName = file;
        t->usage = usage;
        return t;
    };
    auto textured = material("textured");
    textured->textures = {texture("a.png", ModelTexture::USAGE_DIFFUSE), texture("a.png", ModelTexture::USAGE_SPECULAR),
                          texture("b.png", ModelTexture::USAGE_SHININESS)};
    // Only the diffuse use of a.png is scaled, and its two values arrive apart as scaleU 2 and
    // scaleV 3.
    textured->textures[0]->uvScaling = Vector2(2, 3);
    auto again = material("again");
    again->textures = {texture("a.png", ModelTexture::USAGE_DIFFUSE)};
    data.materials = {plainMaterial, painted, textured, again};

    // The counter is shared by the whole process, so the test compares the difference and not a
    // fixed value.
    int32_t counter = Material::counter();
    auto model = make<Model>(data, textures);
    // Each converted material draws one default id, replaced by the description's.
    EXPECT_EQ(Material::counter(), counter + 4);
    ASSERT_EQ(model->materials.size, 4);
    EXPECT_EQ(model->materials.items[0]->id, "plain");
    // A material with no colours, textures or changed values converts to one without attributes.
    EXPECT_EQ(model->materials.items[0]->size(), 0);

    const Material &p = *model->materials.items[1];
    EXPECT_EQ(p.getMask(), ColorAttribute::Diffuse | BlendingAttribute::Type);
    auto blending = p.get<BlendingAttribute>(BlendingAttribute::Type);
    EXPECT_TRUE(blending->blended);
    EXPECT_EQ(blending->sourceFunction, 770);
    EXPECT_EQ(blending->destFunction, 771);
    EXPECT_EQ(blending->opacity, 0.5f);

    // A file is loaded once per material; a usage without attribute type is loaded and owned all the same.
    EXPECT_EQ(textures.asked, (std::vector<std::string>{"a.png", "b.png", "a.png"}));
    const Material &t = *model->materials.items[2];
    // The shininess texture sets no bit here, although b.png was loaded.
    EXPECT_EQ(t.getMask(), TextureAttribute::Diffuse | TextureAttribute::Specular);
    auto diffuse = t.get<TextureAttribute>(TextureAttribute::Diffuse);
    EXPECT_EQ(diffuse->textureDescription.texture, textures.made[0]);
    EXPECT_EQ(diffuse->offsetU, 0.0f);
    EXPECT_EQ(diffuse->scaleU, 2.0f);
    EXPECT_EQ(diffuse->scaleV, 3.0f);
    // Both uses of a.png share the one texture loaded for this material, while the material
    // "again" loads the file anew.
    EXPECT_EQ(t.get<TextureAttribute>(TextureAttribute::Specular)->textureDescription.texture, textures.made[0]);
    // One entry for each of the three loads. The description has no meshes that could add more.
    EXPECT_EQ(model->getManagedDisposables().size(), 3u);
    // By default case is ignored here; passing false makes it count.
    EXPECT_EQ(model->getMaterial("PAINTED"), model->materials.items[1]);
    EXPECT_EQ(model->getMaterial("PAINTED", false), nullptr);
}

TEST_F(ModelTest, NodesBonesAndAnimationsResolveByIdAndDurationsTakeTheLatestKey) {
    ModelData data;
    data.meshes = {quad("mesh", "part")};
    data.materials = {material("mat")};
    auto skinned = nodePart("part", "mat");
    Matrix4 bind;
    // The build stores the inverse of this matrix, so the translation of 1 is expected as -1
    // below.
    bind.setToTranslation(1, 0, 0);
    skinned->bones.emplace().emplace_back("bone", bind);
    auto boneNode = node("bone");
    boneNode->translation = Vector3(3, 0, 0);
    // "skin" comes before "bone" in the list, so its reference can only be resolved once the later
    // node exists too.
    data.nodes = {node("root", {nodePart("part", "mat")}, {node("skin", {skinned}), boneNode})};

    auto walk = make<ModelAnimation>();
    walk->id = "walk";
    auto track = make<ModelNodeAnimation>();
    track->nodeId = "bone";
    // The keys are deliberately out of order. The duration is the latest time, 2, and not that of
    // the last key, and the keys stay in the order given.
    track->translation.emplace(std::vector{key(0.5f, Vector3(1, 2, 3)), key(2), key(1)});
    auto lost = make<ModelNodeAnimation>();
    lost->nodeId = "nobody";
    lost->translation.emplace(std::vector{key(9)});
    // The track for "nobody" finds no node and is dropped, so its key at 9 doesn't stretch the
    // duration. The animation "empty" has no other track and is left out of the model.
    walk->nodeAnimations = {track, lost};
    auto empty = make<ModelAnimation>();
    empty->id = "empty";
    empty->nodeAnimations = {lost};
    data.animations = {walk, empty};

    auto model = make<Model>(data, textures);
    ASSERT_EQ(model->nodes.size, 1);
    Ref<Node> skin = model->getNode("skin");
    ASSERT_NE(skin, nullptr);
    // The second argument decides whether the search goes below the first level: "skin" is a child
    // of "root", so with false it isn't found. Unlike materials and animations, node ids match by
    // exact case by default.
    EXPECT_EQ(model->getNode("skin", false), nullptr);
    EXPECT_EQ(model->getNode("SKIN"), nullptr);
    const NodePart &part = *skin->parts.items[0];
    ASSERT_TRUE(part.invBoneBindTransforms);
    ASSERT_EQ(part.invBoneBindTransforms->size(), 1u);
    EXPECT_EQ(part.invBoneBindTransforms->at(0).first, model->getNode("bone").get());
    EXPECT_FLOAT_EQ(part.invBoneBindTransforms->at(0).second->val[Matrix4::M03], -1.0f);
    // The build fills in the inverse bind transforms but leaves this array unset.
    EXPECT_EQ(part.bones, nullptr);
    EXPECT_EQ(skin->parts.items[0]->material, model->materials.items[0]);

    ASSERT_EQ(model->animations.size, 1);
    const Animation &animation = *model->getAnimation("WALK");
    EXPECT_EQ(animation.duration, 2.0f);
    ASSERT_EQ(animation.nodeAnimations.size, 1);
    const auto &keys = *animation.nodeAnimations.items[0]->translation;
    ASSERT_EQ(keys.size, 3);
    EXPECT_TRUE(keys.items[0]->value.equals(Vector3(1, 2, 3)));
    // A key without a value takes the node's own translation.
    EXPECT_TRUE(keys.items[1]->value.equals(Vector3(3, 0, 0)));
    EXPECT_EQ(keys.items[2]->keytime, 1.0f);
    // The world transform of the bone includes its translation.
    EXPECT_FLOAT_EQ(model->getNode("bone")->globalTransform.val[Matrix4::M03], 3.0f);
    model->dispose();
}

TEST_F(ModelTest, RepeatedIdsResolveToWhatASearchInListOrderFindsFirst) {
    // Two meshes with a part "p" each, two materials "m", and nodes "b" below the first root and beside it.
    ModelData data;
    data.meshes = {quad("near", "p", 0, 0, 1, 1), quad("far", "p", 5, 5, 7, 7)};
    auto painted = material("m");
    painted->diffuse = Color::RED;
    data.materials = {painted, material("m")};
    auto skinned = nodePart("p", "m");
    skinned->bones.emplace().emplace_back("b", Matrix4());
    // The id "b" appears twice: first as a child of "root", then as a root of its own. The bone
    // and the animation track below both refer to it.
    data.nodes = {node("root", {skinned}, {node("b")}), node("b", {nodePart("p", "m")})};
    auto move = make<ModelAnimation>();
    move->id = "move";
    auto track = make<ModelNodeAnimation>();
    track->nodeId = "b";
    track->translation.emplace(std::vector{key(1)});
    move->nodeAnimations = {track};
    data.animations = {move};
    auto model = make<Model>(data, textures);

    const Node &root = *model->nodes.items[0];
    const Node &besideRoot = *model->nodes.items[1];
    for (const Node *node : {&root, &besideRoot}) {
        EXPECT_EQ(node->parts.items[0]->meshPart, model->meshParts.items[0]);
        EXPECT_EQ(node->parts.items[0]->material, model->materials.items[0]);
    }
    // A node of the list itself comes before one below it.
    EXPECT_EQ(root.parts.items[0]->invBoneBindTransforms->at(0).first, &besideRoot);
    EXPECT_EQ(model->animations.items[0]->nodeAnimations.items[0]->node, &besideRoot);
    // Each mesh's parts have the bounds of their own mesh.
    EXPECT_TRUE(model->meshParts.items[0]->center.equals(Vector3(0.5f, 0.5f, 0)));
    // The far quad runs from 5 to 7, so its centre is 6. The shared name "p" must not give it the
    // bounds of the near one.
    EXPECT_TRUE(model->meshParts.items[1]->center.equals(Vector3(6, 6, 0)));
    model->dispose();
}

TEST_F(ModelTest, AFailedBuildNamesTheCauseAndReleasesWhatItMade) {
    struct Case {
        const char *name;
        // Changes a description that is otherwise valid, so the failure comes from this one
        // change.
        std::function<void(ModelData &)> spoil;
        std::string message;
    };
    // The quad's own part uses 6 indices, so the part added without any would start at offset 6
    // with a count of 0, and the build rejects it.
    const std::vector<Case> cases{
        {"missing material", [](ModelData &d) { d.nodes = {node("n1", {nodePart("part", "nope")})}; },
         "Invalid node: n1"},
        {"missing mesh part", [](ModelData &d) { d.nodes = {node("n2", {nodePart("nope", "mat")})}; },
         "Invalid node: n2"},
        {"bone naming no node",
         [](ModelData &d) {
             auto part = nodePart("part", "mat");
             part->bones.emplace().emplace_back("ghost", Matrix4());
             d.nodes = {node("n3", {part})};
         },
         "Bone node not found: ghost"},
        {"part without indices in an indexed mesh",
         [](ModelData &d) { d.meshes[0]->parts.push_back(meshPart("empty", {})); },
         "Invalid part specified ( offset=6, count=0, max=6 )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModelData data;
        data.meshes = {quad("mesh", "part")};
        auto withTexture = material("mat");
        auto texture = make<ModelTexture>();
        texture->fileName = "t.png";
        texture->usage = ModelTexture::USAGE_DIFFUSE;
        withTexture->textures = {texture};
        data.materials = {withTexture};
        c.spoil(data);
        // A build can fail before a texture is requested. The count taken here tells whether this
        // build made one, so that a texture from an earlier row isn't checked by mistake.
        size_t before = textures.made.size();
        EXPECT_EQ(errorMessageOf([&] { make<Model>(data, textures); }), c.message);
        // The failed constructor hands out no model that could be disposed of, so the build itself
        // has to take back the meshes it made.
        EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 0);
        // The texture the build loaded was released with it.
        if (textures.made.size() > before) {
            // A handle of 0 means that the texture holds no GL object any more.
            EXPECT_EQ(textures.made.back()->getTextureObjectHandle(), 0);
        }
    }
}

TEST_F(ModelTest, DisposingTwiceReleasesOnce) {
    ModelData data;
    data.meshes = {quad("mesh", "part")};
    auto model = make<Model>(data, textures);
    // Recording begins after the build, so the calls seen below come from the disposal alone.
    RecordingGL &gl = context.record();
    model->dispose();
    // Buffers may be deleted one at a time or several at once, so both calls are counted.
    int deleted = gl.count("glDeleteBuffer") + gl.count("glDeleteBuffers");
    EXPECT_GT(deleted, 0);
    // Empties the record, so that the second disposal is measured by itself; it must make no GL
    // call at all.
    gl.clear();
    model->dispose();
    EXPECT_EQ(gl.calls.size(), 0u);
    context.stopRecording();
}

TEST_F(ModelTest, BoundsCoverTheEnabledPartsInModelSpace) {
    ModelData data;
    data.meshes = {quad("mesh", "part", 0, 0, 1, 1)};
    data.materials = {material("mat")};
    auto moved = node("moved", {nodePart("part", "mat")});
    moved->translation = Vector3(10, 0, 0);
    data.nodes = {node("root", {nodePart("part", "mat")}, {moved})};
    auto model = make<Model>(data, textures);
    BoundingBox box;
    model->calculateBoundingBox(box);
    EXPECT_TRUE(box.min.equals(Vector3(0, 0, 0)));
    // The moved quad covers 10 to 11 in x, the root's own 0 to 1, so the box reaches from 0 to 11.
    EXPECT_TRUE(box.max.equals(Vector3(11, 1, 0)));
    Node &root = *model->nodes.items[0];
    root.translation.set(0, 5, 0);
    // Bounds are taken from stored transforms, so the new translation has to be worked into the
    // root and its children first.
    root.calculateTransforms(true);
    // Untransformed own parts, transformed children.
    root.calculateBoundingBox(box, false);
    // The root's own part stays at 0 to 1, while the child is moved by the root's 5 and covers 5
    // to 6 in y.
    EXPECT_TRUE(box.max.equals(Vector3(11, 6, 0)));
    EXPECT_TRUE(box.min.equals(Vector3(0, 0, 0)));
    // With the root's own part off, only the child is left and the minimum becomes (10, 5, 0).
    // That also shows that each call starts the box afresh, since the old minimum was zero.
    root.parts.items[0]->enabled = false;
    root.calculateBoundingBox(box, false);
    EXPECT_TRUE(box.min.equals(Vector3(10, 5, 0)));
    model->dispose();
}

} // namespace
} // namespace vuz
