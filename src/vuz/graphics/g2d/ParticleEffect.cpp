/*
 * Runs a group of particle emitters as one effect by passing each call on to the emitters in list
 * order. Loading has two stages that must keep their order: loadEmitters reads the emitters from
 * text, then loadEmitterImages looks up the image paths they hold and gives them sprites from an
 * atlas or a folder. Textures loaded from a folder belong to the effect and are released by
 * dispose or by the next loadEmitters; atlas textures are never recorded as owned. Scale factors
 * are accumulated so that reset can undo them.
 */
#include "vuz/graphics/g2d/ParticleEffect.h"

#include <new>
#include <unordered_map>

#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/Writer.h"

namespace vuz {

ParticleEffect::ParticleEffect() : emitters_(8) {}

// Each emitter is copied, so the two effects run independently. The list of owned textures is not
// copied, which leaves disposing them to the original.
ParticleEffect::ParticleEffect(const ParticleEffect &other) : Object(), emitters_(true, other.emitters_.size) {
    for (const Ref<ParticleEmitter> &emitter : other.emitters_)
        emitters_.add(newEmitter(*emitter));
}

ParticleEffect::~ParticleEffect() = default;

void ParticleEffect::start() {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->start();
}

void ParticleEffect::reset(bool resetScaling) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->reset();
    if (resetScaling && (xSizeScale_ != 1 || ySizeScale_ != 1 || motionScale_ != 1)) {
        // Applies the inverse of everything accumulated: after scaling by 2 and then 1.5 the
        // factor is 3, and the emitters are scaled by 1 / 3.
        scaleEffect(1 / xSizeScale_, 1 / ySizeScale_, 1 / motionScale_);
        // scaleEffect has just multiplied the factors back to about 1; setting them exactly keeps
        // rounding from triggering another rescale at the next reset.
        xSizeScale_ = ySizeScale_ = motionScale_ = 1;
    }
}

void ParticleEffect::update(float delta) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->update(delta);
}

void ParticleEffect::draw(Batch &batch) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->draw(batch);
}

void ParticleEffect::draw(Batch &batch, float delta) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->draw(batch, delta);
}

void ParticleEffect::allowCompletion() {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->allowCompletion();
}

// One unfinished emitter is enough for false; an effect without emitters counts as complete.
bool ParticleEffect::isComplete() const {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        if (!emitter->isComplete()) return false;
    return true;
}

// Ends continuous running and sets the timer back to 0, so the new duration counts in full from
// now, however long the emitter has already run.
void ParticleEffect::setDuration(int32_t duration) {
    for (const Ref<ParticleEmitter> &emitter : emitters_) {
        emitter->setContinuous(false);
        emitter->duration_ = static_cast<float>(duration);
        emitter->durationTimer_ = 0;
    }
}

void ParticleEffect::setPosition(float x, float y) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->setPosition(x, y);
}

void ParticleEffect::setFlip(bool flipX, bool flipY) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->setFlip(flipX, flipY);
}

void ParticleEffect::flipY() {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->flipY();
}

void ParticleEffect::preAllocateParticles() {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->preAllocateParticles();
}

void ParticleEffect::setEmittersCleanUpBlendFunction(bool cleanUpBlendFunction) {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        emitter->setCleansUpBlendFunction(cleanUpBlendFunction);
}

// With duplicate names the first in the list wins; null when none matches. The emitter returned is
// the effect's own, so changes to it show in the effect.
Ref<ParticleEmitter> ParticleEffect::findEmitter(const std::string &name) const {
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        if (emitter->getName() == name) return emitter;
    return nullptr;
}

const BoundingBox &ParticleEffect::getBoundingBox() {
    // Empties the box before it is extended, or the bounds of earlier calls would stay in it. The
    // returned reference is to this member, which the next call overwrites.
    bounds_.inf();
    for (const Ref<ParticleEmitter> &emitter : emitters_)
        bounds_.ext(emitter->getBoundingBox());
    return bounds_;
}

void ParticleEffect::scaleEffect(float xScale, float yScale, float motionScale) {
    xSizeScale_ *= xScale;
    ySizeScale_ *= yScale;
    motionScale_ *= motionScale;
    for (const Ref<ParticleEmitter> &emitter : emitters_) {
        emitter->scaleSize(xScale, yScale);
        emitter->scaleMotion(motionScale);
    }
}

void ParticleEffect::save(Writer &output) {
    bool first = true;
    for (const Ref<ParticleEmitter> &emitter : emitters_) {
        // Separates emitters, with none after the last: three emitters get two separators. The
        // loop in loadEmitters consumes one line between emitters to match.
        if (!first) output.write("\n");
        first = false;
        emitter->save(output);
    }
}

void ParticleEffect::load(const Ref<FileHandle> &effectFile, const Ref<FileHandle> &imagesDir) {
    loadEmitters(effectFile);
    loadEmitterImages(imagesDir);
}

void ParticleEffect::load(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas) {
    load(effectFile, atlas, std::nullopt);
}

void ParticleEffect::load(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas,
                          const std::optional<std::string> &atlasPrefix) {
    loadEmitters(effectFile);
    loadEmitterImages(atlas, atlasPrefix);
}

// The reader is opened before anything is released, so if that throws, the effect keeps its old
// emitters and textures.
void ParticleEffect::loadEmitters(const Ref<FileHandle> &effectFile) {
    Ref<BufferedReader> reader = effectFile->lineReader(512, "UTF-8");
    // The emitters that used the textures of an earlier folder load go now, and the textures with them.
    releaseTextures();
    emitters_.clear();
    // A read failure is held here until the reader is closed, then thrown with the file's name and
    // the cause. Emitters read before the failure stay in the list.
    std::exception_ptr failure;
    try {
        // Reads at least one emitter, so an empty file is not taken as an empty effect; the
        // condition consumes the separator line and stops at the end of the text.
        do {
            emitters_.add(newEmitter(*reader));
        } while (reader->readLine());
    } catch (const IOException &) {
        failure = std::current_exception();
    } catch (const std::bad_alloc &) {
        StreamUtils::closeQuietly(reader.get());
        throw VuzRuntimeException("Out of memory loading effect: " + effectFile->toString());
    } catch (...) {
        StreamUtils::closeQuietly(reader.get());
        throw;
    }
    StreamUtils::closeQuietly(reader.get());
    if (failure) throw VuzRuntimeException("Error loading effect: " + effectFile->toString(), failure);
}

void ParticleEffect::loadEmitterImages(const TextureAtlas &atlas, const std::optional<std::string> &atlasPrefix) {
    giveSprites([&](const std::string &fileName) {
        // Drops only the last extension: "smoke.01.png" gives "smoke.01", and a name without a dot
        // stays whole. With the prefix "fx_", "fire.png" is looked up as "fx_fire".
        std::string name = fileName.substr(0, fileName.rfind('.'));
        if (atlasPrefix) name = *atlasPrefix + name;
        Ref<Sprite> sprite = atlas.createSprite(name);
        if (!sprite) throw ArgumentException("SpriteSheet missing image: " + name);
        return sprite;
    });
}

void ParticleEffect::loadEmitterImages(const Ref<FileHandle> &imagesDir) {
    // Keyed by file name for this one call, so emitters naming the same image share one sprite and
    // its texture is loaded once.
    std::unordered_map<std::string, Ref<Sprite>> loaded;
    giveSprites([&](const std::string &fileName) {
        Ref<Sprite> &sprite = loaded[fileName];
        if (!sprite) {
            if (!staysInFolder(*imagesDir, fileName))
                throw VuzRuntimeException("Image outside the images folder: " + fileName);
            Ref<Texture> texture = loadTexture(imagesDir->child(fileName));
            // Recorded as soon as it is loaded, so it is still released later if a following image
            // fails.
            ownedTextures_.push_back(texture);
            sprite = make<Sprite>(texture);
        }
        return sprite;
    });
}

// Gives each emitter one sprite per path, in path order and with repeats kept. Emitters without
// paths are left as they are. If spriteOf throws, the emitters already served keep their new
// sprites and the current one is not changed.
void ParticleEffect::giveSprites(const std::function<Ref<Sprite>(const std::string &fileName)> &spriteOf) {
    for (const Ref<ParticleEmitter> &emitter : emitters_) {
        const Array<std::string> &paths = *emitter->getImagePaths();
        if (paths.isEmpty()) continue;
        auto sprites = make<Array<Ref<Sprite>>>(paths.size);
        for (const std::string &path : paths) {
            // The file name of a path written on any system: after the last '/' or '\'.
            size_t slash = path.find_last_of("/\\");
            sprites->add(spriteOf(slash == std::string::npos ? path : path.substr(slash + 1)));
        }
        emitter->setSprites(sprites);
    }
}

void ParticleEffect::dispose() {
    releaseTextures();
}

void ParticleEffect::releaseTextures() {
    // The list is moved out first, so a repeated call finds nothing left and no texture is
    // disposed twice.
    std::vector<Ref<Texture>> textures = std::move(ownedTextures_);
    ownedTextures_.clear();
    for (const Ref<Texture> &texture : textures)
        texture->dispose();
}

Ref<ParticleEmitter> ParticleEffect::newEmitter(BufferedReader &reader) {
    return make<ParticleEmitter>(reader);
}

Ref<ParticleEmitter> ParticleEffect::newEmitter(const ParticleEmitter &emitter) {
    return make<ParticleEmitter>(emitter);
}

Ref<Texture> ParticleEffect::loadTexture(const Ref<FileHandle> &file) {
    return make<Texture>(file, false);
}

} // namespace vuz
