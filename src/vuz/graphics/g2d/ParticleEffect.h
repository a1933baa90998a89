#pragma once
// One 2D visual effect: an ordered list of emitters that share a position and are started, stepped, drawn,
// flipped and scaled together. Reads and writes the effect text file (one section per emitter) and gives the
// emitters their images from the image files of a folder (then the effect owns those textures and disposes
// them) or from the regions of an atlas (then it owns nothing).
//
// Usage: effect.load(file, imagesDir); effect.start(); then each frame effect.draw(batch, delta).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g2d/ParticleEmitter.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Disposable.h"

namespace vuz {

class Batch;
class BufferedReader;
class FileHandle;
class Texture;
class TextureAtlas;
class Writer;

class ParticleEffect : public Object, public Disposable {
public:
    // Construction: empty; a copy whose emitters share the other's sprites and textures, owning none.
    ParticleEffect();
    explicit ParticleEffect(const ParticleEffect &other);
    ~ParticleEffect() override;

    // Each emitter in list order; delta in seconds.
    void start();
    // Resets every emitter and undoes the scaling applied since the last reset.
    void reset() { reset(true); }
    void reset(bool resetScaling);
    void update(float delta);
    void draw(Batch &batch);
    void draw(Batch &batch, float delta);
    void allowCompletion();
    // True when every emitter is (and for an effect without emitters).
    bool isComplete() const;
    // Every emitter becomes non-continuous with that duration (ms), its timer at 0.
    void setDuration(int32_t duration);
    void setPosition(float x, float y);
    void setFlip(bool flipX, bool flipY);
    void flipY();
    void preAllocateParticles();
    void setEmittersCleanUpBlendFunction(bool cleanUpBlendFunction);

    // The list itself: callers may add, remove and reorder emitters.
    Array<Ref<ParticleEmitter>> &getEmitters() { return emitters_; }
    // The first emitter with exactly that name, or none.
    Ref<ParticleEmitter> findEmitter(const std::string &name) const;
    // The box around every emitter's live particles; the same object on every call.
    const BoundingBox &getBoundingBox();

    // Multiplies the size and motion factors and scales every emitter's ranges by them.
    void scaleEffect(float scale) { scaleEffect(scale, scale, scale); }
    void scaleEffect(float scale, float motionScale) { scaleEffect(scale, scale, motionScale); }
    void scaleEffect(float xScale, float yScale, float motionScale);

    // The effect file: every emitter's section, a line feed before each but the first.
    void save(Writer &output);
    // Reads the file, then the images from the folder or the atlas (region names with the prefix in front).
    void load(const Ref<FileHandle> &effectFile, const Ref<FileHandle> &imagesDir);
    void load(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas);
    void load(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas,
              const std::optional<std::string> &atlasPrefix);
    // Replaces the emitters by the file's sections and releases the textures loaded before. A file that
    // cannot be opened leaves the effect unchanged; a read failure raises "Error loading effect: " + file,
    // a section that does not parse "Error parsing emitter: " + name.
    void loadEmitters(const Ref<FileHandle> &effectFile);
    // Each emitter with image paths gets a sprite per path: the atlas region named after the file name
    // without folder and extension ("SpriteSheet missing image: " + name when absent), or the image file of
    // that name in the folder, read once per name.
    void loadEmitterImages(const TextureAtlas &atlas) { loadEmitterImages(atlas, std::nullopt); }
    void loadEmitterImages(const TextureAtlas &atlas, const std::optional<std::string> &atlasPrefix);
    void loadEmitterImages(const Ref<FileHandle> &imagesDir);

    // Releases the textures the effect read from a folder, once each.
    void dispose() override;

    // The factories through which the effect makes its emitters and textures.
    virtual Ref<ParticleEmitter> newEmitter(BufferedReader &reader);
    virtual Ref<ParticleEmitter> newEmitter(const ParticleEmitter &emitter);
    virtual Ref<Texture> loadTexture(const Ref<FileHandle> &file);

private:
    void releaseTextures();
    // Gives each emitter with image paths one sprite per path, the sprite of the path's file name.
    void giveSprites(const std::function<Ref<Sprite>(const std::string &fileName)> &spriteOf);

    Array<Ref<ParticleEmitter>> emitters_;
    BoundingBox bounds_;
    // The textures read from a folder; only these are the effect's to dispose.
    std::vector<Ref<Texture>> ownedTextures_;
    float xSizeScale_ = 1, ySizeScale_ = 1, motionScale_ = 1;
};

} // namespace vuz
