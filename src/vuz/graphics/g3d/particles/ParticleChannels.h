#pragma once
// The channels particle components share: one descriptor per well-known property with a fixed id, the offsets
// of the values inside a particle's run, a per-controller counter of ids for private interpolation channels,
// and the initializers that give new channels neutral values.

#include "vuz/graphics/g3d/particles/ParallelArray.h"

namespace vuz::particles {

class ParticleChannels {
public:
    using Descriptor = ParallelArray::ChannelDescriptor;
    using Type = ParallelArray::ElementType;

    // Ids 0 to 12 belong to the shared descriptors; private ids start after them.
    static inline int32_t currentGlobalId = 13;

    static inline Descriptor Life{0, Type::Float, 3};
    static inline Descriptor Position{1, Type::Float, 3};
    static inline Descriptor PreviousPosition{2, Type::Float, 3};
    static inline Descriptor Color{3, Type::Float, 4};
    static inline Descriptor TextureRegion{4, Type::Float, 6};
    static inline Descriptor Rotation2D{5, Type::Float, 2};
    static inline Descriptor Rotation3D{6, Type::Float, 4};
    static inline Descriptor Scale{7, Type::Float, 1};
    static inline Descriptor ModelInstance{8, Type::Object, 1};
    static inline Descriptor ParticleController{9, Type::Object, 1};
    static inline Descriptor Acceleration{10, Type::Float, 3};
    static inline Descriptor AngularVelocity2D{11, Type::Float, 1};
    static inline Descriptor AngularVelocity3D{12, Type::Float, 3};
    // Given a fresh id before each use, so every component gets a channel of its own.
    static inline Descriptor Interpolation{-1, Type::Float, 2};
    static inline Descriptor Interpolation4{-1, Type::Float, 4};
    static inline Descriptor Interpolation6{-1, Type::Float, 6};

    static constexpr int32_t CurrentLifeOffset = 0, TotalLifeOffset = 1, LifePercentOffset = 2;
    static constexpr int32_t RedOffset = 0, GreenOffset = 1, BlueOffset = 2, AlphaOffset = 3;
    static constexpr int32_t XOffset = 0, YOffset = 1, ZOffset = 2, WOffset = 3;
    static constexpr int32_t UOffset = 0, VOffset = 1, U2Offset = 2, V2Offset = 3, HalfWidthOffset = 4,
                             HalfHeightOffset = 5;
    static constexpr int32_t CosineOffset = 0, SineOffset = 1;
    static constexpr int32_t InterpolationStartOffset = 0, InterpolationDiffOffset = 1;
    static constexpr int32_t VelocityStrengthStartOffset = 0, VelocityStrengthDiffOffset = 1;
    static constexpr int32_t VelocityThetaStartOffset = 0, VelocityThetaDiffOffset = 1, VelocityPhiStartOffset = 2,
                             VelocityPhiDiffOffset = 3;

    int32_t currentId = 0;

    ParticleChannels() { resetIds(); }
    virtual ~ParticleChannels() = default;
    virtual int32_t newId() { return currentId++; }
    virtual void resetIds() { currentId = currentGlobalId; }
    static int32_t newGlobalId() { return currentGlobalId++; }

    // Fill a float channel's whole array, every particle the store can hold.
    class ColorInitializer : public ParallelArray::ChannelInitializer {
    public:
        static ColorInitializer &get();
        void init(ParallelArray::Channel &channel) override;
    };
    class ScaleInitializer : public ParallelArray::ChannelInitializer {
    public:
        static ScaleInitializer &get();
        void init(ParallelArray::Channel &channel) override;
    };
    class Rotation2dInitializer : public ParallelArray::ChannelInitializer {
    public:
        static Rotation2dInitializer &get();
        void init(ParallelArray::Channel &channel) override;
    };
    class Rotation3dInitializer : public ParallelArray::ChannelInitializer {
    public:
        static Rotation3dInitializer &get();
        void init(ParallelArray::Channel &channel) override;
    };
    class TextureRegionInitializer : public ParallelArray::ChannelInitializer {
    public:
        static TextureRegionInitializer &get();
        void init(ParallelArray::Channel &channel) override;
    };
};

} // namespace vuz::particles
