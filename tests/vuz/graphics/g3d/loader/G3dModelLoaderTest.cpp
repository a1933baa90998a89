/*
 * Runs G3dModelLoader over small models written to temporary files and compares the result as
 * text, or the error by its message. The fixture holds two loaders that differ in their reader,
 * one for JSON and one for the binary form, so a model in both encodings can be held against
 * itself. Broken documents come from the with... helpers, which wrap one section in a valid shell,
 * and from binaryModel(), which writes the bytes by hand. The last tests cover the vertex and
 * index checks in both forms and the size limit on text models.
 */
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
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

    // The default path lies in a folder on purpose: texture names are resolved against the model's
    // folder, so the descriptions show "models/" before them.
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
    // Comparing with a literal as well catches a mistake that both readers share. The 32 floats
    // are 4 vertices of 3 position, 3 normal and 2 texture values. A "-" marks a value that is
    // absent, as the bone's rotation, while the root's 0.0 0.0 0.0 translation is present.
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

// The with... helpers add a supported version to one section, so the version check passes and the
// error comes from the section under test.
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
// A fragment for the inside of a mesh object: it has no braces and ends in a comma, so a caller
// must go on with "parts". Its three floats make one vertex, so 0 is the sole valid index.
const std::string attributes = R"("attributes": ["POSITION"], "vertices": [0, 0, 0], )";

TEST_F(G3dModelLoaderTest, EachBrokenDocumentGivesItsOwnError) {
    // Built from the inside out: the leaf is wrapped 300 times, giving a chain of 301 nodes
    // against the limit of 256.
    const std::string deep = [] {
        std::string nodes = R"({"id": "leaf"})";
        for (int i = 0; i < 300; i++)
            nodes = R"({"id": "n", "children": [)" + nodes + "]}";
        return withNode(nodes);
    }();
    // The whole message is compared, so the order of the loader's checks matters: the lower-case
    // primitive also lacks indices, yet its type is reported first. An empty file fails like a
    // document without a version. The bad texture paths use the type "x", which is accepted,
    // leaving the path as the one thing to refuse. In the backslash case the raw string holds a
    // JSON escape of two characters that the reader turns into one backslash, which is also what
    // the ordinary literal in the message spells.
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
        {"texture above the model's folder",
         withMaterial(R"({"id": "m", "textures": [{"id": "t", "filename": "../../../../etc/passwd", "type": "x"}]})"),
         "Texture outside the model's folder: ../../../../etc/passwd"},
        {"texture at an absolute path",
         withMaterial(R"({"id": "m", "textures": [{"id": "t", "filename": "/etc/passwd", "type": "x"}]})"),
         "Texture outside the model's folder: /etc/passwd"},
        {"texture above the folder written with backslashes",
         withMaterial(R"({"id": "m", "textures": [{"id": "t", "filename": "..\\a.png", "type": "x"}]})"),
         "Texture outside the model's folder: ..\\a.png"},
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
    // The parser adds its own details after this prefix, so rfind at position 0 is used as a
    // starts-with test.
    EXPECT_EQ(errorMessageOf([&] { read("{ nope"); }).rfind("Error parsing file: ", 0), 0u);
}

TEST_F(G3dModelLoaderTest, KeysNamesAndNumbersAreReadAsTheFormatSays) {
    // Mixes the odd but accepted inputs: keys in other cases, a part id used again in a second
    // mesh, a texture type in lower case and one that is unknown, an animation without bones, a
    // bone rotation of three numbers, and a track with both "keyframes" and a "translation" list.
    Ref<ModelData> data = read(R"({
        "Version": [0, 1], "ID": "ship",
        "Meshes": [{"attributes": ["POSITION", "TEXCOORD0", "TEXCOORD3", "BLENDWEIGHT0"], "vertices": [],
                    "parts": [{"id": "p", "type": "LINE_STRIP", "indices": []}]},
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
    // Texture coordinates are numbered by appearance, so TEXCOORD3 becomes a_texCoord1. The
    // diffuse [2, 0.5, -1, 0.3] becomes ff7f00ff: channels are clamped, 0.5 x 255 is cut to 127,
    // and the fourth number gives way to full alpha. The type "glow" falls back to usage 0. The
    // animation without bones is dropped. Key times go from milliseconds to seconds, 500 to 0.5,
    // and "keyframes" wins over the "translation" list beside it. A key without a value prints
    // "-", and an empty scaling list prints nothing, unlike a missing one.
    EXPECT_EQ(describe(*data), "model ship v0.1\n"
                               "mesh : a_position a_texCoord0 a_texCoord1 a_boneWeight0 | 0 floats:\n"
                               " part p type 3:\n"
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
    // A missing model id reads as empty text and not as absent, hence the two spaces.
    EXPECT_EQ(describe(*empty), "model  v0.1\n");
}

// A binary document with one mesh of POSITION vertices whose vertex values are bytes and whose indices are
// ints, both typed and counted arrays as a converter writes them.
std::string binaryModel(const std::vector<uint8_t> &vertices, const std::vector<int32_t> &indices) {
    std::string out;
    // Object keys carry no 'S' marker, just 'i' and a length byte. That length is a signed byte in
    // the format, so names must stay below 128 characters; the same holds for text().
    auto key = [&](const std::string &name) {
        out += 'i';
        out += static_cast<char>(name.size());
        out += name;
    };
    auto text = [&](const std::string &value) {
        out += "Si";
        out += static_cast<char>(value.size());
        out += value;
    };
    // Opens a typed, counted array: "$" and the element type, then "#l" and a 32-bit count with
    // the high byte first. The count 40001 is written as 00 00 9C 41. Such an array has no closing
    // bracket, so callers must not add one.
    auto count = [&](char type, size_t size) {
        out += "[$";
        out += type;
        out += "#l";
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(size >> shift);
    };
    out += '{';
    key("version");
    // The length 6 is needed because the literal holds a zero byte, at which a plain C string
    // would end.
    out += std::string("[U\0U\1]", 6);
    key("meshes");
    out += "[{";
    key("id");
    text("m");
    key("attributes");
    out += '[';
    text("POSITION");
    out += ']';
    key("vertices");
    count('U', vertices.size());
    out.append(vertices.begin(), vertices.end());
    key("parts");
    out += "[{";
    key("id");
    text("p");
    key("type");
    text("TRIANGLES");
    key("indices");
    count('l', indices.size());
    // The unsigned cast makes the shifts plain bit moves for negative values too, so -1 goes out
    // as FF FF FF FF.
    for (int32_t index : indices)
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(static_cast<uint32_t>(index) >> shift);
    out += "}]}]}";
    return out;
}

TEST_F(G3dModelLoaderTest, VerticesAndIndicesAreReadWholeAndChecked) {
    // 40001 vertices of three byte values, and 96 indices, the last past the signed 16-bit range.
    std::vector<uint8_t> vertices(3 * 40001);
    // The pattern repeats every 251 values, a prime, so a block lost or read twice at a
    // power-of-two size would shift it and show in the comparison.
    for (size_t i = 0; i < vertices.size(); i++)
        vertices[i] = static_cast<uint8_t>(i % 251);
    std::vector<int32_t> indices(96);
    for (size_t i = 0; i < indices.size(); i++)
        indices[i] = static_cast<int32_t>(i * 7 % 40001);
    indices.back() = 40000;
    TempFiles::put(files.internalRoot() / "models/big.g3db", binaryModel(vertices, indices));
    Ref<ModelData> data = binary.loadModelData(files.internal("models/big.g3db"));
    ASSERT_EQ(data->meshes.size(), 1u);
    // The bytes are unsigned, so 250 has to arrive as 250.0 and not as -6.
    EXPECT_EQ(data->meshes[0]->vertices, std::vector<float>(vertices.begin(), vertices.end()));
    std::vector<int16_t> stored;
    // Indices above 32767 wrap into the signed type and keep their 16 bits: 40000 - 65536 =
    // -25536.
    for (int32_t index : indices)
        stored.push_back(static_cast<int16_t>(index));
    EXPECT_EQ(data->meshes[0]->parts[0]->indices, stored);
    EXPECT_EQ(stored.back(), -25536) << "stored as the unsigned 16-bit index it is";

    // The name is more than a label: a case whose name starts with "binary" is written as .g3db
    // and read by the binary loader, the others go through the text loader.
    struct Case {
        const char *name;
        std::string file;
        std::string message;
    };
    std::vector<int32_t> past = indices;
    // Cut to 16 bits this value would be 65535, or -1 when signed, so the message can name
    // 2147483647 only if the range is checked before the index is narrowed.
    past[5] = 2147483647;
    std::vector<int32_t> negative = indices;
    negative[9] = -1;
    // One byte short: 120002 = 3 x 40000 + 2, so the last vertex lacks a value.
    std::vector<uint8_t> ragged(vertices.begin(), vertices.end() - 1);
    // A position with texture coordinates takes 5 floats, so 10 values make 2 vertices and index 2
    // is the first one outside. COLORPACKED counts as a single float, which makes 4 per vertex,
    // and 7 isn't a multiple of that. Without attributes the vertex size is 0, and a lone value
    // must still end in this error.
    const Case cases[] = {
        {"binary index past the vertices", binaryModel(vertices, past),
         "Mesh part 'p': indices hold 2147483647, outside the mesh's 40001 vertices"},
        {"binary negative index", binaryModel(vertices, negative),
         "Mesh part 'p': indices hold -1, outside the mesh's 40001 vertices"},
        {"binary vertices not whole", binaryModel(ragged, {0}),
         "Mesh 'm': vertices hold 120002 values, not a whole number of vertices of 3"},
        {"text index past the vertices",
         withMesh(R"({"id": "m", "attributes": ["POSITION", "TEXCOORD0"], "vertices": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                      "parts": [{"id": "q", "type": "LINES", "indices": [0, 1, 2]}]})"),
         "Mesh part 'q': indices hold 2, outside the mesh's 2 vertices"},
        {"text vertices not whole",
         withMesh(R"({"id": "m", "attributes": ["POSITION", "COLORPACKED"], "vertices": [1, 2, 3, 4, 5, 6, 7],
                      "parts": []})"),
         "Mesh 'm': vertices hold 7 values, not a whole number of vertices of 4"},
        {"text vertices without attributes", withMesh(R"({"attributes": [], "vertices": [1], "parts": []})"),
         "Mesh '': vertices hold 1 values, not a whole number of vertices of 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool isBinary = std::string(c.name).starts_with("binary");
        const std::string path = isBinary ? "models/bad.g3db" : "models/bad.g3dj";
        TempFiles::put(files.internalRoot() / path, c.file);
        EXPECT_EQ(errorMessageOf([&] { (isBinary ? binary : text).loadModelData(files.internal(path)); }), c.message);
    }
}

TEST_F(G3dModelLoaderTest, AnOversizedTextModelIsRefusedBeforeItIsRead) {
    G3dModelLoader loader(std::make_shared<JsonReader>());
    expectOversizedTextRefused(files.absoluteRoot(), "big.g3dj", TextReading::WHOLE,
                               [&](const Ref<FileHandle> &file) { loader.loadModelData(file, nullptr); });
}

} // namespace
} // namespace vuz
