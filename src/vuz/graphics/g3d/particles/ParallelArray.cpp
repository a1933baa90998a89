/*
 * Stores particle properties as parallel flat arrays, one per channel, all indexed by the same
 * particle number. Adding writes one run into each channel at index size and then raises size;
 * removing swaps the last live run into the gap, so live particles stay packed in 0 to size - 1.
 * Channels read size through their back pointer to the store, which ties the order of steps in
 * addElement to them. Channels are found by id with a linear search.
 */
#include "vuz/graphics/g3d/particles/ParallelArray.h"

#include <algorithm>

#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz::particles {
namespace {

// Exchanges the whole runs of particles i and k. With stride 3, i = 1 and k = 4, elements 3 to 5
// trade places with 12 to 14. Equal indices change nothing, which removing the last particle
// relies on.
template <class T> void swapRuns(std::vector<T> &data, int32_t stride, int32_t i, int32_t k) {
    const size_t a = static_cast<size_t>(i) * static_cast<size_t>(stride);
    const size_t b = static_cast<size_t>(k) * static_cast<size_t>(stride);
    for (size_t n = 0; n < static_cast<size_t>(stride); n++)
        std::swap(data[a + n], data[b + n]);
}

// A run starts at index * stride whatever the capacity, so existing particles keep their places
// when the array grows. New slots get T(), meaning zero or a null reference, not the values of the
// channel's initializer.
template <class T> void resizeKeeping(std::vector<T> &data, int32_t stride, int32_t capacity) {
    data.resize(static_cast<size_t>(stride) * static_cast<size_t>(capacity), T());
}

} // namespace

ParallelArray::FloatChannel::FloatChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity)
    : Channel(array, id, strideSize), data(static_cast<size_t>(strideSize) * static_cast<size_t>(capacity), 0.0f) {}

// The index is the position in values where this channel's run begins, not a particle number. The
// target particle is the store's size, so this must run before size is raised. Each value must
// hold a float.
void ParallelArray::FloatChannel::add(int32_t index, std::span<const Value> values) {
    const size_t base = static_cast<size_t>(array_->size) * static_cast<size_t>(strideSize);
    for (int32_t n = 0; n < strideSize; n++)
        data[base + static_cast<size_t>(n)] = unbox<float>(values[static_cast<size_t>(index + n)]);
}
void ParallelArray::FloatChannel::swap(int32_t i, int32_t k) { swapRuns(data, strideSize, i, k); }
void ParallelArray::FloatChannel::setCapacity(int32_t capacity) { resizeKeeping(data, strideSize, capacity); }

ParallelArray::IntChannel::IntChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity)
    : Channel(array, id, strideSize), data(static_cast<size_t>(strideSize) * static_cast<size_t>(capacity), 0) {}

void ParallelArray::IntChannel::add(int32_t index, std::span<const Value> values) {
    const size_t base = static_cast<size_t>(array_->size) * static_cast<size_t>(strideSize);
    for (int32_t n = 0; n < strideSize; n++)
        data[base + static_cast<size_t>(n)] = unbox<int32_t>(values[static_cast<size_t>(index + n)]);
}
void ParallelArray::IntChannel::swap(int32_t i, int32_t k) { swapRuns(data, strideSize, i, k); }
void ParallelArray::IntChannel::setCapacity(int32_t capacity) { resizeKeeping(data, strideSize, capacity); }

ParallelArray::ObjectChannel::ObjectChannel(ParallelArray &array, int32_t id, int32_t strideSize, int32_t capacity)
    : Channel(array, id, strideSize), data(static_cast<size_t>(strideSize) * static_cast<size_t>(capacity)) {}

void ParallelArray::ObjectChannel::add(int32_t index, std::span<const Value> values) {
    const size_t base = static_cast<size_t>(array_->size) * static_cast<size_t>(strideSize);
    for (int32_t n = 0; n < strideSize; n++)
        data[base + static_cast<size_t>(n)] = unbox<Ref<Object>>(values[static_cast<size_t>(index + n)]);
}
// Only the references trade places, so after a removal the dropped particle's object is still held
// in the slot just past the live ones.
void ParallelArray::ObjectChannel::swap(int32_t i, int32_t k) { swapRuns(data, strideSize, i, k); }
void ParallelArray::ObjectChannel::setCapacity(int32_t capacity) { resizeKeeping(data, strideSize, capacity); }

Ref<ParallelArray::Channel> ParallelArray::addChannel(const ChannelDescriptor &descriptor,
                                                      ChannelInitializer *initializer) {
    // An id already present wins: its channel comes back with its data untouched and the
    // initializer is not run. Users of one id must therefore agree on type and count.
    if (Ref<Channel> existing = getChannel(descriptor)) return existing;
    Ref<Channel> channel = allocateChannel(descriptor);
    if (initializer) initializer->init(*channel);
    arrays.add(channel);
    return channel;
}

// Sizes the new channel for the full capacity, not for the live particles, so adding elements
// never has to grow it.
Ref<ParallelArray::Channel> ParallelArray::allocateChannel(const ChannelDescriptor &descriptor) {
    switch (descriptor.type) {
    case ElementType::Float:
        return make<FloatChannel>(*this, descriptor.id, descriptor.count, capacity);
    case ElementType::Int:
        return make<IntChannel>(*this, descriptor.id, descriptor.count, capacity);
    default:
        return make<ObjectChannel>(*this, descriptor.id, descriptor.count, capacity);
    }
}

// Moving the last channel into the hole also changes the order in which addElement expects its
// values.
void ParallelArray::removeArray(int32_t id) { arrays.removeIndex(findIndex(id)); }

void ParallelArray::addElement(std::span<const Value> values) {
    // Checked before any channel is written, so a full store is left unchanged by the throw.
    if (size == capacity) throw VuzRuntimeException("Capacity reached, cannot add other elements");
    // Running offset into values. With strides 3 and 1, the first channel takes values 0 to 2 and
    // the second takes value 3.
    int32_t k = 0;
    for (const Ref<Channel> &channel : arrays) {
        channel->add(k, values);
        k += channel->strideSize;
    }
    // Raised only after every channel has written, because each add uses size as its target index.
    size++;
}

// The index must be that of a live particle. With size 5, removing 1 puts particle 4 at index 1
// and leaves size 4, so order is not kept and a forward loop must look at the same index again.
void ParallelArray::removeElement(int32_t index) {
    const int32_t last = size - 1;
    for (const Ref<Channel> &channel : arrays)
        channel->swap(index, last);
    size = last;
}

Ref<ParallelArray::Channel> ParallelArray::getChannel(const ChannelDescriptor &descriptor) const {
    for (const Ref<Channel> &channel : arrays)
        if (channel->id == descriptor.id) return channel;
    return nullptr;
}

// Drops the channels themselves as well as the particles, while capacity stays. Channels have to
// be added again before elements can carry values.
void ParallelArray::clear() {
    arrays.clear();
    size = 0;
}

// Leaves size alone, so requested must not be below it. Resizing can move the arrays, so pointers
// or iterators into a channel's data must be fetched again.
void ParallelArray::setCapacity(int32_t requested) {
    if (capacity == requested) return;
    for (const Ref<Channel> &channel : arrays)
        channel->setCapacity(requested);
    capacity = requested;
}

// Returns a position in arrays, which can change after a removal, or -1 when no channel has the
// id.
int32_t ParallelArray::findIndex(int32_t id) const {
    for (int32_t i = 0; i < arrays.size; i++)
        if (arrays.items[static_cast<size_t>(i)]->id == id) return i;
    return -1;
}

} // namespace vuz::particles
