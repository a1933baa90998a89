/*
 * Reads OBJ text into a ModelData in two passes. ObjRead::read collects positions, normals and
 * texture coordinates into three pools shared by the whole file, while faces become per-group
 * lists of indices into those pools. ObjRead::build then looks the indices up and writes each
 * group out as its own interleaved vertex list, with a mesh, a part and a node. Material libraries
 * are loaded during the first pass but asked for materials only in the second, so a usemtl may
 * come before its mtllib.
 */
#include "vuz/graphics/g3d/loader/ObjLoader.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/g3d/loader/MtlLoader.h"
#include "vuz/graphics/g3d/loader/ObjTokens.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// The state of one read.
struct ObjRead {
    // Flat pools: three floats for a position or a normal, two for a texture coordinate, so size /
    // 3 or size / 2 is the number read so far.
    FloatArray verts{300};
    FloatArray norms{300};
    FloatArray uvs{200};
    std::vector<ObjLoader::Group> groups;
    // Where each name's group sits in groups, so that files with many groups read in linear time.
    std::unordered_map<std::string, size_t> groupAt;
    // An index and not a pointer, since adding a group can move the others in memory.
    size_t active = 0;

    ObjLoader::Group &activeGroup() { return groups[active]; }
    void setActiveGroup(const std::string &name) {
        // The current size is the place a new group is about to take. Returning to a name picks
        // its group up again, so "g a", "g b", "g a" adds two groups, not three.
        auto [at, added] = groupAt.try_emplace(name, groups.size());
        if (added) {
            groups.emplace_back();
            groups.back().name = name;
        }
        active = at->second;
    }

    // One vertex token of a face: its position, normal and texture coordinate indices, in that order.
    void addVertex(const std::string &token, bool first) {
        ObjLoader::Group &group = activeGroup();
        std::vector<std::string> parts = obj::slashParts(token);
        // "5" carries neither, "5/2" a texture coordinate, "5//3" a normal and "5/2/3" both.
        const bool normal = parts.size() > 2;
        const bool uv = parts.size() > 1 && !parts[1].empty();
        // Mixed forms would make the flat index list read shifted.
        if (!group.form)
            group.form = std::pair{normal, uv};
        else if (*group.form != std::pair{normal, uv})
            throw VuzRuntimeException("Faces of group '" + group.name + "' mix index forms");
        group.faces.push_back(ObjLoader::getIndex(parts.empty() ? std::string() : parts[0], verts.size / 3));
        // The normal is stored ahead of the texture coordinate, although the token has them the
        // other way round, because build takes the indices in this order.
        if (normal) {
            if (first) group.hasNorms = true;
            group.faces.push_back(ObjLoader::getIndex(parts[2], norms.size / 3));
        }
        if (uv) {
            if (first) group.hasUVs = true;
            group.faces.push_back(ObjLoader::getIndex(parts[1], uvs.size / 2));
        }
    }

    // Makes a fan around the first vertex: "f 1 2 3 4" gives the triangles 1 2 3 and 1 3 4. With
    // fewer than three vertices the loop does not run and the face adds nothing.
    void addFace(const std::vector<std::string> &tokens) {
        for (size_t i = 2; i + 1 < tokens.size(); i++) {
            addVertex(tokens[1], true);
            addVertex(tokens[i], false);
            addVertex(tokens[i + 1], false);
            activeGroup().numFaces++;
        }
    }

    void read(std::string_view text, const Ref<FileHandle> &file, MtlLoader &mtl, bool flipV) {
        for (std::string_view line : obj::lines(text)) {
            std::vector<std::string> tokens = obj::tokens(line);
            // A blank line, a line opened by whitespace and a comment are all skipped.
            if (tokens.empty() || tokens[0].empty()) continue;
            const std::string &first = tokens[0];
            // The first letter, in either case, picks the branch for vertex, face and group lines;
            // mtllib and usemtl have to match exactly.
            const char firstChar = obj::lower(first.substr(0, 1))[0];
            if (firstChar == '#') continue;
            if (firstChar == 'v') {
                if (first.size() == 1) {
                    for (size_t i = 1; i <= 3; i++)
                        verts.add(parseFloat(obj::token(tokens, i)));
                } else if (first[1] == 'n') {
                    for (size_t i = 1; i <= 3; i++)
                        norms.add(parseFloat(obj::token(tokens, i)));
                } else if (first[1] == 't') {
                    uvs.add(parseFloat(obj::token(tokens, 1)));
                    float v = parseFloat(obj::token(tokens, 2));
                    uvs.add(flipV ? 1 - v : v);
                }
            } else if (firstChar == 'f') {
                addFace(tokens);
            } else if (firstChar == 'o' || firstChar == 'g') {
                setActiveGroup(tokens.size() > 1 ? tokens[1] : "default");
            } else if (first == "mtllib") {
                const std::string &name = obj::token(tokens, 1);
                Ref<FileHandle> folder = folderOf(*file);
                if (staysInFolder(*folder, name))
                    mtl.load(folder->child(name));
                else if (Vuz::app)
                    Vuz::app->error("ObjLoader", "Material library outside the model's folder not read: " + name);
            } else if (first == "usemtl") {
                std::string name = tokens.size() > 1 ? tokens[1] : "default";
                std::replace(name.begin(), name.end(), '.', '_');
                activeGroup().materialName = name;
            }
        }
    }

    void build(ModelData &data, const ObjLoader::Group &group, int32_t k, MtlLoader &mtl) {
        // The attributes must be listed in the order in which the loop below pushes the floats of
        // a vertex.
        std::vector<Ref<VertexAttribute>> attributes{VertexAttribute::Position()};
        if (group.hasNorms) attributes.push_back(VertexAttribute::Normal());
        if (group.hasUVs) attributes.push_back(VertexAttribute::TexCoords(0));
        const int32_t numElements = group.numFaces * 3;
        std::vector<float> vertices;
        vertices.reserve(static_cast<size_t>(numElements) * (3 + (group.hasNorms ? 3 : 0) + (group.hasUVs ? 2 : 0)));
        size_t i = 0;
        // Indices past the elements read raise the arrays' range errors.
        auto next = [&] {
            if (i >= group.faces.size())
                throw IndexException("Index " + toText(static_cast<int32_t>(i)) + " out of bounds for length " +
                                     toText(static_cast<int32_t>(group.faces.size())));
            return group.faces[i++];
        };
        // Each corner of each triangle gets a vertex of its own, so none are shared. The calls to
        // next must follow the order in which addVertex stored the indices. Position index 2 reads
        // floats 6, 7 and 8 of the pool.
        for (int32_t e = 0; e < numElements; e++) {
            int32_t vertIndex = wrapMul(next(), 3);
            vertices.push_back(verts.get(vertIndex));
            vertices.push_back(verts.get(wrapAdd(vertIndex, 1)));
            vertices.push_back(verts.get(wrapAdd(vertIndex, 2)));
            if (group.hasNorms) {
                int32_t normIndex = wrapMul(next(), 3);
                vertices.push_back(norms.get(normIndex));
                vertices.push_back(norms.get(wrapAdd(normIndex, 1)));
                vertices.push_back(norms.get(wrapAdd(normIndex, 2)));
            }
            if (group.hasUVs) {
                int32_t uvIndex = wrapMul(next(), 2);
                vertices.push_back(uvs.get(uvIndex));
                vertices.push_back(uvs.get(wrapAdd(uvIndex, 1)));
            }
        }
        std::vector<int16_t> indices;
        // The vertices already stand in drawing order, so the indices just count up from 0. 10922
        // triangles have 32766 corners and get a list; 10923 have 32769, and the list stays empty.
        if (numElements < 32767) {
            indices.resize(static_cast<size_t>(numElements));
            for (int32_t n = 0; n < numElements; n++)
                indices[n] = static_cast<int16_t>(n);
        }
        // Group names are unique and "default" is created first, so k is 1 when this holds, and
        // the ids come out as node1, mesh1 and part1.
        const bool unnamed = group.name == "default";
        const std::string nodeId = unnamed ? "node" + toText(k) : group.name;
        const std::string meshId = unnamed ? "mesh" + toText(k) : group.name;
        const std::string partId = unnamed ? "part" + toText(k) : group.name;

        auto part = make<ModelMeshPart>();
        part->id = partId;
        part->indices = std::move(indices);
        part->primitiveType = 4;
        auto mesh = make<ModelMesh>();
        mesh->id = meshId;
        mesh->attributes = std::move(attributes);
        mesh->vertices = std::move(vertices);
        mesh->parts = {part};
        auto node = make<ModelNode>();
        node->id = nodeId;
        node->meshId = meshId;
        node->translation = Vector3(0, 0, 0);
        node->rotation = Quaternion();
        node->scale = Vector3(1, 1, 1);
        auto nodePart = make<ModelNodePart>();
        nodePart->meshPartId = partId;
        nodePart->materialId = group.materialName;
        node->parts = {nodePart};
        data.nodes.push_back(node);
        data.meshes.push_back(mesh);
        // When no library defined the material, getMaterial makes a white one under that id, so
        // the node part's materialId has an entry to refer to.
        data.materials.push_back(mtl.getMaterial(group.materialName));
    }
};

} // namespace

ObjLoader::ObjLoader(Ref<FileHandleResolver> resolver) : ModelLoader(std::move(resolver)) {}

Ref<ModelData> ObjLoader::loadModelData(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters) {
    // Null parameters pass and mean no flip. For the rest, this check is what makes the static
    // cast below valid.
    if (parameters && !std::dynamic_pointer_cast<ObjLoaderParameters>(parameters))
        throw CastException(typeNameOf(*parameters) + " cannot be cast to vuz::ObjLoader::ObjLoaderParameters");
    auto own = std::static_pointer_cast<ObjLoaderParameters>(parameters);
    return loadModelData(file, own && own->flipV);
}

Ref<ModelData> ObjLoader::loadModelData(const Ref<FileHandle> &file, bool flipV) {
    if (logWarning && Vuz::app)
        Vuz::app->error("ObjLoader", "OBJ is not fully supported, consult the documentation for more information");
    std::string text;
    try {
        text = file->readString();
    } catch (const Exception &) {
        // A file that cannot be read (missing, a folder, a device, a pipe) holds no model, and the log says why;
        // one refused for its size says so to the caller.
        if (file->exists() && file->length() > FileHandle::textLimits().maxBytes) throw;
        if (Vuz::app) Vuz::app->error("ObjLoader", "Model not read: " + file->toString(), std::current_exception());
        return nullptr;
    }
    // Only an allocation failure is translated here; a bad number or index goes on to the caller
    // as it was thrown.
    try {
        MtlLoader mtl;
        ObjRead read;
        // Makes active valid before the first line is read, for faces that come ahead of any group
        // or object.
        read.setActiveGroup("default");
        read.read(text, file, mtl, flipV);
        // Erasing shifts the groups, so active and groupAt no longer fit them; from here on the
        // groups may only be iterated.
        std::erase_if(read.groups, [](const Group &group) { return group.numFaces < 1; });
        if (read.groups.empty()) return nullptr;
        auto data = make<ModelData>();
        int32_t k = 0;
        for (const auto &group : read.groups)
            read.build(*data, group, ++k, mtl);
        return data;
    } catch (const std::bad_alloc &) {
        throw VuzRuntimeException("Out of memory reading model: " + file->toString());
    }
}

Ref<Model> ObjLoader::loadModel(const Ref<FileHandle> &file, bool flipV) {
    // The flag travels as ObjLoaderParameters, the type that loadModelData insists on.
    return ModelLoader::loadModel(file, make<ObjLoaderParameters>(flipV));
}

// Called while a face line is being read, so a negative index counts back from the elements read
// up to then: with 8 positions, "-1" gives 7 and "-8" gives 0, while "3" gives 2.
int32_t ObjLoader::getIndex(const std::string &index, int32_t count) {
    if (index.empty()) return 0;
    int32_t idx = parseInt(index);
    if (idx < 0) return wrapAdd(count, idx);
    return wrapSub(idx, 1);
}

} // namespace vuz
