#pragma once
// The particle store of one controller: a structure of arrays in which a particle is an index and each
// property lives in a channel, one flat array holding a fixed run of values per particle.
//
//     ParallelArray store(100);
//     auto life = store.addChannel<ParallelArray::FloatChannel>(ParticleChannels::Life);
//     life->data[i * life->strideSize + ParticleChannels::CurrentLifeOffset] = 500;

#include <cstdint>
#include <span>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz::particles {

class ParallelArray : public Object {
public:
    // What a channel holds: floats, ints or object references.
    enum class ElementType { Float, Int, Object };

    // Names a channel: stores agree on a channel by its id.
    class ChannelDescriptor {
    public:
        int32_t id;
        ElementType type;
        int32_t count;
        constexpr ChannelDescriptor(int32_t id, ElementType type, int32_t count) : id(id), type(type), count(count) {}
    };

    // One property of every particle: particle i owns data[i * strideSize] .. data[i * strideSize + strideSize - 1].
    class Channel : public Object {
    public:
        const int32_t id;
        const int32_t strideSize;
        Channel(ParallelArray &array, int32_t id, int32_t strideSize) : id(id), strideSize(strideSize), array_(&array) {}
        // Writes values[index .. index + strideSize - 1] into the run of particle size of the store.
        virtual void add(int32_t index, std::span<const Value> values) = 0;
        virtual void swap(int32_t i, int32_t k) = 0;
        virtual void setCapacity(int32_t capacity) = 0;

    protected:
        ParallelArray *array_;
    };
    class FloatChannel : public Channel {
    public:
        std::vector<float> data;
        FloatChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity);
        void add(int32_t index, std::span<const Value> values) override;
        void swap(int32_t i, int32_t k) override;
        void setCapacity(int32_t capacity) override;
    };
    class IntChannel : public Channel {
    public:
        std::vector<int32_t> data;
        IntChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity);
        void add(int32_t index, std::span<const Value> values) override;
        void swap(int32_t i, int32_t k) override;
        void setCapacity(int32_t capacity) override;
    };
    // References the store does not own: the components that fill the slots manage the objects.
    class ObjectChannel : public Channel {
    public:
        std::vector<Ref<Object>> data;
        ObjectChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity);
        void add(int32_t index, std::span<const Value> values) override;
        void swap(int32_t i, int32_t k) override;
        void setCapacity(int32_t capacity) override;
        template <class T> Ref<T> get(int32_t index) const {
            return std::static_pointer_cast<T>(data[static_cast<size_t>(index)]);
        }
    };
    // Gives a freshly created channel its starting values.
    class ChannelInitializer {
    public:
        virtual ~ChannelInitializer() = default;
        virtual void init(Channel &channel) = 0;
    };

    // The channels in the order they were added (a removal moves the last into the hole).
    Array<Ref<Channel>> arrays{false, 2};
    int32_t capacity;
    int32_t size = 0;

    explicit ParallelArray(int32_t capacity) : capacity(capacity) {}

    // The existing channel of the descriptor's id, or a new one, initialised when an initializer is given.
    virtual Ref<Channel> addChannel(const ChannelDescriptor &descriptor, ChannelInitializer *initializer = nullptr);
    template <class C> Ref<C> addChannel(const ChannelDescriptor &descriptor, ChannelInitializer *initializer = nullptr) {
        return std::static_pointer_cast<C>(addChannel(descriptor, initializer));
    }
    virtual void removeArray(int32_t id);
    // One value per channel slot, channels in order; "Capacity reached, cannot add other elements" when full.
    virtual void addElement(std::span<const Value> values);
    // Swaps the particle with the last live one in every channel, then drops the last.
    virtual void removeElement(int32_t index);
    // The channel of the descriptor's id, or null.
    virtual Ref<Channel> getChannel(const ChannelDescriptor &descriptor) const;
    template <class C> Ref<C> getChannel(const ChannelDescriptor &descriptor) const {
        return std::static_pointer_cast<C>(getChannel(descriptor));
    }
    virtual void clear();
    virtual void setCapacity(int32_t capacity);
    int32_t findIndex(int32_t id) const;

private:
    Ref<Channel> allocateChannel(const ChannelDescriptor &descriptor);
};

} // namespace vuz::particles
