#pragma once
// Page images plus a text file naming rectangles on them. TextureAtlasData reads the text without GL;
// TextureAtlas makes the textures and regions and finds regions, sprites and nine-patches by name.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Disposable.h"

namespace vuz {

class FileHandle;

class TextureAtlas : public Object, public Disposable {
public:
    class AtlasRegion;

    // The pages and regions of atlas files as plain records.
    class TextureAtlasData : public Object {
    public:
        class Page : public Object {
        public:
            Ref<FileHandle> textureFile;
            Ref<Texture> texture;
            float width = 0, height = 0;
            bool useMipMaps = false;
            Pixmap::Format format = Pixmap::Format::RGBA8888;
            Texture::TextureFilter minFilter = Texture::TextureFilter::Nearest;
            Texture::TextureFilter magFilter = Texture::TextureFilter::Nearest;
            Texture::TextureWrap uWrap = Texture::TextureWrap::ClampToEdge;
            Texture::TextureWrap vWrap = Texture::TextureWrap::ClampToEdge;
            bool pma = false;
        };

        class Region : public Object {
        public:
            Ref<Page> page;
            std::string name;
            int32_t left = 0, top = 0, width = 0, height = 0;
            float offsetX = 0, offsetY = 0;
            int32_t originalWidth = 0, originalHeight = 0;
            int32_t degrees = 0;
            bool rotate = false;
            int32_t index = -1;
            // Custom keys and their values, in file order; null when the region has none.
            std::shared_ptr<const std::vector<std::string>> names;
            std::shared_ptr<const std::vector<std::vector<int32_t>>> values;
            bool flip = false;

            // The values of the first custom key of that name, or null.
            virtual const std::vector<int32_t> *findValue(const std::string &name) const;
        };

        // Construction: empty, or read from a pack file with page images in the images folder.
        TextureAtlasData() = default;
        TextureAtlasData(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir, bool flip);

        // Appends the pages and regions of a pack file. A file that cannot be opened fails with the file
        // layer's error; any other failure as "Error reading texture atlas file: " + path, with its cause.
        virtual void load(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir, bool flip);
        virtual Array<Ref<Page>> &getPages() { return pages_; }
        virtual Array<Ref<Region>> &getRegions() { return regions_; }

        // Splits a key line into entry[0] (the key) and up to four values; the value count, 0 for no key line.
        static int32_t readEntry(std::string (&entry)[5], const std::optional<std::string> &line);

    private:
        Array<Ref<Page>> pages_;
        Array<Ref<Region>> regions_;
    };

    // A region of an atlas page with its name, frame index, stripped whitespace and custom values.
    class AtlasRegion : public TextureRegion {
    public:
        int32_t index = -1;
        std::string name;
        float offsetX = 0, offsetY = 0;
        int32_t packedWidth = 0, packedHeight = 0;
        int32_t originalWidth = 0, originalHeight = 0;
        bool rotate = false;
        int32_t degrees = 0;
        // Shared with the data region, not copied.
        std::shared_ptr<const std::vector<std::string>> names;
        std::shared_ptr<const std::vector<std::vector<int32_t>>> values;

        AtlasRegion(const Ref<Texture> &texture, int32_t x, int32_t y, int32_t width, int32_t height);
        explicit AtlasRegion(const AtlasRegion &region);
        explicit AtlasRegion(const TextureRegion &region);

        // Flips the coordinates and moves the stripped margins to the other side.
        void flip(bool x, bool y) override;
        // The width and height as drawn (swapped for a rotated region).
        virtual float getRotatedPackedWidth() const;
        virtual float getRotatedPackedHeight() const;
        virtual const std::vector<int32_t> *findValue(const std::string &name) const;
        std::string toString() const override { return name; }
    };

    // Construction: empty; from a pack file (images beside it, or in a given folder; optionally flipped);
    // from read data.
    TextureAtlas();
    explicit TextureAtlas(const std::string &internalPackFile);
    explicit TextureAtlas(const Ref<FileHandle> &packFile);
    TextureAtlas(const Ref<FileHandle> &packFile, bool flip);
    TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir);
    TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir, bool flip);
    explicit TextureAtlas(TextureAtlasData &data);
    ~TextureAtlas() override;

    // Makes or takes the pages' textures and adds one region per data region.
    virtual void load(TextureAtlasData &data);
    virtual Ref<AtlasRegion> addRegion(const std::string &name, const Ref<Texture> &texture, int32_t x, int32_t y,
                                       int32_t width, int32_t height);
    virtual Ref<AtlasRegion> addRegion(const std::string &name, const TextureRegion &textureRegion);
    virtual Array<Ref<AtlasRegion>> &getRegions() { return regions_; }
    // Lookups by exact name, in region order; null when absent.
    virtual Ref<AtlasRegion> findRegion(const std::string &name) const;
    virtual Ref<AtlasRegion> findRegion(const std::string &name, int32_t index) const;
    // Copies of every region of that name.
    virtual Ref<Array<Ref<AtlasRegion>>> findRegions(const std::string &name) const;
    virtual const std::vector<Ref<Texture>> &getTextures() const { return textures_; }
    // Disposes every texture the atlas owns.
    void dispose() override;

private:
    void own(const Ref<Texture> &texture);

    // The owned textures, each once, in the order they came.
    std::vector<Ref<Texture>> textures_;
    Array<Ref<AtlasRegion>> regions_;
};

} // namespace vuz
