/*
 * Turns a G3D document into a ModelData holding meshes, materials, nodes and animations.
 * parseModel calls parseDocument, which gets a tree from arrays_, checks the version and then
 * hands the root to one parser per section, all filling the same ModelData. The large mesh arrays
 * bypass the tree: verticesOf and indicesOf take them out of arrays_ and fall back to the tree
 * when nothing was stored for that node. References between sections, such as a node's mesh part
 * or a bone's node, are kept as string ids and not looked up here. The members arrays_, folder_
 * and tempQ_ change during a read, so reads on one loader must not overlap.
 */
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/BaseJsonReader.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// Children of a node in document order.
template <class Each> void eachChild(const JsonValue &parent, Each &&each) {
    // The callback runs as a function of its own, so a return inside it skips to the next sibling
    // and does not leave the calling parser; only an exception ends the walk early.
    for (Ref<JsonValue> child = parent.child(); child; child = child->next())
        each(*child);
}

// A string that may be absent: a missing child, a JSON null or a container all count as missing.
std::optional<std::string> optionalString(const JsonValue &json, std::string_view name) {
    return json.getString(name, std::nullopt);
}

// Throws instead of supplying a default, so a short array cannot yield made-up numbers: index 2 of
// a two-element array gives "Indexed value not found: 2". Only the upper bound is tested, so the
// index must not be negative.
float floatAt(const JsonValue &array, int32_t index) {
    Ref<JsonValue> element = index < array.size() ? array.get(index) : nullptr;
    if (!element) throw ArgumentException("Indexed value not found: " + toText(index));
    return element->asFloat();
}

// Values past the third are ignored here. Callers that want exactly three check the size first.
Vector3 vector3Of(const JsonValue &array) {
    return {floatAt(array, 0), floatAt(array, 1), floatAt(array, 2)};
}

// Passes the four values on in document order. Each caller checks the size first, so the exception
// in floatAt is only a second barrier.
Quaternion quaternionOf(const JsonValue &array) {
    return {floatAt(array, 0), floatAt(array, 1), floatAt(array, 2), floatAt(array, 3)};
}

} // namespace

// Taking the bulk values moves them out, so call this once per array: a second call would find
// nothing stored and read the empty array that stands in the tree.
std::vector<float> G3dModelLoader::verticesOf(const JsonValue &array) {
    std::optional<G3dArrays::Values> bulk = arrays_.take(array);
    if (!bulk) return array.asFloatArray();
    // The move is needed because the vector is a member of the optional; a plain return would copy
    // every vertex value.
    if (!bulk->integral) return std::move(bulk->floats);
    // A vertex array written with whole numbers only, such as [0, 1, 0], is stored as longs and
    // converted value by value. Floats hold integers exactly up to 16777216; larger ones may be
    // rounded.
    return std::vector<float>(bulk->longs.begin(), bulk->longs.end());
}

// Adds up the attribute sizes in units of four bytes, which is one float. Two attributes of 12
// bytes each make 6 values per vertex, so 24 values are 4 vertices and 25 are refused. The mesh's
// attributes and vertices must both be set before the call.
int64_t G3dModelLoader::checkedVertexCount(const ModelMesh &mesh) {
    int64_t vertexSize = 0;
    for (const Ref<VertexAttribute> &attribute : mesh.attributes)
        vertexSize += attribute->getSizeInBytes() / 4;
    const auto values = static_cast<int64_t>(mesh.vertices.size());
    // A mesh without attributes has a vertex size of 0, which must not reach the remainder or the
    // division. It passes only when it has no values either, and then counts 0 vertices.
    if (vertexSize == 0 ? values != 0 : values % vertexSize != 0)
        throw VuzRuntimeException("Mesh '" + mesh.id.value_or("") + "': vertices hold " + toText(values) +
                                  " values, not a whole number of vertices of " + toText(vertexSize));
    return vertexSize == 0 ? 0 : values / vertexSize;
}

// Accepts indices stored as longs, stored as floats or left in the tree, and puts them all through
// the same check. With a vertex count of 0 the limit is 0, so any index is refused while an empty
// list still passes.
std::vector<int16_t> G3dModelLoader::indicesOf(const JsonValue &array, int64_t vertexCount, const std::string &partId) {
    // Indices are unsigned 16-bit on the GPU; each must name a vertex of the mesh.
    const int64_t limit = std::min<int64_t>(vertexCount, 65536);
    // The test is made on the 64-bit value before narrowing; otherwise 65536 would wrap round to 0
    // and pass as a valid index.
    auto checked = [&](int64_t index) {
        if (index < 0 || index >= limit)
            throw VuzRuntimeException("Mesh part '" + partId + "': indices hold " + toText(index) +
                                      ", outside the mesh's " + toText(vertexCount) + " vertices");
        // Keeps the 16 bits and not the number: index 40000 is stored as -25536. Code that reads
        // the value back as a number must convert it to uint16_t first.
        return static_cast<int16_t>(static_cast<uint16_t>(index));
    };
    std::vector<int16_t> indices;
    if (std::optional<G3dArrays::Values> bulk = arrays_.take(array)) {
        indices.reserve(bulk->integral ? bulk->longs.size() : bulk->floats.size());
        if (bulk->integral)
            for (int64_t index : bulk->longs)
                indices.push_back(checked(index));
        else
            for (float index : bulk->floats)
                indices.push_back(checked(toLong(index)));
        return indices;
    }
    // Reached when the reader built this array in the tree, so the numbers are the node's own
    // children.
    indices.reserve(static_cast<size_t>(array.size()));
    for (Ref<JsonValue> element = array.child(); element; element = element->next())
        indices.push_back(checked(element->asLong()));
    return indices;
}

// The reader must not be null, since parseDocument dereferences it without a test. Inside the
// initializer's parentheses the name means the parameter, which is moved into the member.
G3dModelLoader::G3dModelLoader(std::shared_ptr<BaseJsonReader> reader, Ref<FileHandleResolver> resolver)
    : ModelLoader(std::move(resolver)), reader(std::move(reader)) {}

// The parameters have no effect on the description. The file must not be null.
Ref<ModelData> G3dModelLoader::loadModelData(const Ref<FileHandle> &file, const Ref<ModelParameters> &) {
    return parseModel(*file);
}

// Only running out of memory is translated, so that the message can name the file. Other
// exceptions pass through unchanged, and the half-filled model is never returned.
Ref<ModelData> G3dModelLoader::parseModel(const FileHandle &file) {
    try {
        return parseDocument(file);
    } catch (const std::bad_alloc &) {
        throw VuzRuntimeException("Out of memory reading model: " + file.toString());
    }
}

Ref<ModelData> G3dModelLoader::parseDocument(const FileHandle &file) {
    // Bulk arrays are looked up by the address of their tree node, so this reference has to keep
    // the tree alive until the meshes are parsed.
    Ref<JsonValue> json = arrays_.parse(*reader, file);
    // An empty document has no root, so nothing to hold a version either.
    if (!json) throw ArgumentException("Child not found with name: version");
    auto model = make<ModelData>();
    Ref<JsonValue> version = json->require("version");
    // Both numbers must be present: [0, 1] is accepted, [0] throws for index 1, and [0, 2] reads
    // fine but fails the comparison below. The check comes before any section is parsed, so an
    // unsupported layout is not interpreted at all.
    for (int32_t i = 0; i < 2; i++) {
        Ref<JsonValue> part = i < version->size() ? version->get(i) : nullptr;
        if (!part) throw ArgumentException("Indexed value not found: " + toText(i));
        model->version[i] = part->asShort();
    }
    if (model->version[0] != VERSION_HI || model->version[1] != VERSION_LO)
        throw VuzRuntimeException("Model version not supported");
    model->id = json->getString("id", std::string());
    parseMeshes(*model, *json);
    // The file's own folder bounds its textures (the path alone would lose its kind); held for this read only.
    folder_ = folderOf(file);
    // folder_ must be cleared on failure as well. parseMaterials prefers it to its own materialDir
    // argument, so a leftover folder would bound the textures of a later direct call by the wrong
    // directory.
    try {
        parseMaterials(*model, *json, folder_->path());
    } catch (...) {
        folder_ = nullptr;
        throw;
    }
    folder_ = nullptr;
    // Nodes and animations name no files, so they can be read after the folder is released.
    parseNodes(*model, *json);
    parseAnimations(*model, *json);
    return model;
}

// A document without "meshes" leaves the list empty and is no error. Within a mesh the order is
// fixed: attributes give the vertex size, that and the vertices give the vertex count, and the
// count bounds the indices of every part.
void G3dModelLoader::parseMeshes(ModelData &model, const JsonValue &json) {
    Ref<JsonValue> meshes = json.get("meshes");
    if (!meshes) return;
    model.meshes.reserve(static_cast<size_t>(meshes->size()));
    eachChild(*meshes, [&](const JsonValue &mesh) {
        auto jsonMesh = make<ModelMesh>();
        jsonMesh->id = mesh.getString("id", std::string());
        jsonMesh->attributes = parseAttributes(*mesh.require("attributes"));
        jsonMesh->vertices = verticesOf(*mesh.require("vertices"));
        const int64_t vertexCount = checkedVertexCount(*jsonMesh);
        // Created anew for each mesh, so a part id must be unique within its mesh, but two meshes
        // may use the same one without being refused here.
        std::unordered_set<std::string> partIds;
        eachChild(*mesh.require("parts"), [&](const JsonValue &meshPart) {
            auto jsonPart = make<ModelMeshPart>();
            std::optional<std::string> partId = optionalString(meshPart, "id");
            if (!partId) throw VuzRuntimeException("Not id given for mesh part");
            // insert reports false in its second member when the id was already in the set.
            if (!partIds.insert(*partId).second)
                throw VuzRuntimeException("Mesh part with id '" + *partId + "' already in defined");
            jsonPart->id = partId;
            std::optional<std::string> type = optionalString(meshPart, "type");
            if (!type) throw VuzRuntimeException("No primitive type given for mesh part '" + *partId + "'");
            jsonPart->primitiveType = parseType(type);
            jsonPart->indices = indicesOf(*meshPart.require("indices"), vertexCount, *partId);
            jsonMesh->parts.push_back(jsonPart);
        });
        model.meshes.push_back(jsonMesh);
    });
}

// Maps the name to the OpenGL value of the primitive. The comparison respects case, unlike the one
// in parseTextureUsage: "LINES" gives 1 and "lines" throws.
int32_t G3dModelLoader::parseType(const std::optional<std::string> &type) {
    static const std::pair<const char *, int32_t> types[] = {
        {"TRIANGLES", 4}, {"LINES", 1}, {"POINTS", 0}, {"TRIANGLE_STRIP", 5}, {"LINE_STRIP", 3}};
    // An empty optional equals no name, so a missing type runs through the table and ends in the
    // exception as "null".
    for (const auto &[name, value] : types)
        if (type == name) return value;
    throw VuzRuntimeException("Unknown primitive type '" + type.value_or("null") +
                              "', should be one of triangle, trianglestrip, line, linestrip, lineloop or point");
}

// The order of the result is the order in the document and must be kept, because it describes how
// the values of one vertex are laid out.
std::vector<Ref<VertexAttribute>> G3dModelLoader::parseAttributes(const JsonValue &attributes) {
    std::vector<Ref<VertexAttribute>> vertexAttributes;
    // Texture units and bone weights are numbered by position, and the digits in the name are not
    // read: "TEXCOORD1" followed by "TEXCOORD0" gives units 0 and 1 in that order.
    int32_t unit = 0;
    int32_t blendWeightCount = 0;
    eachChild(attributes, [&](const JsonValue &value) {
        // A null entry becomes the text "null", which matches no branch and is reported as an
        // unknown attribute.
        const std::string attr = value.asString().value_or("null");
        if (attr == "POSITION")
            vertexAttributes.push_back(VertexAttribute::Position());
        else if (attr == "NORMAL")
            vertexAttributes.push_back(VertexAttribute::Normal());
        else if (attr == "COLOR")
            vertexAttributes.push_back(VertexAttribute::ColorUnpacked());
        else if (attr == "COLORPACKED")
            vertexAttributes.push_back(VertexAttribute::ColorPacked());
        else if (attr == "TANGENT")
            vertexAttributes.push_back(VertexAttribute::Tangent());
        else if (attr == "BINORMAL")
            vertexAttributes.push_back(VertexAttribute::Binormal());
        else if (attr.starts_with("TEXCOORD"))
            vertexAttributes.push_back(VertexAttribute::TexCoords(unit++));
        else if (attr.starts_with("BLENDWEIGHT"))
            vertexAttributes.push_back(VertexAttribute::BoneWeight(blendWeightCount++));
        else
            throw VuzRuntimeException("Unknown vertex attribute '" + attr +
                                      "', should be one of position, normal, uv, tangent or binormal");
    });
    return vertexAttributes;
}

// Each material needs an id, and each texture an id, a file name and a type; everything else has a
// default or stays unset.
void G3dModelLoader::parseMaterials(ModelData &model, const JsonValue &json, const std::string &materialDir) {
    Ref<JsonValue> materials = json.get("materials");
    if (!materials) return;
    model.materials.reserve(static_cast<size_t>(materials->size()));
    // Called by itself, the folder named by materialDir bounds the textures.
    const Ref<FileHandle> folder = folder_ ? folder_ : make<FileHandle>(materialDir);
    eachChild(*materials, [&](const JsonValue &material) {
        auto jsonMaterial = make<ModelMaterial>();
        jsonMaterial->id = optionalString(material, "id");
        if (!jsonMaterial->id) throw VuzRuntimeException("Material needs an id.");
        // Pairs each key with a pointer to the field it fills, so one loop serves all five
        // colours. An absent key leaves its optional field untouched, which keeps "not given"
        // distinct from black.
        const std::pair<const char *, std::optional<Color> ModelMaterial::*> colors[] = {
            {"diffuse", &ModelMaterial::diffuse},
            {"ambient", &ModelMaterial::ambient},
            {"emissive", &ModelMaterial::emissive},
            {"specular", &ModelMaterial::specular},
            {"reflection", &ModelMaterial::reflection}};
        for (const auto &[key, field] : colors)
            if (Ref<JsonValue> color = material.get(key)) (*jsonMaterial).*field = parseColor(*color);
        jsonMaterial->shininess = material.getFloat("shininess", 0.0f);
        jsonMaterial->opacity = material.getFloat("opacity", 1.0f);
        if (Ref<JsonValue> textures = material.get("textures")) {
            eachChild(*textures, [&](const JsonValue &texture) {
                auto jsonTexture = make<ModelTexture>();
                jsonTexture->id = optionalString(texture, "id");
                if (!jsonTexture->id) throw VuzRuntimeException("Texture has no id.");
                std::optional<std::string> fileName = optionalString(texture, "filename");
                if (!fileName) throw VuzRuntimeException("Texture needs filename.");
                // The name is checked as written in the document, before it is joined to the
                // directory, so a name that leaves the folder never gets into the model.
                if (!staysInFolder(*folder, *fileName))
                    throw VuzRuntimeException("Texture outside the model's folder: " + *fileName);
                // Adds a slash only where one is needed: "models" and "a.png" give "models/a.png",
                // "models/" gets no second slash, and an empty directory leaves "a.png" as it is.
                const bool separate = !materialDir.empty() && !materialDir.ends_with("/");
                jsonTexture->fileName = materialDir + (separate ? "/" : "") + *fileName;
                // An absent key passes a null pointer to readVector2, which then returns the
                // defaults: an offset of 0, 0 here and a scale of 1, 1 below, neither of which
                // changes the coordinates.
                Ref<JsonValue> translation = texture.get("uvTranslation");
                jsonTexture->uvTranslation = readVector2(translation.get(), 0, 0);
                Ref<JsonValue> scaling = texture.get("uvScaling");
                jsonTexture->uvScaling = readVector2(scaling.get(), 1, 1);
                std::optional<std::string> type = optionalString(texture, "type");
                if (!type) throw VuzRuntimeException("Texture needs type.");
                jsonTexture->usage = parseTextureUsage(*type);
                jsonMaterial->textures.push_back(jsonTexture);
            });
        }
        model.materials.push_back(jsonMaterial);
    });
}

// An unlisted name is not an error: it yields USAGE_UNKNOWN and the texture is kept. Only a
// missing type is refused, by the caller.
int32_t G3dModelLoader::parseTextureUsage(const std::string &value) {
    static const std::pair<const char *, int32_t> usages[] = {{"AMBIENT", ModelTexture::USAGE_AMBIENT},
                                                              {"BUMP", ModelTexture::USAGE_BUMP},
                                                              {"DIFFUSE", ModelTexture::USAGE_DIFFUSE},
                                                              {"EMISSIVE", ModelTexture::USAGE_EMISSIVE},
                                                              {"NONE", ModelTexture::USAGE_NONE},
                                                              {"NORMAL", ModelTexture::USAGE_NORMAL},
                                                              {"REFLECTION", ModelTexture::USAGE_REFLECTION},
                                                              {"SHININESS", ModelTexture::USAGE_SHININESS},
                                                              {"SPECULAR", ModelTexture::USAGE_SPECULAR},
                                                              {"TRANSPARENCY", ModelTexture::USAGE_TRANSPARENCY}};
    for (const auto &[name, usage] : usages)
        if (equalsIgnoreCase(value, name)) return usage;
    return ModelTexture::USAGE_UNKNOWN;
}

// Needs at least three values and ignores the rest; alpha is fixed at 1, so [1, 0.5, 0, 0.2] still
// gives an opaque colour. Opacity is read separately, from the material's own key.
Color G3dModelLoader::parseColor(const JsonValue &colorArray) {
    if (colorArray.size() < 3) throw VuzRuntimeException("Expected Color values <> than three.");
    return Color(floatAt(colorArray, 0), floatAt(colorArray, 1), floatAt(colorArray, 2), 1);
}

// Null means the key was absent and selects x, y. An array that is present must have exactly two
// values; it is never filled up from the defaults.
Vector2 G3dModelLoader::readVector2(const JsonValue *vectorArray, float x, float y) {
    if (!vectorArray) return {x, y};
    if (vectorArray->size() != 2) throw VuzRuntimeException("Expected Vector2 values <> than two.");
    return {floatAt(*vectorArray, 0), floatAt(*vectorArray, 1)};
}

// Appends to the model's list and returns a reference to it, which is valid only as long as the
// model. Top-level nodes start at the default depth of 0.
std::vector<Ref<ModelNode>> &G3dModelLoader::parseNodes(ModelData &model, const JsonValue &json) {
    if (Ref<JsonValue> nodes = json.get("nodes")) {
        model.nodes.reserve(static_cast<size_t>(nodes->size()));
        eachChild(*nodes, [&](const JsonValue &node) { model.nodes.push_back(parseNodesRecursively(node)); });
    }
    return model.nodes;
}

Ref<ModelNode> G3dModelLoader::parseNodesRecursively(const JsonValue &json, int32_t depth) {
    // Refused before the stack runs out on a hostile file.
    if (depth >= MAX_NODE_DEPTH) throw VuzRuntimeException("Node tree deeper than " + toText(MAX_NODE_DEPTH));
    auto jsonNode = make<ModelNode>();
    jsonNode->id = optionalString(json, "id");
    if (!jsonNode->id) throw VuzRuntimeException("Node id missing.");
    // Refers to the string inside jsonNode and serves the error message below, so the node's id
    // must not be reassigned while parts are read.
    const std::string &id = *jsonNode->id;
    // Each of the three transforms may be left out, but one that is present with the wrong number
    // of values fails the whole read.
    if (Ref<JsonValue> translation = json.get("translation")) {
        if (translation->size() != 3) throw VuzRuntimeException("Node translation incomplete");
        jsonNode->translation = vector3Of(*translation);
    }
    if (Ref<JsonValue> rotation = json.get("rotation")) {
        if (rotation->size() != 4) throw VuzRuntimeException("Node rotation incomplete");
        jsonNode->rotation = quaternionOf(*rotation);
    }
    if (Ref<JsonValue> scale = json.get("scale")) {
        if (scale->size() != 3) throw VuzRuntimeException("Node scale incomplete");
        jsonNode->scale = vector3Of(*scale);
    }
    jsonNode->meshId = optionalString(json, "mesh");
    if (Ref<JsonValue> parts = json.get("parts")) {
        jsonNode->parts.reserve(static_cast<size_t>(parts->size()));
        eachChild(*parts, [&](const JsonValue &material) {
            auto nodePart = make<ModelNodePart>();
            // The lower-case keys also find "meshPartId" and "materialId", because lookup ignores
            // case.
            nodePart->meshPartId = optionalString(material, "meshpartid");
            nodePart->materialId = optionalString(material, "materialid");
            if (!nodePart->meshPartId || !nodePart->materialId)
                throw VuzRuntimeException("Node " + id + " part is missing meshPartId or materialId");
            if (Ref<JsonValue> bones = material.get("bones")) {
                // The list is created even when "bones" is empty, so a part with an empty bone
                // list stays distinct from a part without one.
                auto &map = nodePart->bones.emplace();
                map.reserve(static_cast<size_t>(bones->size()));
                eachChild(*bones, [&](const JsonValue &bone) {
                    std::optional<std::string> nodeId = optionalString(bone, "node");
                    if (!nodeId) throw VuzRuntimeException("Bone node ID missing");
                    // Translation, rotation and scale are applied in this order, which matters
                    // because matrix products do not commute. Here an array that is too short is
                    // skipped and extra values are ignored, whereas the node's own transforms
                    // demand the exact size.
                    Matrix4 transform;
                    Ref<JsonValue> val = bone.get("translation");
                    if (val && val->size() >= 3)
                        transform.translate(floatAt(*val, 0), floatAt(*val, 1), floatAt(*val, 2));
                    val = bone.get("rotation");
                    // tempQ_ is scratch space, overwritten for each bone that has a rotation.
                    if (val && val->size() >= 4) transform.rotate(tempQ_.set(quaternionOf(*val)));
                    val = bone.get("scale");
                    if (val && val->size() >= 3) transform.scale(floatAt(*val, 0), floatAt(*val, 1), floatAt(*val, 2));
                    map.emplace_back(*nodeId, transform);
                });
            }
            jsonNode->parts.push_back(nodePart);
        });
    }
    if (Ref<JsonValue> children = json.get("children")) {
        jsonNode->children.reserve(static_cast<size_t>(children->size()));
        eachChild(*children, [&](const JsonValue &child) {
            jsonNode->children.push_back(parseNodesRecursively(child, depth + 1));
        });
    }
    return jsonNode;
}

namespace {

// One property track of a node animation, read from "translation", "rotation" or "scaling".
template <class T, class Make>
std::optional<std::vector<ModelNodeKeyframe<T>>> propertyTrack(const JsonValue &node, const char *key,
                                                               int32_t minValues, Make &&makeValue) {
    // An absent key or a value that is not an array gives no track at all; an empty array gives a
    // track with no keyframes.
    Ref<JsonValue> keys = node.get(key);
    if (!keys || !keys->isArray()) return std::nullopt;
    std::vector<ModelNodeKeyframe<T>> track;
    track.reserve(static_cast<size_t>(keys->size()));
    eachChild(*keys, [&](const JsonValue &keyframe) {
        ModelNodeKeyframe<T> kf;
        // Divides the document's time by 1000, so a keytime of 1500 becomes 1.5. A missing keytime
        // counts as 0.
        kf.keytime = keyframe.getFloat("keytime", 0.0f) / 1000.0f;
        Ref<JsonValue> value = keyframe.get("value");
        // When the value is missing or too short, the keyframe is still added, with its time and
        // the value it was constructed with, so the track has as many entries as the array.
        if (value && value->size() >= minValues) kf.value = makeValue(*value);
        track.push_back(kf);
    });
    return track;
}

} // namespace

// Reads two layouts for each bone: a combined "keyframes" array whose entries may hold several
// properties, or a separate track for each property. Both fill the same three optional tracks of
// the node animation.
void G3dModelLoader::parseAnimations(ModelData &model, const JsonValue &json) {
    Ref<JsonValue> animations = json.get("animations");
    if (!animations) return;
    model.animations.reserve(static_cast<size_t>(animations->size()));
    eachChild(*animations, [&](const JsonValue &anim) {
        Ref<JsonValue> nodes = anim.get("bones");
        // Skips just this animation. The test comes before the object is made, so an animation
        // without "bones" leaves no entry in the model.
        if (!nodes) return;
        auto animation = make<ModelAnimation>();
        // Added before it is filled; the list and the local reference share one object, so later
        // changes show in the model.
        model.animations.push_back(animation);
        animation->nodeAnimations.reserve(static_cast<size_t>(nodes->size()));
        animation->id = anim.getString("id");
        eachChild(*nodes, [&](const JsonValue &node) {
            auto nodeAnim = make<ModelNodeAnimation>();
            animation->nodeAnimations.push_back(nodeAnim);
            nodeAnim->nodeId = node.getString("boneId");
            Ref<JsonValue> keyframes = node.get("keyframes");
            // When this array exists it decides the layout, and separate tracks beside it are not
            // looked at.
            if (keyframes && keyframes->isArray()) {
                eachChild(*keyframes, [&](const JsonValue &keyframe) {
                    const float keytime = keyframe.getFloat("keytime", 0.0f) / 1000.0f;
                    Ref<JsonValue> translation = keyframe.get("translation");
                    // A property that is absent or has the wrong size is left out of this keyframe
                    // without an error, so the three tracks can differ in length. With keyframes
                    // at 0 and 500 and a rotation only in the second, the rotation track has one
                    // entry, at 0.5.
                    if (translation && translation->size() == 3) {
                        // The track is created at its first usable value, so a property that never
                        // occurs stays unset and does not become an empty track.
                        if (!nodeAnim->translation) nodeAnim->translation.emplace();
                        nodeAnim->translation->push_back({keytime, vector3Of(*translation)});
                    }
                    Ref<JsonValue> rotation = keyframe.get("rotation");
                    if (rotation && rotation->size() == 4) {
                        if (!nodeAnim->rotation) nodeAnim->rotation.emplace();
                        nodeAnim->rotation->push_back({keytime, quaternionOf(*rotation)});
                    }
                    Ref<JsonValue> scale = keyframe.get("scale");
                    if (scale && scale->size() == 3) {
                        if (!nodeAnim->scaling) nodeAnim->scaling.emplace();
                        nodeAnim->scaling->push_back({keytime, vector3Of(*scale)});
                    }
                });
            } else {
                // This layout uses the key "scaling" where the combined one uses "scale", and it
                // accepts arrays longer than needed.
                nodeAnim->translation = propertyTrack<Vector3>(node, "translation", 3, vector3Of);
                nodeAnim->rotation = propertyTrack<Quaternion>(node, "rotation", 4, quaternionOf);
                nodeAnim->scaling = propertyTrack<Vector3>(node, "scaling", 3, vector3Of);
            }
        });
    });
}

} // namespace vuz
