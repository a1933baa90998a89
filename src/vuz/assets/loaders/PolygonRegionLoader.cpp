/*
 * Builds a textured polygon from a text file in two passes over it. getDependencies looks for the
 * image the polygon is cut from and declares it as a texture; load then takes that texture from
 * the manager, reads the outline from the same file and splits it into triangles. The second load
 * overload can also be called directly with a region already at hand, which skips the manager.
 */
#include "vuz/assets/loaders/PolygonRegionLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/EarClippingTriangulator.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/ShortArray.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {
std::string trimmed(const std::string &text) {
    size_t start = text.find_first_not_of(" \t\r\n\f\v");
    // Text of nothing but whitespace has no first character to keep, and substr must not be given
    // npos as its start.
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(start, end - start + 1);
}
// Closes the reader however the reading ends; a failure to close is of no interest.
struct ClosedAtEnd {
    Ref<BufferedReader> reader;
    ~ClosedAtEnd() { StreamUtils::closeQuietly(reader.get()); }
};
} // namespace

PolygonRegionLoader::PolygonRegionLoader() : PolygonRegionLoader(std::make_shared<InternalFileHandleResolver>()) {}

// One default parameters object and one triangulator serve all loads of this loader.
PolygonRegionLoader::PolygonRegionLoader(Ref<FileHandleResolver> resolver)
    : SynchronousAssetLoader(std::move(resolver)), defaultParameters_(make<PolygonRegionParameters>()),
      triangulator_(make<EarClippingTriangulator>()) {}

std::optional<AssetDescriptors> PolygonRegionLoader::getDependencies(const std::string &fileName,
                                                                     const Ref<FileHandle> &file,
                                                                     const Ref<AssetLoaderParameters> &parameter) {
    Ref<PolygonRegionParameters> params = parametersAs<PolygonRegionParameters>(parameter);
    if (!params) params = defaultParameters_;
    std::optional<std::string> image;
    try {
        // The reader is closed when this block is left, whether by the break, at the end of the
        // file or by an exception.
        ClosedAtEnd reader{file->lineReader(params->readerBuffer)};
        while (auto line = reader.reader->readLine()) {
            std::string text = toUtf8(*line);
            // The first line with the prefix wins, and the text after it is taken untrimmed: with
            // a prefix of "i ", the line "i rock.png" gives "rock.png".
            if (text.starts_with(params->texturePrefix)) {
                image = text.substr(params->texturePrefix.size());
                break;
            }
        }
    } catch (...) {
        throw VuzRuntimeException("Error reading " + fileName, std::current_exception());
    }
    // Without a named image, a file with the same base name is sought: for "rock.psh" and the
    // extension "png", that is "rock.png". The loop does not stop at a match, so the last
    // extension in the list that exists wins.
    if (!image)
        for (const std::string &extension : params->textureExtensions) {
            Ref<FileHandle> sibling = file->sibling(file->nameWithoutExtension() + "." + extension);
            if (sibling->exists()) image = sibling->name();
        }
    if (!image) return std::nullopt;
    // The name may come from the file's own text, so it is checked against the file's folder
    // before it becomes a dependency.
    if (!staysInFolder(*folderOf(*file), *image))
        throw VuzRuntimeException("Image outside the folder of " + fileName + ": " + *image);
    return AssetDescriptors{make<AssetDescriptor>(file->sibling(*image), Class::of<Texture>())};
}

Ref<PolygonRegion> PolygonRegionLoader::load(AssetManager &manager, const std::string &fileName,
                                             const Ref<FileHandle> &file, const Ref<AssetLoaderParameters> &) {
    // getDependencies declares at most one asset, the texture, so the front entry is the one
    // wanted. If it found no image, the load ends here with an exception.
    const std::vector<std::string> *dependencies = manager.getDependencies(fileName);
    if (!dependencies || dependencies->empty()) throw VuzRuntimeException("Asset not loaded: " + fileName);
    auto texture = manager.get<Texture>(dependencies->front());
    return load(make<TextureRegion>(texture), file);
}

Ref<PolygonRegion> PolygonRegionLoader::load(const Ref<TextureRegion> &textureRegion, const Ref<FileHandle> &file) {
    std::optional<std::string> shape;
    try {
        ClosedAtEnd reader{file->lineReader(256)};
        while (auto line = reader.reader->readLine()) {
            std::string text = toUtf8(*line);
            // The first line starting with "s" holds the outline; the letter is dropped and the
            // rest is a comma-separated list of numbers.
            if (text.starts_with("s")) {
                shape = text.substr(1);
                break;
            }
        }
    } catch (...) {
        throw VuzRuntimeException("Error reading polygon shape file: " + file->path(), std::current_exception());
    }
    if (!shape) throw VuzRuntimeException("Polygon shape not found: " + file->path());
    std::vector<std::string> pieces;
    std::string rest = trimmed(*shape);
    // Splits at each comma, the last piece running to the end of the text: "0,0,10,0,10,5" gives
    // six pieces, the x and y of three corners.
    for (size_t start = 0;;) {
        size_t comma = rest.find(',', start);
        pieces.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Empty pieces at the end are dropped, so "1,2,3,4,," leaves four. An empty piece between two
    // numbers stays and reaches parseFloat. A bare "s" leaves no pieces, and so no vertices.
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    std::vector<float> vertices;
    vertices.reserve(pieces.size());
    for (const std::string &piece : pieces)
        vertices.push_back(parseFloat(trimmed(piece)));
    ShortArray &indices = triangulator_->computeTriangles(vertices, 0, static_cast<int32_t>(vertices.size()));
    // The indices come back by reference from the shared triangulator, so they are copied for the
    // region to own. Only the first `size` items belong to the result.
    std::vector<int16_t> triangles(indices.items.begin(), indices.items.begin() + indices.size);
    return make<PolygonRegion>(textureRegion, std::move(vertices), std::move(triangles));
}

} // namespace vuz
