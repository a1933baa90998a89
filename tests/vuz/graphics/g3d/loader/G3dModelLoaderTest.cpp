#include "vuz/graphics/g3d/loader/G3dModelLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/graphics/g3d/loader/ModelDescription.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/UBJsonReader.h"

namespace vuz {
namespace {

using namespace test;

class G3dModelLoaderTest : public ::testing::Test {
protected:
    TempFiles files;
    G3dModelLoader text{make<JsonReader>()};
    G3dModelLoader binary{make<UBJsonReader>()};

    Ref<ModelData> read(const std::string &json, const std::string &path = "models/test.g3dj") {
        TempFiles::put(files.internalRoot() / path, json);
        return text.loadModelData(files.internal(path));
    }
};

TEST_F(G3dModelLoaderTest, TheTextAndTheBinaryFormOfOneModelGiveTheSameDescription) {
    TempFiles::put(files.internalRoot() / "models/quad.g3dj", fixture("quad.g3dj"));
    TempFiles::put(files.internalRoot() / "models/quad.g3db", fixture("quad.g3db"));
    Ref<ModelData> fromText = text.loadModelData(files.internal("models/quad.g3dj"));
    Ref<ModelData> fromBinary = binary.loadModelData(files.internal("models/quad.g3db"));
    EXPECT_EQ(describe(*fromText), describe(*fromBinary));
    EXPECT_EQ(describe(*fromText),
              "model quad v0.1\n"
              "mesh : a_position a_normal a_texCoord0 | 32 floats: -1.0 -1.0 0.0 0.0 0.0 1.0 0.0 1.0 1.0 -1.0 0.0 0.0 "
              "0.0 1.0 1.0 1.0 1.0 1.0 0.0 0.0 0.0 1.0 1.0 0.0 -1.0 1.0 0.0 0.0 0.0 1.0 0.0 0.0\n"
              " part quadPart type 4: 0 1 2 2 3 0\n"
              "material skin opacity 1.0 shininess 0.0 - ffffffff - - -\n"
              " texture tex models/checker.png usage 2 uv 0.0,0.0 1.0,1.0\n"
              "node root t 0.0 0.0 0.0 r 0.0 0.0 0.0 1.0 s 1.0 1.0 1.0 mesh -\n"
              " part quadPart / skin\n"
              "  node bone t 0.0 1.0 0.0 r - s - mesh -\n"
              "animation wave\n"
              " track bone t (0.0: 0.0 1.0 0.0)(0.5: 0.0 2.0 0.0) r (0.0: 0.0 0.0 0.0 1.0) s (0.5: 2.0 2.0 2.0)\n");
}

struct ErrorCase {
    const char *name;
    std::string json;
    std::string message;
};

std::string withMesh(const std::string &mesh) {
    return R"({"version": [0, 1], "meshes": [)" + mesh + "]}";
}
std::string withMaterial(const std::string &material) {
    return R"({"version": [0, 1], "materials": [)" + material + "]}";
}
std::string withNode(const std::string &node) {
    return R"({"version": [0, 1], "nodes": [)" + node + "]}";
}
std::string withAnimation(const std::string &animation) {
    return R"({"version": [0, 1], "animations": [)" + animation + "]}";
}
const std::string attributes = R"("attributes": ["POSITION"], "vertices": [0, 0, 0], )";

TEST_F(G3dModelLoaderTest, EachBrokenDocumentGivesItsOwnError) {
    const std::string deep = [] {
        std::string nodes = R"({"id": "leaf"})";
        for (int i = 0; i < 300; i++)
            nodes = R"({"id": "n", "children": [)" + nodes + "]}";
        return withNode(nodes);
    }();
    const std::vector<ErrorCase> cases{
        {"newer minor version", R"({"version": [0, 2]})", "Model version not supported"},
        {"newer major version", R"({"version": [1, 0]})", "Model version not supported"},
        {"no version", R"({"id": "x"})", "Child not found with name: version"},
        {"empty file", "", "Child not found with name: version"},
        {"short version", R"({"version": [0]})", "Indexed value not found: 1"},
        {"no attributes", withMesh(R"({"vertices": [], "parts": []})"), "Child not found with name: attributes"},
        {"vertices not an array", withMesh(R"({"attributes": [], "vertices": "x", "parts": []})"),
         "Value is not an array: stringValue"},
        {"no parts", withMesh(R"({"attributes": [], "vertices": []})"), "Child not found with name: parts"},
        {"part without id", withMesh("{" + attributes + R"("parts": [{"type": "TRIANGLES", "indices": []}]})"),
         "Not id given for mesh part"},
        {"part id twice",
         withMesh(
             "{" + attributes +
             R"("parts": [{"id": "p", "type": "LINES", "indices": []}, {"id": "p", "type": "LINES", "indices": []}]})"),
         "Mesh part with id 'p' already in defined"},
        {"part without type", withMesh("{" + attributes + R"("parts": [{"id": "p", "indices": []}]})"),
         "No primitive type given for mesh part 'p'"},
        {"primitive in lower case", withMesh("{" + attributes + R"("parts": [{"id": "p", "type": "triangles"}]})"),
         "Unknown primitive type 'triangles', should be one of triangle, trianglestrip, line, linestrip, lineloop or "
         "point"},
        {"part without indices", withMesh("{" + attributes + R"("parts": [{"id": "p", "type": "POINTS"}]})"),
         "Child not found with name: indices"},
        {"unknown attribute", withMesh(R"({"attributes": ["UV"], "vertices": [], "parts": []})"),
         "Unknown vertex attribute 'UV', should be one of position, normal, uv, tangent or binormal"},
        {"material without id", withMaterial(R"({"diffuse": [1, 1, 1]})"), "Material needs an id."},
        {"short colour", withMaterial(R"({"id": "m", "diffuse": [1, 1]})"), "Expected Color values <> than three."},
        {"texture without id", withMaterial(R"({"id": "m", "textures": [{"filename": "a.png", "type": "DIFFUSE"}]})"),
         "Texture has no id."},
        {"texture without file", withMaterial(R"({"id": "m", "textures": [{"id": "t", "type": "DIFFUSE"}]})"),
         "Texture needs filename."},
        {"texture without type", withMaterial(R"({"id": "m", "textures": [{"id": "t", "filename": "a.png"}]})"),
         "Texture needs type."},
        {"texture with a null type",
         withMaterial(R"({"id": "m", "textures": [{"id": "t", "filename": "a.png", "type": null}]})"),
         "Texture needs type."},
        {"three numbers of uv scaling",
         withMaterial(
             R"({"id": "m", "textures": [{"id": "t", "filename": "a", "type": "x", "uvScaling": [1, 2, 3]}]})"),
         "Expected Vector2 values <> than two."},
        {"node without id", withNode(R"({"mesh": "x"})"), "Node id missing."},
        {"short translation", withNode(R"({"id": "n", "translation": [1, 2]})"), "Node translation incomplete"},
        {"short rotation", withNode(R"({"id": "n", "rotation": [0, 0, 1]})"), "Node rotation incomplete"},
        {"long scale", withNode(R"({"id": "n", "scale": [1, 1, 1, 1]})"), "Node scale incomplete"},
        {"part without material", withNode(R"({"id": "n", "parts": [{"meshpartid": "p"}]})"),
         "Node n part is missing meshPartId or materialId"},
        {"bone without node",
         withNode(
             R"({"id": "n", "parts": [{"meshpartid": "p", "materialid": "m", "bones": [{"translation": [1, 2, 3]}]}]})"),
         "Bone node ID missing"},
        {"node tree too deep", deep, "Node tree deeper than 256"},
        {"animation without id", withAnimation(R"({"bones": []})"), "Named value not found: id"},
        {"track without bone", withAnimation(R"({"id": "a", "bones": [{"keyframes": []}]})"),
         "Named value not found: boneId"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf([&] { read(c.json); }), c.message);
    }
    EXPECT_EQ(errorMessageOf([&] { read("{ nope"); }).rfind("Error parsing file: ", 0), 0u);
}

TEST_F(G3dModelLoaderTest, KeysNamesAndNumbersAreReadAsTheFormatSays) {
    Ref<ModelData> data = read(R"({
        "Version": [0, 1], "ID": "ship",
        "Meshes": [{"attributes": ["POSITION", "TEXCOORD0", "TEXCOORD3", "BLENDWEIGHT0"], "vertices": [],
                    "parts": [{"id": "p", "type": "LINE_STRIP", "indices": [40000, 1]}]},
                   {"attributes": ["POSITION"], "vertices": [], "parts": [{"id": "p", "type": "TRIANGLE_STRIP", "indices": []}]}],
        "materials": [{"id": "m", "diffuse": [2, 0.5, -1, 0.3], "shininess": 8, "opacity": 0.5,
                       "textures": [{"id": "a", "filename": "hull.png", "type": "diffuse"},
                                    {"id": "b", "filename": "x.png", "type": "glow", "uvTranslation": [0.5, 0.25]}]}],
        "nodes": [{"id": "n", "parts": [{"meshPartId": "p", "materialId": "m",
                   "bones": [{"node": "b", "rotation": [0, 0, 1], "translation": [1, 2, 3]}]}]}],
        "animations": [{"id": "skipped"},
                       {"id": "a", "bones": [
                         {"boneId": "n", "keyframes": [{"keytime": 500, "translation": [1, 1, 1]}],
                          "translation": [{"keytime": 9, "value": [5, 5, 5]}]},
                         {"boneId": "n", "rotation": [{"keytime": 250}], "scaling": []}]}]
    })");
    EXPECT_EQ(describe(*data), "model ship v0.1\n"
                               "mesh : a_position a_texCoord0 a_texCoord1 a_boneWeight0 | 0 floats:\n"
                               " part p type 3: -25536 1\n"
                               "mesh : a_position | 0 floats:\n"
                               " part p type 5:\n"
                               "material m opacity 0.5 shininess 8.0 - ff7f00ff - - -\n"
                               " texture a models/hull.png usage 2 uv 0.0,0.0 1.0,1.0\n"
                               " texture b models/x.png usage 0 uv 0.5,0.25 1.0,1.0\n"
                               "node n t - r - s - mesh -\n"
                               " part p / m bone b at 1.0,2.0\n"
                               "animation a\n"
                               " track n t (0.5: 1.0 1.0 1.0) r - s -\n"
                               " track n t - r (0.25: -) s \n");
    // A model file in the root folder names its textures without a folder.
    Ref<ModelData> root = read(R"({"version": [0, 1], "materials": [{"id": "m",
        "textures": [{"id": "t", "filename": "hull.png", "type": "DIFFUSE"}]}]})",
                               "ship.g3dj");
    EXPECT_EQ(root->materials[0]->textures[0]->fileName, "hull.png");
    Ref<ModelData> empty = read(R"({"version": [0, 1]})");
    EXPECT_EQ(describe(*empty), "model  v0.1\n");
}

} // namespace
} // namespace vuz
