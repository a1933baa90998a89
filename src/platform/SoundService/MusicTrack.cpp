/*
 * Streams a decoded MP3 through one OpenAL source by passing four buffers round in a circle.
 * fill() takes a buffer from free_, decodes into it and queues it on the source; service() takes
 * played buffers back and calls fill() again. queuedStarts_ runs parallel to the source's queue,
 * which is how currentTime() knows the place in the file. The public methods and service() take
 * lock_, while load(), unqueueAll(), fill() and startPlaying() expect it to be held already. The
 * lock is not recursive, so those helpers must not call a public method.
 */
#include "platform/SoundService/MusicTrack.h"

#include <AL/al.h>

#include <cmath>
#include <vector>

#include "platform/AVFoundation/AVAudioPlayerDelegate.h"
#include "platform/SoundService/AudioOutput.h"
#include "platform/SoundService/Mp3Decoder.h"

namespace platform {

namespace {

// About a tenth of a second each at 44.1 kHz; four are queued ahead.
constexpr size_t CHUNK_FRAMES = 4096;

// Places the source on a half circle of radius 1 in front of the listener, so that panning changes
// the direction but not the distance. A pan of 0 gives (0, 0, -1) and 0.6 gives (0.6, 0, -0.8).
// The max keeps the square root away from a negative number when pan lies outside -1 to 1.
void position(uint32_t source, float pan) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, pan, 0, -std::sqrt(std::max(0.0f, 1 - pan * pan)));
}

} // namespace

std::shared_ptr<MusicTrack> MusicTrack::track() {
    return std::shared_ptr<MusicTrack>(new MusicTrack(AudioOutput::shared()));
}

MusicTrack::MusicTrack(std::shared_ptr<AudioOutput> output) : output_(std::move(output)) {
    if (output_ == nullptr) return;
    alGenSources(1, &source_);
    alGenBuffers(4, buffers_);
    free_.assign(std::begin(buffers_), std::end(buffers_));
    position(source_, 0);
}

MusicTrack::~MusicTrack() {
    if (output_ == nullptr) return;
    // Streaming ends before the source and buffers are deleted, because service() works on them.
    output_->stopStreaming(this);
    alSourceStop(source_);
    // OpenAL does not delete a buffer that is still attached to a source, so the queue is dropped
    // first.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(4, buffers_);
}

void MusicTrack::setDelegate(std::shared_ptr<AVAudioPlayerDelegate> delegate) {
    std::lock_guard guard(lock_);
    delegate_ = std::move(delegate);
}

bool MusicTrack::load(const std::string &path) {
    if (output_ == nullptr) return true;
    alSourceStop(source_);
    unqueueAll();
    playing_ = paused_ = false;
    // The previous file is given up even when the new one cannot be opened: decoder_ is then null
    // and play() returns false.
    decoder_ = Mp3Decoder::open(path);
    decodedFrame_ = startFrame_ = 0;
    ended_ = false;
    return decoder_ != nullptr;
}

// Drops the whole queue, played or not. OpenAL lets the buffer be set to 0 only on a source that
// is neither playing nor paused, hence the stop first. Afterwards all four buffers are free again,
// and queuedStarts_ is emptied to match.
void MusicTrack::unqueueAll() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    free_.assign(std::begin(buffers_), std::end(buffers_));
    queuedStarts_.clear();
}

// Needs a loaded decoder_, which the callers check.
void MusicTrack::fill() {
    std::vector<int16_t> samples;
    while (!free_.empty() && !ended_) {
        samples.clear();
        // Taken before the read moves decodedFrame_ on, as this is the frame the buffer begins
        // with.
        int64_t start = decodedFrame_;
        size_t got = decoder_->read(samples, CHUNK_FRAMES);
        // The test of decodedFrame_ below stops a file that yields no samples from being rewound
        // for ever.
        if (got == 0) {
            // The end of the file: again from the start while loops remain.
            if (loops_ != 0 && decodedFrame_ > 0 && decoder_->seek(0)) {
                // A negative count is left alone and so repeats without end. A count of 2 drops to
                // 1 and then to 0, which makes three passes in all.
                if (loops_ > 0) loops_--;
                decodedFrame_ = 0;
                continue;
            }
            // Only the decoding is over; the buffers already queued still have to play, so
            // service() also waits for an empty queue.
            ended_ = true;
            break;
        }
        decodedFrame_ += static_cast<int64_t>(got);
        uint32_t buffer = free_.front();
        free_.pop_front();
        // OpenAL copies the samples, so the vector can be used again for the next chunk.
        alBufferData(buffer, decoder_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), static_cast<ALsizei>(decoder_->rate()));
        alSourceQueueBuffers(source_, 1, &buffer);
        queuedStarts_.push_back(start);
    }
}

void MusicTrack::startPlaying() {
    alSourcef(source_, AL_GAIN, volume_);
    position(source_, pan_);
    fill();
    playing_ = true;
    paused_ = false;
    // With a file that gives no samples the queue stays empty; playing_ is set all the same, and
    // service() then handles it as a track that has ended.
    if (!queuedStarts_.empty()) alSourcePlay(source_);
}

void MusicTrack::stream() {
    if (output_ != nullptr) output_->startStreaming(this);
}

bool MusicTrack::preloadFile(const std::string &path) {
    std::lock_guard guard(lock_);
    return load(path);
}

bool MusicTrack::playFile(const std::string &path) {
    return playFile(path, 0);
}

bool MusicTrack::playFile(const std::string &path, int32_t loops) {
    {
        std::lock_guard guard(lock_);
        if (!load(path)) return false;
        loops_ = loops;
        if (output_ == nullptr) return true;
        startPlaying();
    }
    // lock_ is released before the output is called, since the streaming thread takes it in
    // service().
    stream();
    return true;
}

bool MusicTrack::play() {
    {
        std::lock_guard guard(lock_);
        if (output_ == nullptr || decoder_ == nullptr) return false;
        if (playing_ || paused_) return true;
        startPlaying();
    }
    stream();
    return true;
}

bool MusicTrack::paused() const {
    std::lock_guard guard(lock_);
    return paused_;
}

void MusicTrack::setPaused(bool paused) {
    {
        std::lock_guard guard(lock_);
        if (output_ == nullptr || paused == paused_) return;
        if (paused) {
            if (!playing_) return;
            alSourcePause(source_);
            playing_ = false;
            paused_ = true;
            return;
        }
        paused_ = false;
        playing_ = true;
        // The queue is empty here if setCurrentTime() was called during the pause. service() then
        // fills it and starts the source.
        if (!queuedStarts_.empty()) alSourcePlay(source_);
    }
    stream();
}

bool MusicTrack::playing() const {
    std::lock_guard guard(lock_);
    return playing_;
}

void MusicTrack::stop() {
    std::lock_guard guard(lock_);
    if (output_ == nullptr || decoder_ == nullptr) return;
    unqueueAll();
    // With playing_ cleared, service() returns false on its next turn. The delegate is not told,
    // as only service() reports an end.
    playing_ = paused_ = false;
    decoder_->seek(0);
    decodedFrame_ = startFrame_ = 0;
    ended_ = false;
}

void MusicTrack::clear() {
    std::lock_guard guard(lock_);
    if (output_ == nullptr) return;
    unqueueAll();
    playing_ = paused_ = false;
    decoder_.reset();
}

float MusicTrack::volume() const {
    std::lock_guard guard(lock_);
    return volume_;
}

void MusicTrack::setVolume(float volume) {
    std::lock_guard guard(lock_);
    volume_ = volume;
    if (output_ != nullptr) alSourcef(source_, AL_GAIN, volume);
}

void MusicTrack::setPan(float pan) {
    std::lock_guard guard(lock_);
    pan_ = pan;
    if (output_ != nullptr) position(source_, pan);
}

double MusicTrack::currentTime() const {
    std::lock_guard guard(lock_);
    if (decoder_ == nullptr) return 0;
    // Nothing is queued before the first play or after a stop or a seek while not playing, so the
    // place is the frame where playing would begin.
    if (queuedStarts_.empty()) return static_cast<double>(startFrame_) / static_cast<double>(decoder_->rate());
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the start of the oldest buffer still on the queue. If that one begins
    // at frame 8192 and the offset is 2205, the time at 44100 Hz is 10397 / 44100, about 0.236
    // seconds.
    return static_cast<double>(queuedStarts_.front() + offset) / static_cast<double>(decoder_->rate());
}

void MusicTrack::setCurrentTime(double seconds) {
    std::lock_guard guard(lock_);
    if (output_ == nullptr || decoder_ == nullptr) return;
    // Negative times count as 0; 1.5 seconds at 44100 Hz is frame 66150.
    auto frame = static_cast<int64_t>(std::max(0.0, seconds) * static_cast<double>(decoder_->rate()));
    // Buffers decoded for the old place must go, or they would be heard before the new one.
    unqueueAll();
    if (!decoder_->seek(frame)) frame = 0;
    decodedFrame_ = startFrame_ = frame;
    ended_ = false;
    if (!playing_) return;
    fill();
    if (!queuedStarts_.empty()) alSourcePlay(source_);
}

int32_t MusicTrack::numberOfLoops() const {
    std::lock_guard guard(lock_);
    return loops_;
}

void MusicTrack::setNumberOfLoops(int32_t loops) {
    std::lock_guard guard(lock_);
    loops_ = loops;
}

bool MusicTrack::service(std::vector<Ended> &ended) {
    std::lock_guard guard(lock_);
    if (!playing_ || decoder_ == nullptr) return false;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
        // OpenAL hands buffers back oldest first, so dropping the front entry keeps queuedStarts_
        // in step with the source.
        if (!queuedStarts_.empty()) queuedStarts_.pop_front();
    }
    fill();
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (queuedStarts_.empty() && ended_) {
        // Played to the end: back to the start, as a fresh play would begin.
        unqueueAll();
        playing_ = false;
        decoder_->seek(0);
        decodedFrame_ = startFrame_ = 0;
        ended_ = false;
        // The delegate is only noted here, not called: lock_ is held, and a delegate that called
        // back into the track would lock it a second time.
        if (delegate_ != nullptr) ended.push_back(Ended{weak_from_this(), delegate_});
    } else if (state != AL_PLAYING && !queuedStarts_.empty()) {
        // An underrun stopped the source before its queue ran out.
        alSourcePlay(source_);
    }
    return playing_;
}

} // namespace platform
