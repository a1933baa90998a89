/*
 * Plays short sounds from memory: preloadEffect() decodes a whole file into one OpenAL buffer, and
 * playEffect() attaches that buffer to the first idle source of a pool made in the constructor.
 * The service and each buffer hold the audio output, while a buffer refers back to the service
 * only weakly. A buffer being destroyed asks the service to detach it from its sources first.
 * lock_ guards the map of buffers, and a separate lock guards the process-wide instance, which
 * sharedInstance() makes and reset() drops.
 */
#include "platform/SoundService/SoundService.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "platform/SoundService/AudioOutput.h"
#include "platform/SoundService/Mp3Decoder.h"

namespace platform {

namespace {

// tried also remembers a failure: without a device, sharedInstance() goes on returning null and
// does not try again until reset() clears it.
struct SharedService {
    std::mutex lock;
    std::shared_ptr<SoundService> service;
    bool tried = false;
    int sources = SoundService::DEFAULT_SOURCES;
};

SharedService &sharedService() {
    static SharedService s;
    return s;
}

} // namespace

// Buffers and sources

EffectBuffer::~EffectBuffer() {
    // A buffer still attached to a source cannot be deleted.
    if (std::shared_ptr<SoundService> owner = owner_.lock()) owner->release(buffer_);
    // If the service is being destroyed, owner_ no longer locks, but its destructor has emptied
    // the sources before its map lets go of the buffers. output_ is still held at this point, as
    // members are destroyed after the body.
    alDeleteBuffers(1, &buffer_);
}

int32_t EffectSource::sourceId() const {
    return alIsSource(source_) ? static_cast<int32_t>(source_) : -1;
}

void EffectSource::stop() {
    alSourceStop(source_);
}

void EffectSource::setPaused(bool paused) {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source_);
    // Only a paused source is resumed. Playing one that is already playing would start it again
    // from the beginning, and a stopped one would be heard anew.
    if (!paused && state == AL_PAUSED) alSourcePlay(source_);
}

void EffectSource::setVolume(float volume) {
    alSourcef(source_, AL_GAIN, volume);
}

void EffectSource::setPitch(float pitch) {
    // OpenAL refuses a pitch of 0 or less; the nearest it takes stands in.
    alSourcef(source_, AL_PITCH, pitch > 0 ? pitch : 1e-3f);
}

void EffectSource::setPan(float pan) {
    // The clamp keeps 1 - x * x from going negative: a pan of 2 becomes 1 and gives (1, 0, 0),
    // fully to the right.
    float x = std::fmax(-1.0f, std::fmin(1.0f, pan));
    alSource3f(source_, AL_POSITION, x, 0, -std::sqrt(1 - x * x));
}

void EffectSource::setLooping(bool looping) {
    alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// A paused source counts as busy so that playEffect() does not take it from the sound waiting on
// it.
bool EffectSource::busy() const {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Service

std::shared_ptr<SoundService> SoundService::sharedInstance() {
    SharedService &s = sharedService();
    // Held while the output is opened, so that threads arriving together get one service between
    // them.
    std::lock_guard guard(s.lock);
    if (s.tried) return s.service;
    s.tried = true;
    std::shared_ptr<AudioOutput> output = AudioOutput::shared();
    if (output != nullptr) s.service.reset(new SoundService(std::move(output), s.sources));
    return s.service;
}

void SoundService::reset(const std::string &deviceName, int sources) {
    std::shared_ptr<SoundService> old;
    {
        SharedService &s = sharedService();
        std::lock_guard guard(s.lock);
        // Moved out so that the old service, if nobody else holds it, is destroyed after the lock
        // is released and before the output is reset.
        old = std::move(s.service);
        s.service = nullptr;
        s.tried = false;
        s.sources = sources;
    }
    old.reset();
    AudioOutput::reset(deviceName);
}

SoundService::SoundService(std::shared_ptr<AudioOutput> output, int sources) : output_(std::move(output)) {
    for (int i = 0; i < sources; i++) {
        ALuint source = 0;
        alGenSources(1, &source);
        // The number of sources an OpenAL device gives is limited. If 32 are wanted and the 17th
        // is refused, the service goes on with 16.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        sources_.push_back(std::unique_ptr<EffectSource>(new EffectSource(source)));
        // The plain pointer stays good when sources_ grows, because each source is its own heap
        // object and only the owning pointers move.
        channel_.pool_.push_back(sources_.back().get());
    }
}

SoundService::~SoundService() {
    for (const std::unique_ptr<EffectSource> &source : sources_) {
        alSourceStop(source->source_);
        alSourcei(source->source_, AL_BUFFER, 0);
        alDeleteSources(1, &source->source_);
    }
}

// Goes through all the sources without stopping at the first match, since one buffer can be
// playing on several at once.
void SoundService::release(uint32_t buffer) {
    for (const std::unique_ptr<EffectSource> &source : sources_) {
        ALint attached = 0;
        alGetSourcei(source->source_, AL_BUFFER, &attached);
        if (static_cast<uint32_t>(attached) != buffer) continue;
        alSourceStop(source->source_);
        alSourcei(source->source_, AL_BUFFER, 0);
    }
}

std::shared_ptr<EffectBuffer> SoundService::preloadEffect(const std::string &path) {
    {
        std::lock_guard guard(lock_);
        auto found = buffers_.find(path);
        if (found != buffers_.end()) return found->second;
    }
    // Decoding runs without the lock, so a long file does not hold up other preloads.
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(path);
    if (decoder == nullptr) return nullptr;
    std::vector<int16_t> samples = decoder->readAll();
    if (decoder->channels() == 2) {
        // Mixes in place: the write index i / 2 never passes the read index i. The sum needs more
        // than 16 bits, as 30000 and 20000 make 50000 before halving to 25000.
        for (size_t i = 0; i + 1 < samples.size(); i += 2)
            samples[i / 2] = static_cast<int16_t>((int32_t(samples[i]) + samples[i + 1]) / 2);
        samples.resize(samples.size() / 2);
    }
    std::shared_ptr<EffectBuffer> buffer(new EffectBuffer());
    buffer->output_ = output_;
    // Weak, because the service's map holds the buffer; a strong pointer back would keep both
    // alive for ever.
    buffer->owner_ = weak_from_this();
    buffer->path_ = path;
    alGenBuffers(1, &buffer->buffer_);
    alBufferData(buffer->buffer_, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), static_cast<ALsizei>(decoder->rate()));
    std::lock_guard guard(lock_);
    // Another thread may have loaded the same path meanwhile; the first one stays.
    return buffers_.emplace(path, buffer).first->second;
}

bool SoundService::unloadEffect(const std::string &path) {
    // Declared before the guard and so destroyed after it: if this was the last reference, the
    // buffer is deleted with the lock already released.
    std::shared_ptr<EffectBuffer> gone;
    std::lock_guard guard(lock_);
    auto found = buffers_.find(path);
    if (found == buffers_.end()) return false;
    gone = std::move(found->second);
    buffers_.erase(found);
    return true;
}

EffectSource *SoundService::playEffect(const std::shared_ptr<EffectBuffer> &buffer, float volume, float pitch,
                                       float pan, bool loop) {
    if (buffer == nullptr) return nullptr;
    for (const std::unique_ptr<EffectSource> &source : sources_) {
        if (source->busy()) continue;
        alSourceStop(source->source_);
        // OpenAL takes a new buffer only on a source that is not playing or paused. All four
        // settings follow, because the source still has those of its last play.
        alSourcei(source->source_, AL_BUFFER, static_cast<ALint>(buffer->buffer_));
        source->setVolume(volume);
        source->setPitch(pitch);
        source->setPan(pan);
        source->setLooping(loop);
        alSourcePlay(source->source_);
        // The service keeps ownership, and once this sound ends the same source can be given to
        // another play.
        return source.get();
    }
    return nullptr;
}

AudioSession *AudioSession::sharedInstance() {
    static AudioSession session;
    return SoundService::sharedInstance() != nullptr ? &session : nullptr;
}

void AudioSession::forceEndInterruption() {
    // Processing resumes a suspended context. The count goes up even when there is no current
    // context.
    if (ALCcontext *context = alcGetCurrentContext()) alcProcessContext(context);
    ended_++;
}

} // namespace platform
