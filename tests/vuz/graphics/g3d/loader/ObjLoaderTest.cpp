/*
 * Checks that OBJ text and its material libraries turn into the expected model description, and
 * that refused or broken input leaves a known result. The tests write small files into a temporary
 * folder, load them through one fixture-owned loader and compare either a one-line text form of
 * the result or single fields. Because that loader is reused within a test, a later read also
 * shows whether an earlier one left state behind. Log lines are caught by a recording application,
 * which has to exist before the load whose messages are checked.
 */
#include "vuz/graphics/g3d/loader/ObjLoader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
#include "vuz/graphics/g3d/loader/ModelDescription.h"
#include "vuz/graphics/g3d/loader/MtlLoader.h"

namespace vuz {
namespace {

using namespace test;

class ObjLoaderTest : public ::testing::Test {
protected:
    // Files written here last for the whole test, so a model put down by one read can be loaded
    // again later by its path.
    TempFiles files;
    ObjLoader loader;

    // Writes the texts under "models" and loads the model from there, so libraries and textures
    // are looked up in that folder. An empty library text writes nothing, and a test.mtl from an
    // earlier call in the same test then stays in place.
    Ref<ModelData> read(const std::string &obj, const std::string &mtl = "", bool flipV = false) {
        TempFiles::put(files.internalRoot() / "models/test.obj", obj);
        if (!mtl.empty()) TempFiles::put(files.internalRoot() / "models/test.mtl", mtl);
        return loader.loadModelData(files.internal("models/test.obj"), flipV);
    }
};

// The nodes, meshes (layout, vertex floats, index count) and material names of a description.
std::string summary(const ModelData &data) {
    std::string out;
    // Nodes and meshes are paired by position, and just the first part of each is printed, so this
    // fits descriptions with one mesh and one part per node. A list of meshes shorter than the
    // nodes would be read past its end.
    for (size_t i = 0; i < data.nodes.size(); i++) {
        const ModelMesh &mesh = *data.meshes[i];
        out += describe(data.nodes[i]->id) + "/" + describe(mesh.id) + "/" + describe(mesh.parts[0]->id) + " [";
        // The third character of the alias stands for the attribute, so a layout of position,
        // normal and texture coordinate prints as [pnt]. The order inside the brackets is the
        // order of the floats of each vertex.
        for (const auto &attribute : mesh.attributes)
            out += attribute->alias.substr(2, 1);
        out += "]";
        for (float v : mesh.vertices)
            out += " " + toText(v);
        out += " #" + toText(int32_t(mesh.parts[0]->indices.size())) + " " +
               describe(data.nodes[i]->parts[0]->materialId) + ";";
    }
    return out;
}

// Four corners and no face, so each test adds the faces it needs. Face indices count from 1: index
// 3 is the corner (1, 1, 0).
const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// The flag comes last with a default, so rows that don't flip v can leave it out.
struct ObjCase {
    const char *name;
    std::string obj;
    std::string expected;
    bool flipV = false;
};

TEST_F(ObjLoaderTest, ATableOfSmallFiles) {
    // Vertices are written out once per face corner and not shared. The quad 1 2 3 4 becomes the
    // triangles 1 2 3 and 1 3 4, hence 6 indices. With three vertices, -3 names the first one. A
    // flipped v of 0.75 becomes 1 - 0.75 = 0.25. The indented faces name vertex 9 of 4, so parsing
    // them would not give the expected single triangle, while the capital F is still taken as a
    // face.
    const std::vector<ObjCase> cases{
        {"a quad is a fan of two triangles", square + "f 1 2 3 4\n",
         "node1/mesh1/part1 [p] 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 0.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 0.0 #6 default;"},
        {"negative indices count back", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n",
         "node1/mesh1/part1 [p] 0.0 0.0 0.0 1.0 0.0 0.0 0.0 1.0 0.0 #3 default;"},
        {"position, texture coordinate and normal", "v 0 0 0\nvt 0.25 0.75\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n",
         "node1/mesh1/part1 [pnt] 0.0 0.0 0.0 0.0 0.0 1.0 0.25 0.75 0.0 0.0 0.0 0.0 0.0 1.0 0.25 0.75 0.0 0.0 0.0 "
         "0.0 0.0 1.0 0.25 0.75 #3 default;"},
        {"position and normal", "v 0 0 0\nvn 0 0 1\nf 1//1 1//1 1//1\n",
         "node1/mesh1/part1 [pn] 0.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0 1.0 #3 "
         "default;"},
        {"position and texture coordinate, flipped v", "v 0 0 0\nvt 0.25 0.75\nf 1/1 1/1 1/1\n",
         "node1/mesh1/part1 [pt] 0.0 0.0 0.0 0.25 0.25 0.0 0.0 0.0 0.25 0.25 0.0 0.0 0.0 0.25 0.25 #3 default;", true},
        {"groups name their node, mesh and part; sections of one name make one node",
         square + "g left\nf 1 2 3\no right\nf 1 3 4\ng left\nf 2 3 4\n",
         "left/left/left [p] 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 0.0 #6 default;"
         "right/right/right [p] 0.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 0.0 #3 default;"},
        {"an unnamed group after an empty named one is numbered by its place", square + "g empty\ng\nf 1 2 3\n",
         "node1/mesh1/part1 [p] 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 #3 default;"},
        {"comments, indented and blank lines are skipped, even lines of blanks",
         "# square\n" + square + "   \n  f 9 9 9\n\n\tf 9 9 9\nF 1 2 3\n",
         "node1/mesh1/part1 [p] 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 #3 default;"},
        {"material use with dots", square + "usemtl wood.dark\nf 1 2 3\n",
         "node1/mesh1/part1 [p] 0.0 0.0 0.0 1.0 0.0 0.0 1.0 1.0 0.0 #3 wood_dark;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ModelData> data = read(c.obj, "", c.flipV);
        // Stops the test on a null result, since the next line dereferences it.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(summary(*data), c.expected);
    }
    // Vertices without a single face give no description at all, not an empty one.
    EXPECT_EQ(read(square), nullptr);
}

TEST_F(ObjLoaderTest, LargeGroupsGoWithoutIndices) {
    // 10000 triangles need 30000 indices and get them. 11000 would need 33000, and the part then
    // has an empty index list while the vertices are still complete.
    for (const auto &[triangles, indices] : {std::pair{10000, 30000}, std::pair{11000, 0}}) {
        std::string obj = "v 0 0 0\n";
        for (int i = 0; i < triangles; i++)
            obj += "f 1 1 1\n";
        Ref<ModelData> data = read(obj);
        const auto &part = *data->meshes[0]->parts[0];
        ASSERT_EQ(part.indices.size(), static_cast<size_t>(indices));
        // back() on an empty list is undefined, so the last index is looked at only where there
        // are some. It is 30000 - 1 = 29999 although each corner names the same vertex, because
        // corners are not merged.
        if (indices > 0) {
            EXPECT_EQ(part.indices.back(), 29999);
        }
        // Each triangle adds 3 corners of 3 floats, so 9 floats, with or without indices.
        EXPECT_EQ(data->meshes[0]->vertices.size(), static_cast<size_t>(triangles * 9));
    }
}

TEST_F(ObjLoaderTest, BrokenFilesFailTheReadAndLeaveNothingBehind) {
    // "v 0 0" splits into three words, so asking for the word at index 3 fails. In the third row
    // one vertex fills 3 floats, and face index 2 starts at float (2 - 1) * 3 = 3, which is
    // already the size.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"v 0 0\nf 1 1 1\n", "Index 3 out of bounds for length 3"},
        {"v 0 0 x\n", "(any)"},
        {"v 0 0 0\nf 1 2 3\n", "index can't be >= size: 3 >= 3"},
        {"v 0 0 0\nvt 0 0\nf 1 1/1 1\n", "Faces of group 'default' mix index forms"},
        {"mtllib\n", "Index 1 out of bounds for length 1"},
    };
    for (const auto &[obj, message] : cases) {
        SCOPED_TRACE(obj);
        std::string error = errorMessageOf([&] { read(obj); });
        // For the number that can't be parsed the wording is left open, and the row only demands
        // that something was raised.
        if (message == "(any)")
            EXPECT_NE(error, "(nothing raised)");
        else
            EXPECT_EQ(error, message);
    }
    // The next read starts from nothing.
    EXPECT_EQ(summary(*read("v 5 5 5\nf 1 1 1\n")),
              "node1/mesh1/part1 [p] 5.0 5.0 5.0 5.0 5.0 5.0 5.0 5.0 5.0 #3 default;");
    // A missing file is reported by a null result and not by an exception, unlike the malformed
    // texts above.
    EXPECT_EQ(loader.loadModelData(files.internal("models/none.obj")), nullptr);
}

TEST_F(ObjLoaderTest, MaterialsComeFromTheLibraryBesideTheFile) {
    // The library mixes two kinds of indentation on purpose: the line that starts with a tab
    // counts, the one that starts with spaces is skipped. So Tr sets the opacity to 0.3, while the
    // second Kd does not turn the diffuse colour black.
    Ref<ModelData> data = read(square + "mtllib test.mtl\nusemtl wood.dark\nf 1 2 3\ng other\nusemtl stone\nf 1 3 4\n",
                               "newmtl wood.dark\nKa 1 1 1 0.5\nKd 2 0.5 0.5\n\tTr 0.3\nNs 12\n  Kd 0 0 0\n"
                               "map_Kd wood.png\nmap_d alpha.png\n");
    ASSERT_EQ(data->materials.size(), 2u);
    const ModelMaterial &wood = *data->materials[0];
    // The dot becomes an underscore both where the library defines the name and where the model
    // uses it, so the two still match.
    EXPECT_EQ(wood.id, "wood_dark");
    EXPECT_EQ(*wood.ambient, Color(1, 1, 1, 0.5f));
    // The red value 2 is clamped to 1, and the alpha that Kd leaves out becomes 1. Ka above gives
    // a fourth number, which is kept as alpha 0.5.
    EXPECT_EQ(*wood.diffuse, Color(1, 0.5f, 0.5f, 1));
    // The library has no Ks line, yet a material read from it carries a white specular colour. The
    // material made up for an unknown name, checked below, has none.
    EXPECT_EQ(*wood.specular, Color::WHITE);
    EXPECT_FLOAT_EQ(wood.opacity, 0.3f);
    EXPECT_EQ(wood.shininess, 12.0f);
    ASSERT_EQ(wood.textures.size(), 2u);
    // The alpha map comes first although the library lists it second, so the order of the textures
    // does not follow the lines of the file. The names get the library's folder in front.
    EXPECT_EQ(wood.textures[0]->fileName, "models/alpha.png");
    EXPECT_EQ(wood.textures[0]->usage, ModelTexture::USAGE_TRANSPARENCY);
    EXPECT_EQ(wood.textures[1]->fileName, "models/wood.png");
    EXPECT_EQ(wood.textures[1]->usage, ModelTexture::USAGE_DIFFUSE);
    // A name no library has gets a new white material.
    const ModelMaterial &stone = *data->materials[1];
    EXPECT_EQ(stone.id, "stone");
    EXPECT_EQ(*stone.diffuse, Color::WHITE);
    EXPECT_FALSE(stone.specular.has_value());
}

TEST_F(ObjLoaderTest, AMaterialLibraryStartsWithDefault) {
    MtlLoader mtl;
    // "d 0.5" falls between the two newmtl lines and so belongs to "a" alone. The last newmtl has
    // no name and opens a material called "default" again.
    TempFiles::put(files.internalRoot() / "m.mtl", "newmtl a\nd 0.5\n   \nnewmtl\n");
    mtl.load(files.internal("m.mtl"));
    // A library that doesn't exist adds nothing and raises nothing, so the count below stays at
    // three.
    mtl.load(files.internal("missing.mtl"));
    ASSERT_EQ(mtl.materials.size(), 3u);
    EXPECT_EQ(*mtl.materials[0]->id, "default");
    EXPECT_EQ(mtl.materials[0]->opacity, 1.0f);
    EXPECT_EQ(*mtl.materials[1]->id, "a");
    EXPECT_EQ(mtl.materials[1]->opacity, 0.5f);
    EXPECT_EQ(*mtl.materials[2]->id, "default");
    EXPECT_TRUE(mtl.materials[2]->textures.empty());
    // Positive indices become zero-based without a look at the size: 3 gives 2. Negative ones
    // count back from it: 5 - 1 = 4. An empty text gives 0.
    EXPECT_EQ(ObjLoader::getIndex("", 5), 0);
    EXPECT_EQ(ObjLoader::getIndex("3", 5), 2);
    EXPECT_EQ(ObjLoader::getIndex("-1", 5), 4);
}

TEST_F(ObjLoaderTest, WarningsAndForeignParametersOfTheAssetEntry) {
    RecordingApplication app;
    // The flag is static and outlives this test. Left on, it would add a warning to loads in later
    // tests, some of which count the log lines exactly.
    ObjLoader::logWarning = true;
    read(square + "f 1 2 3\n");
    ObjLoader::logWarning = false;
    ASSERT_FALSE(app.lines().empty());
    EXPECT_EQ(app.lines().back().tag, "ObjLoader");
    EXPECT_EQ(app.lines().back().message, "OBJ is not fully supported, consult the documentation for more information");
    // Parameters of the base type raise an error instead of being read as the loader's own type.
    // The model file is the one written by the read above.
    EXPECT_NE(errorMessageOf([&] {
                  loader.loadModelData(files.internal("models/test.obj"), make<ModelLoader::ModelParameters>());
              }),
              "(nothing raised)");
    auto flip = make<ObjLoader::ObjLoaderParameters>(true);
    EXPECT_NE(loader.loadModelData(files.internal("models/test.obj"), flip), nullptr);
}

TEST_F(ObjLoaderTest, AnOversizedModelIsRefusedBeforeItIsRead) {
    // The result of the load is dropped, since the check is about the refusal and not about a
    // description.
    expectOversizedTextRefused(files.absoluteRoot(), "big.obj", TextReading::WHOLE,
                               [&](const Ref<FileHandle> &file) { loader.loadModelData(file, false); });
}

TEST_F(ObjLoaderTest, AMaterialLibraryOutsideTheFolderOrUnreadableIsSkippedWithALogLine) {
    // Each library would paint "x" black if it were read.
    const std::filesystem::path root = files.absoluteRoot();
    const std::string black = "newmtl x\nKd 0 0 0\n";
    TempFiles::put(root / "outside.mtl", black);
    TempFiles::put(root / "models/inside.mtl", black);
    // The link's own name lies inside the folder and only its target lies outside, so comparing
    // names alone would let it through.
    std::filesystem::create_symlink(root / "outside.mtl", root / "models/link.mtl");
    // A "\\" is a plain character of a name here: a link named so leads out as any link does.
    std::filesystem::create_symlink(root / "outside.mtl", root / "models/a\\b.mtl");
    // 3 << 30 is 3221225472, more than a 32-bit int holds, so the value is widened before the
    // shift.
    putSparse(root / "models/big.mtl", int64_t(3) << 30);
    // The pipe's ends are held open, so that reading it would fail the test rather than wait for a writer.
    ASSERT_EQ(::mkfifo((root / "models/pipe.mtl").c_str(), 0600), 0);
    // On Linux, opening a pipe for both reading and writing returns at once, because the one
    // descriptor serves as both ends.
    int ends = ::open((root / "models/pipe.mtl").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    // The tag tells which step refused. Names that lead out of the folder are stopped by ObjLoader
    // and logged as written; a pipe or an oversized file inside the folder gets as far as
    // MtlLoader, which logs the full path. The name with a zero byte needs its length of 12 (10
    // characters, the zero and "x"), as it would otherwise end at "inside.mtl" and name a real
    // library.
    const struct {
        std::string library;
        std::string tag;
        std::string message;
    } cases[] = {
        {"../outside.mtl", "ObjLoader", "Material library outside the model's folder not read: ../outside.mtl"},
        {(root / "outside.mtl").string(), "ObjLoader",
         "Material library outside the model's folder not read: " + (root / "outside.mtl").string()},
        {"/etc/passwd", "ObjLoader", "Material library outside the model's folder not read: /etc/passwd"},
        {"link.mtl", "ObjLoader", "Material library outside the model's folder not read: link.mtl"},
        {"a\\b.mtl", "ObjLoader", "Material library outside the model's folder not read: a\\b.mtl"},
        {std::string("inside.mtl\0x", 12), "ObjLoader",
         "Material library outside the model's folder not read: " + std::string("inside.mtl\0x", 12)},
        {"sub/../../outside.mtl", "ObjLoader",
         "Material library outside the model's folder not read: sub/../../outside.mtl"},
        {"pipe.mtl", "MtlLoader", "Material library not read: " + (root / "models/pipe.mtl").string()},
        {"big.mtl", "MtlLoader", "Material library not read: " + (root / "models/big.mtl").string()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library);
        // A new recorder per row keeps the count of lines below to this one load.
        RecordingApplication app;
        TempFiles::put(root / "models/m.obj", square + "mtllib " + c.library + "\nusemtl x\nf 1 2 3\n");
        auto file = make<CountingFile>(root / "models/m.obj");
        Ref<ModelData> data = loader.loadModelData(file, false);
        ASSERT_NE(data, nullptr);
        // White is what a material name gets when no library defines it, so black here would mean
        // the library had been read.
        EXPECT_EQ(*data->materials[0]->diffuse, Color::WHITE);
        // Nothing but the model itself was read.
        EXPECT_EQ(file->count(), static_cast<int64_t>(std::filesystem::file_size(root / "models/m.obj")));
        ASSERT_EQ(app.lines().size(), 1u);
        EXPECT_EQ(app.lines()[0].tag, c.tag);
        EXPECT_EQ(app.lines()[0].message, c.message);
    }
    // A library inside the folder is read.
    TempFiles::put(root / "models/m.obj", square + "mtllib ./inside.mtl\nusemtl x\nf 1 2 3\n");
    // The same text as in the refused libraries does paint the material black here, which shows
    // that the white results above come from the refusal.
    EXPECT_EQ(*loader.loadModelData(make<FileHandle>((root / "models/m.obj").string()), false)->materials[0]->diffuse,
              Color(0, 0, 0, 1));
    ::close(ends);
}

// A model named by its file name alone lies in the current folder, and so do its libraries: its handle's
// parent is the root of the file system, where a library written as a path from the root would be found.
TEST_F(ObjLoaderTest, AModelNamedWithoutAFolderReadsItsLibrariesFromTheCurrentFolder) {
    const std::filesystem::path root = files.absoluteRoot();
    TempFiles::put(root / "outside.mtl", "newmtl x\nKd 0 0 0\n");
    TempFiles::put(root / "models/inside.mtl", "newmtl x\nKd 0 0 1\n");
    // The current folder belongs to the whole process, so it has to be put back even when an
    // ASSERT leaves the test early; the destructor does that. The old path is stored by the member
    // initializer, which runs before the constructor's body changes the folder.
    struct InFolder {
        const std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::filesystem::path &folder) { std::filesystem::current_path(folder); }
        ~InFolder() { std::filesystem::current_path(before); }
    } inModels(root / "models");
    // Drops the leading slash: "/tmp/t/outside.mtl" would become "tmp/t/outside.mtl", which exists
    // seen from the root but not seen from the models folder.
    const std::string fromRoot = (root / "outside.mtl").relative_path().string();
    // Blue shows that the library beside the model was read, white that the path counted from the
    // root was not found.
    for (const auto &[library, diffuse] :
         {std::pair{std::string("inside.mtl"), Color(0, 0, 1, 1)}, std::pair{fromRoot, Color::WHITE}}) {
        SCOPED_TRACE(library);
        RecordingApplication app;
        TempFiles::put(root / "models/m.obj", square + "mtllib " + library + "\nusemtl x\nf 1 2 3\n");
        Ref<ModelData> data = loader.loadModelData(make<FileHandle>(std::string("m.obj")), false);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(*data->materials[0]->diffuse, diffuse);
        // A library that is merely missing is passed over in silence, whereas one that leads out
        // of the folder is logged.
        EXPECT_EQ(app.lines().size(), 0u);
    }
}

TEST_F(ObjLoaderTest, TexturesOutsideTheLibrarysFolderAreSkippedWithALogLine) {
    const std::filesystem::path root = files.internalRoot();
    TempFiles::put(root / "outside.png", "x");
    TempFiles::put(root / "models/inside.png", "x");
    std::filesystem::create_symlink(root / "outside.png", root / "models/link.png");
    RecordingApplication app;
    // Four of the five maps lead out of the folder or are treated so: by climbing, by an absolute
    // path, through a link and with a backslash. The fifth is an ordinary file beside the library.
    Ref<ModelData> data = read(square + "mtllib test.mtl\nusemtl x\nf 1 2 3\n",
                               "newmtl x\nmap_Kd ../../../../../../../etc/passwd\nmap_Ks /etc/passwd\n"
                               "map_Ka link.png\nmap_Ns ..\\outside.png\nmap_d inside.png\n");
    ASSERT_NE(data, nullptr);
    // Only the texture in the folder is named, so only it is ever loaded for the model.
    ASSERT_EQ(data->materials[0]->textures.size(), 1u);
    EXPECT_EQ(data->materials[0]->textures[0]->fileName, "models/inside.png");
    // Asking for the dependencies reads the model and its library a second time, so the skipped
    // textures are logged again.
    auto dependencies = loader.getDependencies("models/test.obj", files.internal("models/test.obj"), nullptr);
    ASSERT_TRUE(dependencies.has_value());
    ASSERT_EQ(dependencies->size(), 1u);
    EXPECT_EQ((*dependencies)[0]->fileName, "models/inside.png");
    std::vector<std::string> messages;
    // Lines with other tags are left out, so the comparison covers the library's messages alone.
    for (const auto &line : app.lines())
        if (line.tag == "MtlLoader") messages.push_back(line.message);
    const std::string skipped = "Texture outside the material library's folder not used: ";
    const std::vector<std::string> once{skipped + "../../../../../../../etc/passwd", skipped + "/etc/passwd",
                                        skipped + "link.png", skipped + "..\\outside.png"};
    // One pass for the read and one for the dependencies, each giving the four messages in the
    // order of the library's lines.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(messages, twice);
}

TEST_F(ObjLoaderTest, AModelThatCannotBeReadGivesNoneAndALogLineSayingWhy) {
    const std::filesystem::path root = files.absoluteRoot();
    std::filesystem::create_directories(root / "folder.obj");
    // The pipe's ends are held open, so that reading it would fail the test rather than wait for a writer.
    ASSERT_EQ(::mkfifo((root / "pipe.obj").c_str(), 0600), 0);
    int ends = ::open((root / "pipe.obj").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    // The device would deliver bytes without end, so it must be turned down by its kind and not by
    // its size. The folder is turned down with a message of its own.
    const struct {
        std::string path, cause;
    } cases[] = {
        {(root / "pipe.obj").string(), "Not a regular file: " + (root / "pipe.obj").string() + " (Absolute)"},
        {"/dev/zero", "Not a regular file: /dev/zero (Absolute)"},
        {(root / "folder.obj").string(), "Cannot open a stream to a directory: " + (root / "folder.obj").string()},
        {(root / "missing.obj").string(), "Error reading file: " + (root / "missing.obj").string()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        RecordingApplication app;
        // Unlike malformed text, which raises, a file that can't be read gives null, and the
        // reason is found only in the log.
        EXPECT_EQ(loader.loadModelData(make<FileHandle>(c.path), false), nullptr);
        ASSERT_EQ(app.lines().size(), 1u);
        EXPECT_EQ(app.lines()[0].kind, "error");
        EXPECT_EQ(app.lines()[0].tag, "ObjLoader");
        EXPECT_EQ(app.lines()[0].message, "Model not read: " + c.path);
        // The cause is searched for inside the logged exception text, which may hold more than the
        // cause. The full text is printed if the search fails.
        EXPECT_NE(app.lines()[0].exception.find(c.cause), std::string::npos) << app.lines()[0].exception;
    }
    ::close(ends);
}

} // namespace
} // namespace vuz
