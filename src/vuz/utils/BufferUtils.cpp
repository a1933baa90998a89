/*
 * Allocates native buffers, copies arrays and buffers into them, transforms packed float vectors
 * in place and searches vertex lists. The public methods check kinds and ranges first and then
 * hand raw addresses and byte offsets to kernels at the end, which check nothing themselves.
 * Buffer positions count elements, so they are shifted into bytes on the way down. Unsafe buffers
 * also pass through a shared registry and a byte counter, and each registration has to be matched
 * by one dispose.
 */
#include "vuz/utils/BufferUtils.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// The live unsafe buffers by identity, each with the bytes counted at each of its registrations (a buffer
// registered twice is disposed twice): finding one costs the same however many are alive.
struct UnsafeRegistry {
    // The buffer reference keeps a registered buffer alive, so its address, the map's key, can't
    // be reused by another object before the last dispose.
    struct Entry {
        Ref<ByteBuffer> buffer;
        std::vector<int32_t> counted;
    };
    // Guards the map and its entries only; the byte total is a separate atomic, so the two can
    // briefly disagree while another thread allocates or disposes.
    std::mutex lock;
    std::unordered_map<const ByteBuffer *, Entry> unsafeBuffers;

    void add(const Ref<ByteBuffer> &buffer, int32_t bytes) {
        std::lock_guard guard(lock);
        Entry &entry = unsafeBuffers[buffer.get()];
        // An empty list means that the lookup above has just created the entry, so the reference
        // is stored once and later registrations only add their byte count.
        if (entry.counted.empty()) entry.buffer = buffer;
        entry.counted.push_back(bytes);
    }
    // The bytes one registration of the buffer counted, which it then no longer holds; nothing when the buffer
    // is not registered. A dispose frees the memory at its first registration's, and a later one counts what
    // its own counted, not the capacity left (none).
    std::optional<int32_t> remove(const ByteBuffer *buffer) {
        std::lock_guard guard(lock);
        auto it = unsafeBuffers.find(buffer);
        if (it == unsafeBuffers.end()) return std::nullopt;
        // Takes the latest registration first. A 64-byte buffer registered twice holds {64, 64}:
        // each dispose takes back 64, although the capacity is 0 after the first.
        int32_t bytes = it->second.counted.back();
        it->second.counted.pop_back();
        // An entry exists only while it has a registration left; contains() relies on this, as it
        // looks for the key alone.
        if (it->second.counted.empty()) unsafeBuffers.erase(it);
        return bytes;
    }
    bool contains(const ByteBuffer *buffer) {
        std::lock_guard guard(lock);
        return unsafeBuffers.count(buffer) != 0;
    }
};

// Never destroyed: a process that exits with the game's objects still alive (an exit called from inside a
// library) disposes their buffers while the other statics go.
UnsafeRegistry &unsafeRegistry() {
    static UnsafeRegistry *instance = new UnsafeRegistry;
    return *instance;
}

// Sum of the bytes counted by the registrations not yet disposed; a buffer registered twice counts
// twice.
std::atomic<int32_t> allocatedUnsafe{0};

// The element shift of one of the seven buffer kinds, tested in the order byte, short or char, int, long,
// float, double.
int shiftOf(const Buffer &buffer) {
    // Doubles as the check that a buffer is of a supported kind: some callers drop the result and
    // want just the exception.
    if (dynamic_cast<const ByteBuffer *>(&buffer)) return 0;
    if (dynamic_cast<const ShortBuffer *>(&buffer) || dynamic_cast<const CharBuffer *>(&buffer)) return 1;
    if (dynamic_cast<const IntBuffer *>(&buffer)) return 2;
    if (dynamic_cast<const LongBuffer *>(&buffer)) return 3;
    if (dynamic_cast<const FloatBuffer *>(&buffer)) return 2;
    if (dynamic_cast<const DoubleBuffer *>(&buffer)) return 3;
    throw VuzRuntimeException("Can't copy to a " + typeNameOf(buffer) + " instance");
}

int64_t positionInBytes(const Buffer &buffer) {
    // Widened before the shift, so that a long buffer's position times 8 can't overflow 32 bits.
    return static_cast<int64_t>(buffer.position()) << shiftOf(buffer);
}
int64_t limitInBytes(const Buffer &buffer) {
    return static_cast<int64_t>(buffer.limit()) << shiftOf(buffer);
}
int64_t capacityInBytes(const Buffer &buffer) {
    return static_cast<int64_t>(buffer.capacity()) << shiftOf(buffer);
}

void checkBufferRange(int64_t from, int64_t count, int64_t size, const char *what) {
    // A range may end exactly at size, so an empty range at the very end passes. The sum is taken
    // in 64 bits and can't wrap for offsets and counts that began as 32-bit values.
    if (from < 0 || count < 0 || from + count > size)
        throw IndexException(std::string(what) + " range out of bounds: " + toText(from) + " + " + toText(count) +
                             " > " + toText(size));
}

void checkArray(size_t length, int32_t offset, int64_t count) {
    checkBufferRange(offset, count, static_cast<int64_t>(length), "Array");
}

// Writes reach up to the destination's capacity, reads up to the source's limit.
void checkWrite(const Buffer &buffer, int64_t fromByte, int64_t bytes) {
    checkBufferRange(fromByte, bytes, capacityInBytes(buffer), "Buffer");
}
void checkRead(const Buffer &buffer, int64_t fromByte, int64_t bytes) {
    checkBufferRange(fromByte, bytes, limitInBytes(buffer), "Buffer");
}

template <class T> void copyFromArray(std::span<const T> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    // The copy starts at the destination's position and ends with the limit just past the copied
    // data, the position unmoved, so the data can be read without a flip.
    int shift = shiftOf(dst);
    checkArray(src.size(), srcOffset, numElements);
    int64_t bytes = static_cast<int64_t>(numElements) * static_cast<int64_t>(sizeof(T));
    // Three floats are 12 bytes: in a short buffer at position 4 the new limit is 4 + (12 >> 1) =
    // 10, in a byte buffer at position 4 it is 16.
    int64_t newLimit = dst.position() + (bytes >> shift);
    dst.checkLimit(newLimit);
    // Needed beside the limit check because the shift rounds down: 3 bytes into an int buffer add
    // 0 to the limit, yet 3 bytes get written.
    checkWrite(dst, positionInBytes(dst), bytes);
    // Changed only after the checks have passed, so a refused copy leaves the destination as it
    // was.
    dst.limit(static_cast<int32_t>(newLimit));
    BufferUtils::copyNative(src.data(), srcOffset * static_cast<int32_t>(sizeof(T)), dst,
                            static_cast<int32_t>(positionInBytes(dst)), static_cast<int32_t>(bytes));
}

template <class T> void copyAtPosition(std::span<const T> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    // Called for its exception alone, so an unsupported kind is reported before a bad range.
    shiftOf(dst);
    checkArray(src.size(), srcOffset, numElements);
    int64_t bytes = static_cast<int64_t>(numElements) * static_cast<int64_t>(sizeof(T));
    // The limit is neither consulted nor moved: a copy may run past it up to the capacity, and the
    // caller sets the limit for reading.
    checkWrite(dst, positionInBytes(dst), bytes);
    BufferUtils::copyNative(src.data(), srcOffset * static_cast<int32_t>(sizeof(T)), dst,
                            static_cast<int32_t>(positionInBytes(dst)), static_cast<int32_t>(bytes));
}

template <class V> Ref<V> typedBuffer(int32_t count, int32_t size) {
    int64_t bytes = static_cast<int64_t>(count) * size;
    // Multiplied in 64 bits because a buffer's capacity is 32-bit: 300,000,000 longs need
    // 2,400,000,000 bytes, above 2,147,483,647, and are refused.
    if (bytes > INT32_MAX) throw ArgumentException("capacity too large: " + toText(bytes));
    Ref<ByteBuffer> buffer = ByteBuffer::allocateDirect(static_cast<int32_t>(bytes));
    buffer->order(Buffer::nativeOrder());
    // The byte buffer's own reference ends here, but a returned view shares the memory and keeps
    // it allocated.
    if constexpr (std::is_same_v<V, ByteBuffer>)
        return buffer;
    else if constexpr (std::is_same_v<V, ShortBuffer>)
        return buffer->asShortBuffer();
    else if constexpr (std::is_same_v<V, CharBuffer>)
        return buffer->asCharBuffer();
    else if constexpr (std::is_same_v<V, IntBuffer>)
        return buffer->asIntBuffer();
    else if constexpr (std::is_same_v<V, LongBuffer>)
        return buffer->asLongBuffer();
    else if constexpr (std::is_same_v<V, FloatBuffer>)
        return buffer->asFloatBuffer();
    else
        return buffer->asDoubleBuffer();
}

float loadFloat(const void *base, int64_t index) {
    float value;
    // memcpy asks for no float alignment and takes the bytes in the machine's order, whatever
    // order() the buffer reports.
    std::memcpy(&value, static_cast<const uint8_t *>(base) + index * 4, 4);
    return value;
}

void storeFloat(void *base, int64_t index, float value) {
    std::memcpy(static_cast<uint8_t *>(base) + index * 4, &value, 4);
}

// Applies f to each of count vectors of n floats, handing it the floats read and a place for the results.
template <int N, class F>
void forEachVector(void *data, int32_t strideInBytes, int32_t count, int32_t offsetInBytes, F f) {
    // Strides and offsets are turned into whole floats. With a stride of 20 and an offset of 4,
    // vectors start at floats 1, 6, 11 and so on, and the floats between them stay untouched.
    int64_t s = strideInBytes / 4, o = offsetInBytes / 4;
    for (int64_t i = 0; i < count; i++) {
        float v[N], r[N];
        for (int k = 0; k < N; k++)
            v[k] = loadFloat(data, o + i * s + k);
        // The results go to a separate array, since each component depends on the old values of
        // the others; they are written back only when the whole vector is done.
        f(v, r);
        for (int k = 0; k < N; k++)
            storeFloat(data, o + i * s + k, r[k]);
    }
}

template <class Match>
int64_t findVertex(const void *vertex, int32_t vertexOffsetInBytes, int32_t strideInBytes, const void *vertices,
                   int32_t verticesOffsetInBytes, int32_t numVertices, Match match) {
    // Candidates lie end to end, n floats each: with a stride of 12, candidate 2 starts 6 floats
    // after the list's start. The result is the candidate's number, not an offset, and the first
    // match wins.
    int64_t n = strideInBytes / 4, vo = vertexOffsetInBytes / 4, lo = verticesOffsetInBytes / 4;
    for (int64_t k = 0; k < numVertices; k++) {
        bool found = true;
        for (int64_t j = 0; j < n && found; j++)
            found = match(loadFloat(vertex, vo + j), loadFloat(vertices, lo + k * n + j));
        if (found) return k;
    }
    // Also the result for an empty list.
    return -1;
}

// The float range one search operand covers, checked against a buffer's limit (from its position) or an
// array's length.
struct Operand {
    // data is the address of element 0; the buffer's position is carried in offsetInBytes instead,
    // so the kernels must add it.
    const void *data;
    int32_t offsetInBytes;
};

Operand operand(const Buffer &buffer, int64_t floats) {
    // Bounded by the limit, so a vertex list that was just filled has to be flipped or rewound
    // with a fitting limit before it is searched.
    checkRead(buffer, positionInBytes(buffer), floats * 4);
    return {buffer.address(), static_cast<int32_t>(positionInBytes(buffer))};
}

Operand operand(std::span<const float> array, int64_t floats) {
    // Arrays have no position, so the range starts at element 0.
    checkArray(array.size(), 0, floats);
    return {array.data(), 0};
}

template <class A, class B>
int64_t search(const A &vertex, int32_t strideInBytes, const B &vertices, int32_t numVertices, const float *epsilon) {
    // The signs are tested first, so that the float counts computed below can't be negative.
    if (numVertices < 0) throw ArgumentException("numVertices cannot be negative: " + toText(numVertices));
    if (strideInBytes < 0) throw ArgumentException("strideInBytes cannot be negative: " + toText(strideInBytes));
    int64_t n = strideInBytes / 4;
    // With no candidates the vertex is never read, so it may be shorter than the stride.
    Operand one = operand(vertex, numVertices > 0 ? n : 0);
    Operand list = operand(vertices, n * numVertices);
    // A null epsilon selects exact comparison.
    if (epsilon)
        return BufferUtils::find(one.data, one.offsetInBytes, strideInBytes, list.data, list.offsetInBytes, numVertices,
                                 *epsilon);
    return BufferUtils::find(one.data, one.offsetInBytes, strideInBytes, list.data, list.offsetInBytes, numVertices);
}

} // namespace

// The second argument in this group is the element size in bytes and has to agree with the view's
// element shift, or the capacity would come out wrong: 10 doubles need 10 * 8 = 80 bytes.
Ref<ByteBuffer> BufferUtils::newByteBuffer(int32_t numBytes) {
    return typedBuffer<ByteBuffer>(numBytes, 1);
}
Ref<ShortBuffer> BufferUtils::newShortBuffer(int32_t numShorts) {
    return typedBuffer<ShortBuffer>(numShorts, 2);
}
Ref<CharBuffer> BufferUtils::newCharBuffer(int32_t numChars) {
    return typedBuffer<CharBuffer>(numChars, 2);
}
Ref<IntBuffer> BufferUtils::newIntBuffer(int32_t numInts) {
    return typedBuffer<IntBuffer>(numInts, 4);
}
Ref<LongBuffer> BufferUtils::newLongBuffer(int32_t numLongs) {
    return typedBuffer<LongBuffer>(numLongs, 8);
}
Ref<FloatBuffer> BufferUtils::newFloatBuffer(int32_t numFloats) {
    return typedBuffer<FloatBuffer>(numFloats, 4);
}
Ref<DoubleBuffer> BufferUtils::newDoubleBuffer(int32_t numDoubles) {
    return typedBuffer<DoubleBuffer>(numDoubles, 8);
}

Ref<ByteBuffer> BufferUtils::newUnsafeByteBuffer(int32_t numBytes) {
    // A negative size throws here, before the counter and the registry change. The memory is not
    // zeroed; clear() can do that.
    Ref<ByteBuffer> buffer = newDisposableByteBuffer(numBytes);
    // The allocation above starts as big-endian.
    buffer->order(Buffer::nativeOrder());
    allocatedUnsafe += numBytes;
    unsafeRegistry().add(buffer, numBytes);
    return buffer;
}

Ref<ByteBuffer> BufferUtils::newUnsafeByteBuffer(const Ref<ByteBuffer> &buffer) {
    if (!buffer) throw ArgumentException("buffer cannot be null.");
    // Takes over a buffer made elsewhere: its present capacity is what the matching dispose will
    // subtract, and that dispose frees its memory too.
    allocatedUnsafe += buffer->capacity();
    unsafeRegistry().add(buffer, buffer->capacity());
    return buffer;
}

void BufferUtils::disposeUnsafeByteBuffer(const Ref<ByteBuffer> &buffer) {
    // Removing first decides who may go on: when two threads dispose a buffer registered once, one
    // gets the count and the other the exception. A null buffer ends in the same exception.
    std::optional<int32_t> counted = buffer ? unsafeRegistry().remove(buffer.get()) : std::nullopt;
    if (!counted) throw ArgumentException("buffer not allocated with newUnsafeByteBuffer or already disposed");
    allocatedUnsafe -= *counted;
    // The registry may have just dropped its reference; the caller's one keeps the buffer object
    // alive for this call.
    freeMemory(buffer.get());
}

bool BufferUtils::isUnsafeByteBuffer(const Ref<ByteBuffer> &buffer) {
    return buffer && unsafeRegistry().contains(buffer.get());
}

int32_t BufferUtils::getAllocatedBytesUnsafe() {
    return allocatedUnsafe.load();
}

int64_t BufferUtils::getUnsafeBufferAddress(const Buffer &buffer) {
    // Address of the element at the position: an int buffer at position 3 gives its base plus 12.
    return getBufferAddress(&buffer) + positionInBytes(buffer);
}

void BufferUtils::clear(ByteBuffer &buffer, int32_t numBytes) {
    // Counts from byte 0, not from the position, and may pass the limit up to the capacity.
    checkWrite(buffer, 0, numBytes);
    // The cast selects the unchecked 64-bit overload; without it this method would call itself
    // without end.
    clear(buffer, static_cast<int64_t>(numBytes));
}

void BufferUtils::copy(std::span<const float> src, Buffer &dst, int32_t numFloats, int32_t offset) {
    shiftOf(dst);
    checkArray(src.size(), offset, numFloats);
    // Six floats set the limit to 24 in a byte buffer and to 6 in a float buffer; other kinds keep
    // the limit they had.
    int64_t newLimit = dst.limit();
    if (dynamic_cast<ByteBuffer *>(&dst))
        newLimit = static_cast<int64_t>(numFloats) * 4;
    else if (dynamic_cast<FloatBuffer *>(&dst))
        newLimit = numFloats;
    dst.checkLimit(newLimit);
    // For kinds that keep their limit this is the check that holds the write inside the memory.
    checkWrite(dst, 0, static_cast<int64_t>(numFloats) * 4);
    dst.limit(static_cast<int32_t>(newLimit));
    // Writes from the start of the buffer whatever its position was; offset counts floats in the
    // source array.
    copyNative(src.data(), dst, numFloats, offset);
    dst.position(0);
}

// In this group the count comes last, after the destination, and the copy moves the destination's
// limit to the end of the data. offset and count are in source elements, not bytes.
void BufferUtils::copy(std::span<const int8_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const int16_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const char16_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const int32_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const int64_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const float> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
void BufferUtils::copy(std::span<const double> src, int32_t srcOffset, Buffer &dst, int32_t numElements) {
    copyFromArray(src, srcOffset, dst, numElements);
}
// In this group the count comes before the destination, and that argument order alone selects the
// copy that leaves the limit untouched. Swapping the last two arguments at a call changes the
// behaviour, not just the style.
void BufferUtils::copy(std::span<const char16_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    copyAtPosition(src, srcOffset, numElements, dst);
}
void BufferUtils::copy(std::span<const int32_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    copyAtPosition(src, srcOffset, numElements, dst);
}
void BufferUtils::copy(std::span<const int64_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    copyAtPosition(src, srcOffset, numElements, dst);
}
void BufferUtils::copy(std::span<const float> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    copyAtPosition(src, srcOffset, numElements, dst);
}
void BufferUtils::copy(std::span<const double> src, int32_t srcOffset, int32_t numElements, Buffer &dst) {
    copyAtPosition(src, srcOffset, numElements, dst);
}

void BufferUtils::copy(const Buffer &src, Buffer &dst, int32_t numElements) {
    int dstShift = shiftOf(dst);
    // numElements counts source elements: 4 ints into a byte buffer at position 0 are 16 bytes and
    // set its limit to 16. The source keeps its position and limit.
    int64_t bytes = static_cast<int64_t>(numElements) << shiftOf(src);
    int64_t newLimit = dst.position() + (bytes >> dstShift);
    dst.checkLimit(newLimit);
    // Has to come before the limit changes below, as source and destination may be the same
    // buffer.
    checkRead(src, positionInBytes(src), bytes);
    checkWrite(dst, positionInBytes(dst), bytes);
    dst.limit(static_cast<int32_t>(newLimit));
    copyNative(src, static_cast<int32_t>(positionInBytes(src)), dst, static_cast<int32_t>(positionInBytes(dst)),
               static_cast<int32_t>(bytes));
}

void BufferUtils::transform(Buffer *buffer, std::span<float> array, int32_t dimensions, int32_t strideInBytes,
                            int32_t count, const float *matrix, size_t matrixSize, int32_t offset) {
    // The element count tells a 4x4 matrix from a 3x3 one; the latter takes vectors of 2 or 3
    // components only.
    bool m4 = matrixSize == 16;
    if (dimensions < 2 || dimensions > (m4 ? 4 : 3)) throw ArgumentException();
    // Both parts are bytes; an array has no position to add.
    int64_t kernelOffset = offset + (buffer ? positionInBytes(*buffer) : 0);
    void *data = buffer ? static_cast<void *>(buffer->address()) : static_cast<void *>(array.data());
    if (count > 0) {
        // The floats the vectors reach, from the first vector's start to the last one's end.
        int64_t o = kernelOffset / 4, span = static_cast<int64_t>(count - 1) * (strideInBytes / 4);
        // Three-component vectors with a stride of 20 and a count of 4 give a span of 3 * 5 = 15
        // and reach floats 0 to 17, so end is 18. The last vector needs just its own components,
        // not a full stride. min and max cover a negative stride, where the last vector lies
        // lowest.
        int64_t first = o + std::min<int64_t>(0, span), end = o + std::max<int64_t>(0, span) + dimensions;
        if (buffer)
            checkBufferRange(first * 4, (end - first) * 4, limitInBytes(*buffer), "Buffer");
        else
            checkArray(array.size(), static_cast<int32_t>(std::max<int64_t>(first, INT32_MIN)), end - first);
    }
    // With a count of 0 or less the range check is skipped and the kernel's loop does nothing.
    int32_t at = static_cast<int32_t>(kernelOffset);
    if (!m4) {
        if (dimensions == 3)
            transformV3M3Native(data, strideInBytes, count, matrix, at);
        else
            transformV2M3Native(data, strideInBytes, count, matrix, at);
    } else if (dimensions == 4) {
        transformV4M4Native(data, strideInBytes, count, matrix, at);
    } else if (dimensions == 3) {
        transformV3M4Native(data, strideInBytes, count, matrix, at);
    } else {
        transformV2M4Native(data, strideInBytes, count, matrix, at);
    }
}

void BufferUtils::transform(Buffer &data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                            const Matrix4 &matrix, int32_t offset) {
    // The empty span is ignored because a buffer is given; the array overloads pass a null buffer
    // instead.
    transform(&data, {}, dimensions, strideInBytes, count, matrix.val, 16, offset);
}
void BufferUtils::transform(std::span<float> data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                            const Matrix4 &matrix, int32_t offset) {
    transform(nullptr, data, dimensions, strideInBytes, count, matrix.val, 16, offset);
}
void BufferUtils::transform(Buffer &data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                            const Matrix3 &matrix, int32_t offset) {
    transform(&data, {}, dimensions, strideInBytes, count, matrix.val, 9, offset);
}
void BufferUtils::transform(std::span<float> data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                            const Matrix3 &matrix, int32_t offset) {
    transform(nullptr, data, dimensions, strideInBytes, count, matrix.val, 9, offset);
}

int64_t BufferUtils::findFloats(const Buffer &vertex, int32_t strideInBytes, const Buffer &vertices,
                                int32_t numVertices) {
    // The overloads cover each pairing of buffer and array; search() picks the matching operand()
    // for both sides.
    return search(vertex, strideInBytes, vertices, numVertices, nullptr);
}
int64_t BufferUtils::findFloats(std::span<const float> vertex, int32_t strideInBytes, const Buffer &vertices,
                                int32_t numVertices) {
    return search(vertex, strideInBytes, vertices, numVertices, nullptr);
}
int64_t BufferUtils::findFloats(const Buffer &vertex, int32_t strideInBytes, std::span<const float> vertices,
                                int32_t numVertices) {
    return search(vertex, strideInBytes, vertices, numVertices, nullptr);
}
int64_t BufferUtils::findFloats(std::span<const float> vertex, int32_t strideInBytes, std::span<const float> vertices,
                                int32_t numVertices) {
    return search(vertex, strideInBytes, vertices, numVertices, nullptr);
}
int64_t BufferUtils::findFloats(const Buffer &vertex, int32_t strideInBytes, const Buffer &vertices,
                                int32_t numVertices, float epsilon) {
    // Passed by address, since a null pointer stands for the exact search.
    return search(vertex, strideInBytes, vertices, numVertices, &epsilon);
}
int64_t BufferUtils::findFloats(std::span<const float> vertex, int32_t strideInBytes, const Buffer &vertices,
                                int32_t numVertices, float epsilon) {
    return search(vertex, strideInBytes, vertices, numVertices, &epsilon);
}
int64_t BufferUtils::findFloats(const Buffer &vertex, int32_t strideInBytes, std::span<const float> vertices,
                                int32_t numVertices, float epsilon) {
    return search(vertex, strideInBytes, vertices, numVertices, &epsilon);
}
int64_t BufferUtils::findFloats(std::span<const float> vertex, int32_t strideInBytes, std::span<const float> vertices,
                                int32_t numVertices, float epsilon) {
    return search(vertex, strideInBytes, vertices, numVertices, &epsilon);
}

// The kernels.

Ref<ByteBuffer> BufferUtils::newDisposableByteBuffer(int32_t numBytes) {
    if (numBytes < 0) throw ArgumentException("capacity < 0: (" + toText(numBytes) + " < 0)");
    // Uninitialised memory, unlike what a zeroed Memory would give; a size of 0 is allowed and
    // still gets a valid address.
    return make<ByteBuffer>(std::make_shared<Buffer::Memory>(numBytes, false), numBytes, ByteOrder::BIG);
}

void BufferUtils::freeMemory(ByteBuffer *buffer) {
    if (!buffer) return;
    // Frees the memory even while views still share it. A repeated call is harmless to the memory,
    // because release() works once.
    buffer->memory_->release();
    // The buffer itself can no longer reach the memory; its views must not be used either.
    buffer->capacity_ = buffer->limit_ = buffer->position_ = 0;
}

int64_t BufferUtils::getBufferAddress(const Buffer *buffer) {
    return buffer ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(buffer->address())) : 0;
}

void BufferUtils::clear(ByteBuffer &buffer, int64_t numBytes) {
    // Relies on the caller for the bound.
    std::memset(buffer.address(), 0, static_cast<size_t>(numBytes));
}

void BufferUtils::copyNative(const float *src, Buffer &dst, int32_t numFloats, int32_t offset) {
    // Goes to byte 0 of the destination; the position is not applied.
    std::memcpy(dst.address(), src + offset, static_cast<size_t>(static_cast<uint32_t>(numFloats) * 4u));
}

void BufferUtils::copyNative(const void *src, int32_t srcOffsetInBytes, Buffer &dst, int32_t dstOffset,
                             int32_t numBytes) {
    // Both offsets are bytes from the start, so a caller has already added the destination's
    // position.
    std::memcpy(dst.address() + dstOffset, static_cast<const uint8_t *>(src) + srcOffsetInBytes,
                static_cast<size_t>(numBytes));
}

void BufferUtils::copyNative(const Buffer &src, int32_t srcOffset, Buffer &dst, int32_t dstOffset, int32_t numBytes) {
    // memmove: a view and its byte buffer may share the memory.
    std::memmove(dst.address() + dstOffset, src.address() + srcOffset, static_cast<size_t>(numBytes));
}

void BufferUtils::transformV4M4Native(void *data, int32_t strideInBytes, int32_t count, const float *m,
                                      int32_t offsetInBytes) {
    forEachVector<4>(data, strideInBytes, count, offsetInBytes, [m](const float *v, float *r) {
        float x = v[0], y = v[1], z = v[2], w = v[3];
        // The matrix is stored column by column: m[0], m[4], m[8] and m[12] form the first row.
        r[0] = x * m[0] + y * m[4] + z * m[8] + w * m[12];
        r[1] = x * m[1] + y * m[5] + z * m[9] + w * m[13];
        r[2] = x * m[2] + y * m[6] + z * m[10] + w * m[14];
        r[3] = x * m[3] + y * m[7] + z * m[11] + w * m[15];
    });
}

void BufferUtils::transformV3M4Native(void *data, int32_t strideInBytes, int32_t count, const float *m,
                                      int32_t offsetInBytes) {
    forEachVector<3>(data, strideInBytes, count, offsetInBytes, [m](const float *v, float *r) {
        float x = v[0], y = v[1], z = v[2];
        // Takes w as 1, so m[12] to m[14] are added as the translation. The fourth row is not used
        // and there is no division by w.
        r[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
        r[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
        r[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
    });
}

void BufferUtils::transformV2M4Native(void *data, int32_t strideInBytes, int32_t count, const float *m,
                                      int32_t offsetInBytes) {
    forEachVector<2>(data, strideInBytes, count, offsetInBytes, [m](const float *v, float *r) {
        float x = v[0], y = v[1];
        // Takes z as 0 and w as 1, so the third column drops out and the transformed z is not
        // produced.
        r[0] = x * m[0] + y * m[4] + m[12];
        r[1] = x * m[1] + y * m[5] + m[13];
    });
}

void BufferUtils::transformV3M3Native(void *data, int32_t strideInBytes, int32_t count, const float *m,
                                      int32_t offsetInBytes) {
    forEachVector<3>(data, strideInBytes, count, offsetInBytes, [m](const float *v, float *r) {
        float x = v[0], y = v[1], z = v[2];
        // The same column storage with three rows: m[0], m[3] and m[6] form the first one. All
        // three components are multiplied, so nothing is added as a translation.
        r[0] = x * m[0] + y * m[3] + z * m[6];
        r[1] = x * m[1] + y * m[4] + z * m[7];
        r[2] = x * m[2] + y * m[5] + z * m[8];
    });
}

void BufferUtils::transformV2M3Native(void *data, int32_t strideInBytes, int32_t count, const float *m,
                                      int32_t offsetInBytes) {
    forEachVector<2>(data, strideInBytes, count, offsetInBytes, [m](const float *v, float *r) {
        float x = v[0], y = v[1];
        // Takes the third component as 1: with an identity matrix whose m[6] is 5 and m[7] is 2,
        // (1, 1) becomes (6, 3).
        r[0] = x * m[0] + y * m[3] + m[6];
        r[1] = x * m[1] + y * m[4] + m[7];
    });
}

int64_t BufferUtils::find(const void *vertex, int32_t vertexOffsetInBytes, int32_t strideInBytes, const void *vertices,
                          int32_t verticesOffsetInBytes, int32_t numVertices) {
    return findVertex(vertex, vertexOffsetInBytes, strideInBytes, vertices, verticesOffsetInBytes, numVertices,
                      [](float a, float b) { return rawBits(a) == rawBits(b) || a == b; });
}

int64_t BufferUtils::find(const void *vertex, int32_t vertexOffsetInBytes, int32_t strideInBytes, const void *vertices,
                          int32_t verticesOffsetInBytes, int32_t numVertices, float epsilon) {
    return findVertex(
        vertex, vertexOffsetInBytes, strideInBytes, vertices, verticesOffsetInBytes, numVertices,
        [epsilon](float a, float b) { return rawBits(a) == rawBits(b) || !((a > b ? a - b : b - a) > epsilon); });
}

} // namespace vuz
