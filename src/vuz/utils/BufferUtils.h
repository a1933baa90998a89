#pragma once
// The toolbox of native buffers: making them in native byte order, unsafe byte buffers released explicitly
// (with a registry and a running byte total), raw copies from arrays and buffers that set the destination's
// limit, in-place transforms of vertex data by a 4x4 or 3x3 matrix, and vertex search. The public operations
// check every range; the kernels behind them (the *Native functions, find, clear, ...) check nothing.

#include <cstdint>
#include <span>

#include "vuz/utils/ByteBuffer.h"

namespace vuz {

class Matrix3;
class Matrix4;

class BufferUtils {
public:
    BufferUtils() = delete;

    static Ref<ByteBuffer> newByteBuffer(int32_t numBytes);
    static Ref<ShortBuffer> newShortBuffer(int32_t numShorts);
    static Ref<CharBuffer> newCharBuffer(int32_t numChars);
    static Ref<IntBuffer> newIntBuffer(int32_t numInts);
    static Ref<LongBuffer> newLongBuffer(int32_t numLongs);
    static Ref<FloatBuffer> newFloatBuffer(int32_t numFloats);
    static Ref<DoubleBuffer> newDoubleBuffer(int32_t numDoubles);

    static Ref<ByteBuffer> newUnsafeByteBuffer(int32_t numBytes);
    // Registers a buffer made elsewhere (a codec's output) so that disposeUnsafeByteBuffer releases it.
    static Ref<ByteBuffer> newUnsafeByteBuffer(const Ref<ByteBuffer> &buffer);
    // Releases the buffer's memory; an argument error when it is not a registered unsafe buffer.
    static void disposeUnsafeByteBuffer(const Ref<ByteBuffer> &buffer);
    static bool isUnsafeByteBuffer(const Ref<ByteBuffer> &buffer);
    static int32_t getAllocatedBytesUnsafe();
    // The native address of the buffer's position.
    static int64_t getUnsafeBufferAddress(const Buffer &buffer);
    // Zeroes numBytes from the buffer's first byte (its position is not applied).
    static void clear(ByteBuffer &buffer, int32_t numBytes);

    // numFloats floats from src[offset] to dst's first element; dst's limit becomes numFloats (float buffer)
    // or numFloats * 4 (byte buffer), its position 0.
    static void copy(std::span<const float> src, Buffer &dst, int32_t numFloats, int32_t offset);
    // numElements elements from src[srcOffset] to dst's position; dst's limit becomes position + the bytes
    // copied in its elements.
    static void copy(std::span<const int8_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const int16_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const char16_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const int32_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const int64_t> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const float> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    static void copy(std::span<const double> src, int32_t srcOffset, Buffer &dst, int32_t numElements);
    // numElements elements from src[srcOffset] to dst's position; limit and position stay.
    static void copy(std::span<const char16_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst);
    static void copy(std::span<const int32_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst);
    static void copy(std::span<const int64_t> src, int32_t srcOffset, int32_t numElements, Buffer &dst);
    static void copy(std::span<const float> src, int32_t srcOffset, int32_t numElements, Buffer &dst);
    static void copy(std::span<const double> src, int32_t srcOffset, int32_t numElements, Buffer &dst);
    // numElements of src's elements from its position to dst's position; dst's limit becomes its position +
    // the bytes copied in its elements.
    static void copy(const Buffer &src, Buffer &dst, int32_t numElements);

    // Transforms count vectors of 2, 3 or 4 floats in place by a Matrix4, or of 2 or 3 floats by a Matrix3;
    // vector i starts at float offset / 4 + i * (strideInBytes / 4) after the buffer's position or the
    // array's element 0. Other dimensions: an argument error without message.
    static void transform(Buffer &data, int32_t dimensions, int32_t strideInBytes, int32_t count, const Matrix4 &matrix,
                          int32_t offset = 0);
    static void transform(std::span<float> data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                          const Matrix4 &matrix, int32_t offset = 0);
    static void transform(Buffer &data, int32_t dimensions, int32_t strideInBytes, int32_t count, const Matrix3 &matrix,
                          int32_t offset = 0);
    static void transform(std::span<float> data, int32_t dimensions, int32_t strideInBytes, int32_t count,
                          const Matrix3 &matrix, int32_t offset = 0);

    // The first of numVertices vertices (strideInBytes / 4 floats each) equal to vertex, or -1; buffers are
    // read from their position. The epsilon forms accept differences up to epsilon.
    static int64_t findFloats(const Buffer &vertex, int32_t strideInBytes, const Buffer &vertices, int32_t numVertices);
    static int64_t findFloats(std::span<const float> vertex, int32_t strideInBytes, const Buffer &vertices,
                              int32_t numVertices);
    static int64_t findFloats(const Buffer &vertex, int32_t strideInBytes, std::span<const float> vertices,
                              int32_t numVertices);
    static int64_t findFloats(std::span<const float> vertex, int32_t strideInBytes, std::span<const float> vertices,
                              int32_t numVertices);
    static int64_t findFloats(const Buffer &vertex, int32_t strideInBytes, const Buffer &vertices, int32_t numVertices,
                              float epsilon);
    static int64_t findFloats(std::span<const float> vertex, int32_t strideInBytes, const Buffer &vertices,
                              int32_t numVertices, float epsilon);
    static int64_t findFloats(const Buffer &vertex, int32_t strideInBytes, std::span<const float> vertices,
                              int32_t numVertices, float epsilon);
    static int64_t findFloats(std::span<const float> vertex, int32_t strideInBytes, std::span<const float> vertices,
                              int32_t numVertices, float epsilon);

    // The kernels: raw memory, no checks. Offsets into arrays count elements, into buffers bytes from the
    // native address (the position is not applied); transform and find take the data's first byte (a buffer's
    // native address or an array's element 0).
    static Ref<ByteBuffer> newDisposableByteBuffer(int32_t numBytes);
    static void freeMemory(ByteBuffer *buffer);
    static int64_t getBufferAddress(const Buffer *buffer);
    static void clear(ByteBuffer &buffer, int64_t numBytes);
    static void copyNative(const float *src, Buffer &dst, int32_t numFloats, int32_t offset);
    static void copyNative(const void *src, int32_t srcOffsetInBytes, Buffer &dst, int32_t dstOffset, int32_t numBytes);
    static void copyNative(const Buffer &src, int32_t srcOffset, Buffer &dst, int32_t dstOffset, int32_t numBytes);
    static void transformV4M4Native(void *data, int32_t strideInBytes, int32_t count, const float *matrix,
                                    int32_t offsetInBytes);
    static void transformV3M4Native(void *data, int32_t strideInBytes, int32_t count, const float *matrix,
                                    int32_t offsetInBytes);
    static void transformV2M4Native(void *data, int32_t strideInBytes, int32_t count, const float *matrix,
                                    int32_t offsetInBytes);
    static void transformV3M3Native(void *data, int32_t strideInBytes, int32_t count, const float *matrix,
                                    int32_t offsetInBytes);
    static void transformV2M3Native(void *data, int32_t strideInBytes, int32_t count, const float *matrix,
                                    int32_t offsetInBytes);
    static int64_t find(const void *vertex, int32_t vertexOffsetInBytes, int32_t strideInBytes, const void *vertices,
                        int32_t verticesOffsetInBytes, int32_t numVertices);
    static int64_t find(const void *vertex, int32_t vertexOffsetInBytes, int32_t strideInBytes, const void *vertices,
                        int32_t verticesOffsetInBytes, int32_t numVertices, float epsilon);

private:
    static void transform(Buffer *buffer, std::span<float> array, int32_t dimensions, int32_t strideInBytes,
                          int32_t count, const float *matrix, size_t matrixSize, int32_t offset);
};

} // namespace vuz
