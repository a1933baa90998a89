/*
 * Fills new float channels with neutral starting values, so that a particle no component has
 * written to yet still has a usable state. Each initializer is a stateless shared instance reached
 * through get(), and addChannel runs it once, when the channel is created. Uniform channels are
 * filled with one number, while the others repeat a pattern as long as one particle's run.
 */
#include "vuz/graphics/g3d/particles/ParticleChannels.h"

#include <algorithm>
#include <initializer_list>

namespace vuz::particles {
namespace {

// Repeats the run pattern over the whole array.
void fillRuns(ParallelArray::Channel &channel, std::initializer_list<float> run) {
    // The cast is unchecked, so the channel must be a FloatChannel.
    auto &data = static_cast<ParallelArray::FloatChannel &>(channel).data;
    // The pattern's length stands in for the channel's stride, and the two must be equal or the
    // values drift across particles. A stride of 4 and a capacity of 100 give starts 0, 4 and so
    // on up to 396.
    const size_t stride = run.size();
    for (size_t i = 0; i + stride <= data.size(); i += stride)
        std::copy(run.begin(), run.end(), data.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace

ParticleChannels::ColorInitializer &ParticleChannels::ColorInitializer::get() {
    static ColorInitializer instance;
    return instance;
}
void ParticleChannels::ColorInitializer::init(ParallelArray::Channel &channel) {
    auto &data = static_cast<ParallelArray::FloatChannel &>(channel).data;
    // Opaque white: red, green, blue and alpha are all 1.
    std::fill(data.begin(), data.end(), 1.0f);
}

ParticleChannels::ScaleInitializer &ParticleChannels::ScaleInitializer::get() {
    static ScaleInitializer instance;
    return instance;
}
void ParticleChannels::ScaleInitializer::init(ParallelArray::Channel &channel) {
    auto &data = static_cast<ParallelArray::FloatChannel &>(channel).data;
    std::fill(data.begin(), data.end(), 1.0f);
}

ParticleChannels::Rotation2dInitializer &ParticleChannels::Rotation2dInitializer::get() {
    static Rotation2dInitializer instance;
    return instance;
}
// Cosine 1 and sine 0, a rotation by zero degrees.
void ParticleChannels::Rotation2dInitializer::init(ParallelArray::Channel &channel) { fillRuns(channel, {1, 0}); }

ParticleChannels::Rotation3dInitializer &ParticleChannels::Rotation3dInitializer::get() {
    static Rotation3dInitializer instance;
    return instance;
}
void ParticleChannels::Rotation3dInitializer::init(ParallelArray::Channel &channel) {
    // The identity quaternion in x, y, z, w order.
    fillRuns(channel, {0, 0, 0, 1});
}

ParticleChannels::TextureRegionInitializer &ParticleChannels::TextureRegionInitializer::get() {
    static TextureRegionInitializer instance;
    return instance;
}
void ParticleChannels::TextureRegionInitializer::init(ParallelArray::Channel &channel) {
    // The whole texture, from (0, 0) to (1, 1), followed by a half width and half height of 0.5.
    fillRuns(channel, {0, 0, 1, 1, 0.5f, 0.5f});
}

} // namespace vuz::particles
