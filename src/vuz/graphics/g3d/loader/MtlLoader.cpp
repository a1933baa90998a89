/*
 * Turns MTL text into material descriptions: keywords fill one scratch ObjMaterial, and each
 * newmtl, as well as the end of the text, builds a ModelMaterial from it and appends that to
 * materials. ObjLoader calls load for each library it accepts and then getMaterial for each group,
 * so several libraries add up in one list. getMaterial searches the list through an index that it
 * brings up to date itself, so code that appends to the public vector need not tell it.
 */
#include "vuz/graphics/g3d/loader/MtlLoader.h"

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/g3d/loader/ObjTokens.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

void addTexture(ModelMaterial &material, const std::optional<std::string> &fileName, int32_t usage) {
    if (!fileName) return;
    auto texture = make<ModelTexture>();
    texture->fileName = *fileName;
    texture->usage = usage;
    material.textures.push_back(texture);
}

// "wood.001" becomes "wood_001". ObjLoader changes usemtl names in the same way, and the two must
// stay alike for a group to find its material.
std::string materialNameOf(const std::vector<std::string> &tokens) {
    if (tokens.size() < 2) return "default";
    std::string name = tokens[1];
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

} // namespace

Ref<ModelMaterial> MtlLoader::ObjMaterial::build() const {
    auto mat = make<ModelMaterial>();
    mat->id = materialName;
    mat->ambient = ambientColor;
    mat->diffuse = diffuseColor;
    mat->specular = specularColor;
    mat->opacity = opacity;
    mat->shininess = shininess;
    addTexture(*mat, alphaTexFilename, ModelTexture::USAGE_TRANSPARENCY);
    addTexture(*mat, ambientTexFilename, ModelTexture::USAGE_AMBIENT);
    addTexture(*mat, diffuseTexFilename, ModelTexture::USAGE_DIFFUSE);
    addTexture(*mat, specularTexFilename, ModelTexture::USAGE_SPECULAR);
    addTexture(*mat, shininessTexFilename, ModelTexture::USAGE_SHININESS);
    return mat;
}

void MtlLoader::ObjMaterial::reset() {
    // The name is kept aside because assigning a fresh ObjMaterial overwrites it with the rest.
    std::string name = std::move(materialName);
    *this = ObjMaterial();
    materialName = std::move(name);
}

Color MtlLoader::parseColor(const std::vector<std::string> &tokens) {
    float r = parseFloat(obj::token(tokens, 1));
    float g = parseFloat(obj::token(tokens, 2));
    float b = parseFloat(obj::token(tokens, 3));
    float a = tokens.size() > 4 ? parseFloat(tokens[4]) : 1;
    return Color(r, g, b, a);
}

void MtlLoader::load(const Ref<FileHandle> &file) {
    if (!file || !file->exists()) return;
    std::string text;
    try {
        text = file->readString();
    } catch (const Exception &) {
        // An unreadable material file (a device, a pipe, one over the text limits) leaves the materials read so
        // far, and says why.
        if (Vuz::app)
            Vuz::app->error("MtlLoader", "Material library not read: " + file->toString(), std::current_exception());
        return;
    }
    ObjMaterial current;
    for (std::string_view line : obj::lines(text)) {
        std::string trimmed;
        // A line indented with a tab is still read, as its indentation is trimmed here. The line
        // then views trimmed, which therefore has to outlive this block.
        if (!line.empty() && line[0] == '\t') {
            trimmed = obj::trim(line.substr(1));
            line = trimmed;
        }
        std::vector<std::string> tokens = obj::tokens(line);
        // A blank line, a line opened by a space and a comment are all skipped.
        if (tokens.empty() || tokens[0].empty() || tokens[0][0] == '#') continue;
        std::string key = obj::lower(tokens[0]);
        if (key == "newmtl") {
            // The finished material goes out under its old name before the new one is set, and
            // reset comes last because it keeps the name. The first newmtl thus appends what was
            // read ahead of it as "default".
            materials.push_back(current.build());
            current.materialName = materialNameOf(tokens);
            current.reset();
        } else if (key == "ka") {
            current.ambientColor = parseColor(tokens);
        } else if (key == "kd") {
            current.diffuseColor = parseColor(tokens);
        } else if (key == "ks") {
            current.specularColor = parseColor(tokens);
        } else if (key == "tr" || key == "d") {
            current.opacity = parseFloat(obj::token(tokens, 1));
        } else if (key == "ns") {
            current.shininess = parseFloat(obj::token(tokens, 1));
        } else if (key.starts_with("map_")) {
            std::optional<std::string> *target = nullptr;
            if (key == "map_d") target = &current.alphaTexFilename;
            if (key == "map_ka") target = &current.ambientTexFilename;
            if (key == "map_kd") target = &current.diffuseTexFilename;
            if (key == "map_ks") target = &current.specularTexFilename;
            if (key == "map_ns") target = &current.shininessTexFilename;
            if (!target) continue;
            const std::string &name = obj::token(tokens, 1);
            Ref<FileHandle> folder = folderOf(*file);
            // A refused name leaves the target as it was, and reading goes on.
            if (staysInFolder(*folder, name))
                *target = folder->child(name)->path();
            else if (Vuz::app)
                Vuz::app->error("MtlLoader", "Texture outside the material library's folder not used: " + name);
        }
    }
    // No newmtl follows the last material, so it is appended here; a text without any newmtl still
    // adds one "default".
    materials.push_back(current.build());
}

Ref<ModelMaterial> MtlLoader::getMaterial(const std::string &name) {
    // A list shortened or changed in place since is indexed anew.
    auto found = materialAt_.find(name);
    // The lookup stays in range: stored positions are below indexed_, and the first test has
    // already ruled out a list shorter than that.
    if (indexed_ > materials.size() || (found != materialAt_.end() && materials[found->second]->id != name)) {
        materialAt_.clear();
        indexed_ = 0;
    }
    // With 5 materials indexed and 3 appended since, only positions 5 to 7 are visited. When an id
    // repeats, try_emplace keeps its first position.
    for (; indexed_ < materials.size(); indexed_++)
        if (const auto &id = materials[indexed_]->id) materialAt_.try_emplace(*id, indexed_);
    found = materialAt_.find(name);
    if (found != materialAt_.end()) return materials[found->second];
    auto material = make<ModelMaterial>();
    material->id = name;
    material->diffuse = Color::WHITE;
    // It is not entered in the index here; the next call's loop picks it up.
    materials.push_back(material);
    return material;
}

} // namespace vuz
