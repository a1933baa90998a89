/*
 * Turns a ModelData into lines of text by walking its meshes, materials, nodes and animations in
 * that order, with nodes descending into their children. Small overloads of describe() print the
 * parts, and optional values go through a template that prints "-" for an absent one, which keeps
 * absent apart from zero or empty. Tests compare the text literally, so a changed space or field
 * order here changes what they must expect.
 */
#pragma once
// A model description as text, for comparing what two readers (or two encodings) made of one model, and the
// model files the 3D tests share.

#include <fstream>
#include <sstream>
#include <string>

#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/utils/Text.h"

namespace vuz::test {

// The content of a file of the tests' data folder.
inline std::string fixture(const std::string &name) {
    // Binary mode keeps line ends and other bytes as they are, which the .g3db and .png files
    // need. A file that can't be opened gives an empty string and no error.
    std::ifstream in(std::string(VUZ_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string describe(const Vector3 &v) {
    return toText(v.x) + " " + toText(v.y) + " " + toText(v.z);
}

inline std::string describe(const Quaternion &q) {
    return toText(q.x) + " " + toText(q.y) + " " + toText(q.z) + " " + toText(q.w);
}

// The overloads for Vector3 and Quaternion must stay above this template: they live in another
// namespace than their argument types, so the call inside finds just what is declared before it.
template <class T> std::string describe(const std::optional<T> &value) {
    return value ? describe(*value) : "-";
}

// Preferred over the template for optional strings. A plain std::string converts to this parameter
// too, and an empty one prints as nothing, not as "-".
inline std::string describe(const std::optional<std::string> &text) {
    return text.value_or("-");
}

// Tells three states apart: no list prints "-", an empty list prints nothing, and a key without a
// value prints as in "(0.25: -)".
template <class T> std::string describeKeys(const std::optional<std::vector<ModelNodeKeyframe<T>>> &keys) {
    if (!keys) return "-";
    std::string out;
    for (const auto &key : *keys)
        out += "(" + toText(key.keytime) + ": " + describe(key.value) + ")";
    return out;
}

inline std::string describe(const ModelNode &node, const std::string &indent = "") {
    std::string out = indent + "node " + describe(node.id) + " t " + describe(node.translation) + " r " +
                      describe(node.rotation) + " s " + describe(node.scale) + " mesh " + describe(node.meshId) + "\n";
    for (const auto &part : node.parts) {
        out += indent + " part " + describe(part->meshPartId) + " / " + describe(part->materialId);
        // Elements 12 and 13 are the x and y of the translation in a column-major matrix, so [1,
        // 2, 3] prints as "1.0,2.0"; z and the rotation are left out of the comparison.
        if (part->bones)
            for (const auto &[bone, matrix] : *part->bones)
                out += " bone " + bone + " at " + toText(matrix.val[12]) + "," + toText(matrix.val[13]);
        out += "\n";
    }
    for (const auto &child : node.children)
        out += describe(*child, indent + "  ");
    return out;
}

inline std::string describe(const ModelData &data) {
    std::string out = "model " + describe(data.id) + " v" + toText(int32_t(data.version[0])) + "." +
                      toText(int32_t(data.version[1])) + "\n";
    for (const auto &mesh : data.meshes) {
        out += "mesh " + describe(mesh->id) + ":";
        for (const auto &attribute : mesh->attributes)
            out += " " + attribute->alias;
        out += " | " + toText(int32_t(mesh->vertices.size())) + " floats:";
        for (float v : mesh->vertices)
            out += " " + toText(v);
        out += "\n";
        for (const auto &part : mesh->parts) {
            out += " part " + describe(part->id) + " type " + toText(part->primitiveType) + ":";
            // Indices print as the signed 16-bit values they are stored as, so 40000 would read
            // -25536.
            for (int16_t index : part->indices)
                out += " " + toText(int32_t(index));
            out += "\n";
        }
    }
    for (const auto &material : data.materials) {
        out += "material " + describe(material->id) + " opacity " + toText(material->opacity) + " shininess " +
               toText(material->shininess);
        // The order is fixed, so a place in the line names the colour: "- ffffffff - - -" means
        // that just the diffuse colour is set.
        for (const auto &color :
             {material->ambient, material->diffuse, material->specular, material->emissive, material->reflection})
            out += color ? " " + color->toString() : " -";
        out += "\n";
        for (const auto &texture : material->textures)
            out += " texture " + describe(texture->id) + " " + texture->fileName + " usage " + toText(texture->usage) +
                   " uv " +
                   (texture->uvTranslation ? toText(texture->uvTranslation->x) + "," + toText(texture->uvTranslation->y)
                                           : "-") +
                   " " +
                   (texture->uvScaling ? toText(texture->uvScaling->x) + "," + toText(texture->uvScaling->y) : "-") +
                   "\n";
    }
    for (const auto &node : data.nodes)
        out += describe(*node);
    for (const auto &animation : data.animations) {
        out += "animation " + describe(animation->id) + "\n";
        for (const auto &track : animation->nodeAnimations)
            out += " track " + describe(track->nodeId) + " t " + describeKeys(track->translation) + " r " +
                   describeKeys(track->rotation) + " s " + describeKeys(track->scaling) + "\n";
    }
    return out;
}

} // namespace vuz::test
