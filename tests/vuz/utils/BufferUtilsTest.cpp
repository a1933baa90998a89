/*
 * Exercises the native buffer helpers: creating buffers, copying into them, transforming vectors
 * in place, searching vertex lists and keeping count of unsafe buffers. Most tests set a position
 * or limit first, then check both the data written and where position and limit end up, since
 * these rules differ between the copy forms. Counts are given in elements, while strides are given
 * in bytes. The unsafe buffer tests share one running byte total, so they measure it against a
 * value taken at their start.
 */
#include "vuz/utils/BufferUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// Scale by 2 and translate by (10, 20, 30), in column order.
Matrix4 makeScaleMove() {
    Matrix4 m;
    // With columns stored one after another, the translation sits at indices 12 to 14, not at the
    // end of each row of four.
    const float values[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    std::copy(values, values + 16, m.val);
    return m;
}
// The two-dimensional counterpart scales by 2 and moves by (10, 20), with the translation at
// indices 6 and 7.
Matrix3 makeScaleMove3() {
    Matrix3 m;
    const float values[9] = {2, 0, 0, 0, 2, 0, 10, 20, 1};
    std::copy(values, values + 9, m.val);
    return m;
}
const Matrix4 scaleMove = makeScaleMove();
const Matrix3 scaleMove3 = makeScaleMove3();

// Reads by absolute index, so neither the buffer's position nor its limit is changed by looking at
// it.
std::vector<float> floatsOf(const FloatBuffer &buffer, int from, int count) {
    std::vector<float> values;
    for (int i = from; i < from + count; i++)
        values.push_back(buffer.get(i));
    return values;
}

TEST(BufferUtilsTest, NewBuffersAreZeroedNativeOrderViewsOfTheirBytes) {
    auto floats = BufferUtils::newFloatBuffer(4);
    EXPECT_EQ(floats->capacity(), 4);
    EXPECT_EQ(floats->limit(), 4);
    EXPECT_EQ(floats->position(), 0);
    EXPECT_EQ(floats->order(), Buffer::nativeOrder());
    EXPECT_EQ(floats->get(3), 0.0f);
    auto longs = BufferUtils::newLongBuffer(2);
    EXPECT_EQ(longs->capacity(), 2);
    // Index 1 counts longs, so bytes 8 to 15 change. All bits of -1 are set, which makes the
    // expected bytes the same in either byte order.
    longs->put(1, -1);
    std::vector<uint8_t> bytes(longs->address(), longs->address() + 16);
    EXPECT_EQ(bytes, std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255}));

    auto big = ByteBuffer::allocateDirect(8);
    EXPECT_EQ(big->order(), ByteOrder::BIG);
    big->putInt(0, 0x01020304);
    EXPECT_EQ(big->get(0), 1);
    EXPECT_EQ(big->asIntBuffer()->get(0), 0x01020304) << "a view takes its byte buffer's order";
    // Changing the order leaves the stored bytes 01 02 03 04 alone and only alters how they are
    // read, so the same int comes back reversed.
    big->order(ByteOrder::LITTLE);
    EXPECT_EQ(big->getInt(0), 0x04030201);
    // Eight bytes from index 1 would end at 9, one past the capacity.
    EXPECT_THROW(big->getLong(1), IndexException);
}

TEST(BufferUtilsTest, CopyOfFloatsSetsLimitAndPositionOfTheDestination) {
    const std::vector<float> src{1.5f, -2.0f, 3.25f, 9.0f};
    auto bytes = BufferUtils::newByteBuffer(16);
    bytes->position(8);
    // The limit of a byte buffer is in bytes: 3 floats give 12. The earlier position of 8 is
    // ignored, and the data starts at byte 0.
    BufferUtils::copy(src, *bytes, 3, 0);
    EXPECT_EQ(bytes->limit(), 12);
    EXPECT_EQ(bytes->position(), 0);
    EXPECT_EQ(std::memcmp(bytes->address(), src.data(), 12), 0);

    auto floats = BufferUtils::newFloatBuffer(8);
    floats->position(5);
    // Starting at source element 1, three floats are taken. The limit here is in floats, so it
    // becomes 3 rather than 12.
    BufferUtils::copy(src, *floats, 3, 1);
    EXPECT_EQ(floats->limit(), 3);
    EXPECT_EQ(floats->position(), 0);
    EXPECT_EQ(floatsOf(*floats, 0, 3), (std::vector<float>{-2.0f, 3.25f, 9.0f}));

    auto ints = BufferUtils::newIntBuffer(8);
    ints->limit(5);
    BufferUtils::copy(src, *ints, 2, 0);
    EXPECT_EQ(ints->limit(), 5) << "other kinds keep their limit";
}

TEST(BufferUtilsTest, CopyOfArraysWritesAtThePositionAndMovesTheLimit) {
    std::vector<int8_t> ten(10);
    for (int i = 0; i < 10; i++)
        ten[i] = static_cast<int8_t>(i + 1);
    auto bytes = BufferUtils::newByteBuffer(16);
    bytes->position(4);
    // This form keeps the position as the start of the data: 4 + 10 gives the limit 14, and byte 3
    // before it stays zero.
    BufferUtils::copy(ten, 0, *bytes, 10);
    EXPECT_EQ(bytes->limit(), 14);
    EXPECT_EQ(bytes->position(), 4);
    EXPECT_EQ(bytes->get(3), 0);
    EXPECT_EQ(bytes->get(4), 1);
    EXPECT_EQ(bytes->get(13), 10);

    const std::vector<int16_t> shorts{1, 2, 3, 4};
    auto floats = BufferUtils::newFloatBuffer(8);
    floats->position(2);
    // Four shorts fill 8 bytes, the room of two floats, so the limit is 2 + 2 = 4. The raw bytes
    // are copied, not converted to float values, and start at byte 8.
    BufferUtils::copy(shorts, 0, *floats, 4);
    EXPECT_EQ(floats->limit(), 4);
    EXPECT_EQ(std::memcmp(floats->address() + 8, shorts.data(), 8), 0);

    const std::vector<float> values{7, 8, 9};
    floats->limit(6).position(3);
    BufferUtils::copy(std::span<const float>(values), 1, 2, *floats);
    EXPECT_EQ(floats->limit(), 6) << "the (array, offset, count, buffer) forms leave limit and position";
    EXPECT_EQ(floats->position(), 3);
    EXPECT_EQ(floatsOf(*floats, 3, 2), (std::vector<float>{8, 9}));
}

TEST(BufferUtilsTest, CopyBetweenBuffersConvertsCountsThroughBytes) {
    auto src = BufferUtils::newFloatBuffer(4);
    for (int i = 0; i < 4; i++)
        src->put(i, static_cast<float>(i + 1));
    src->position(1);
    auto dst = BufferUtils::newByteBuffer(16);
    // The count is in source elements: two floats from position 1 become 8 bytes, which sets the
    // byte limit. The source position is read but not advanced.
    BufferUtils::copy(*src, *dst, 2);
    EXPECT_EQ(dst->limit(), 8);
    EXPECT_EQ(dst->position(), 0);
    EXPECT_EQ(src->position(), 1);
    EXPECT_EQ(std::memcmp(dst->address(), src->address() + 4, 8), 0);
}

// Copies, transforms and searches that would reach outside an array or buffer are refused before anything
// changes, instead of writing or reading past the native memory.
TEST(BufferUtilsTest, OutOfRangeCopiesTransformsAndSearchesAreRefused) {
    const std::vector<float> four{1, 2, 3, 4};
    auto bytes = BufferUtils::newByteBuffer(8);
    auto floats = BufferUtils::newFloatBuffer(4);
    auto ints = BufferUtils::newIntBuffer(2);
    struct Case {
        const char *name;
        std::function<void()> call;
        bool argument; // the limit check's argument error, else an index error
    };
    // Each case oversteps by its own count. For example, 3 floats need 12 bytes where 8 exist, and
    // two vectors of three floats need 6 where 4 exist. In the array transform, three vectors at a
    // stride of two floats need 6 of the 5 present.
    const Case cases[] = {
        {"limit beyond capacity", [&] { BufferUtils::copy(four, *bytes, 3, 0); }, true},
        {"source past its end", [&] { BufferUtils::copy(four, *floats, 2, 3); }, false},
        {"negative count", [&] { BufferUtils::copy(four, *floats, -1, 0); }, false},
        {"write past the capacity of another kind", [&] { BufferUtils::copy(four, *ints, 3, 0); }, false},
        {"array form past capacity", [&] { BufferUtils::copy(std::span<const float>(four), 0, 4, *ints); }, false},
        {"read past the source limit", [&] { BufferUtils::copy(*ints, *floats, 3); }, false},
        {"transform past the limit", [&] { BufferUtils::transform(*floats, 3, 12, 2, scaleMove); }, false},
        {"transform of an array",
         [&] {
             std::vector<float> data(5);
             BufferUtils::transform(std::span<float>(data), 2, 8, 3, scaleMove3);
         },
         false},
        {"search past the list", [&] { BufferUtils::findFloats(four, 8, *floats, 3); }, false},
        {"negative count of vertices", [&] { BufferUtils::findFloats(four, 8, four, -1); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share these buffers, so limits are reset and the marker 42 is written each
        // time. A refused call that had already written or moved a limit would show up in the
        // checks below.
        floats->clear();
        bytes->clear();
        floats->put(0, 42);
        if (c.argument)
            EXPECT_THROW(c.call(), ArgumentException);
        else
            EXPECT_THROW(c.call(), IndexException);
        EXPECT_EQ(floats->get(0), 42);
        EXPECT_EQ(floats->limit(), 4);
        EXPECT_EQ(bytes->limit(), 8);
    }
}

TEST(BufferUtilsTest, TransformsChangeVectorsInPlaceFromTheBufferPosition) {
    auto floats = BufferUtils::newFloatBuffer(12);
    for (int i = 0; i < 12; i++)
        floats->put(i, static_cast<float>(i));
    floats->position(3);
    // From position 3, (3, 4, 5) becomes (16, 28, 40) and (6, 7, 8) becomes (22, 34, 46). The
    // values before the position and after the second vector stay as they were.
    BufferUtils::transform(*floats, 3, 12, 2, scaleMove);
    EXPECT_EQ(floatsOf(*floats, 0, 10), (std::vector<float>{0, 1, 2, 16, 28, 40, 22, 34, 46, 9}));

    std::vector<float> quad{1, 2, 3, 1, 5, 5};
    // The fourth component 1 lets the translation apply, giving 2 * 1 + 10 = 12 for x, and itself
    // remains 1.
    BufferUtils::transform(std::span<float>(quad), 4, 16, 1, scaleMove);
    EXPECT_EQ(quad, (std::vector<float>{12, 24, 36, 1, 5, 5}));
    std::vector<float> pairs{1, 2, 0, 3, 4};
    // A stride of 12 bytes is three floats, so the third value of the first vertex is skipped and
    // the next pair starts at index 3.
    BufferUtils::transform(std::span<float>(pairs), 2, 12, 2, scaleMove3, 0);
    EXPECT_EQ(pairs, (std::vector<float>{12, 24, 0, 16, 28}));

    struct Refused {
        int dimensions;
        bool matrix4;
    };
    // The vector size must suit the matrix: 5 and 1 are refused for a Matrix4, and 4 for a
    // Matrix3. The exception carries no message, and the data must be untouched.
    for (Refused r : {Refused{5, true}, Refused{1, true}, Refused{4, false}}) {
        SCOPED_TRACE(r.dimensions);
        std::vector<float> data{1, 2, 3, 4};
        try {
            if (r.matrix4)
                BufferUtils::transform(std::span<float>(data), r.dimensions, 16, 1, scaleMove);
            else
                BufferUtils::transform(std::span<float>(data), r.dimensions, 16, 1, scaleMove3);
            ADD_FAILURE();
        } catch (const ArgumentException &e) {
            EXPECT_FALSE(e.getMessage());
        }
        EXPECT_EQ(data, (std::vector<float>{1, 2, 3, 4}));
    }
}

TEST(BufferUtilsTest, FindFloatsComparesExactlyOrWithinEpsilon) {
    const float nan = std::nanf("");
    struct Case {
        const char *name;
        std::vector<float> vertex, vertices;
        int stride, count;
        std::optional<float> epsilon;
        int64_t expected;
    };
    // The stride in whole floats is the number of values compared. A stride of 3 bytes gives 0
    // floats, so the first vertex matches at once. Without an epsilon, values match if they are
    // equal or have the same bits, which covers both -0 with 0 and NaN with itself. With an
    // epsilon, a difference must exceed it to count as a mismatch, and a NaN difference never
    // does.
    const Case cases[] = {
        {"zero vertices", {1, 1}, {1, 1}, 8, 0, {}, -1},
        {"stride under one float", {1}, {2, 3, 4}, 3, 3, {}, 0},
        {"minus zero matches zero", {0, 1}, {1, 1, -0.0f, 1}, 8, 2, {}, 1},
        {"no match", {5, 5}, {1, 1, 2, 2}, 8, 2, {}, -1},
        {"NaN matches only its own bits", {nan}, {1, nan}, 4, 2, {}, 1},
        {"within epsilon", {1, 1}, {1.005f, 0.995f}, 8, 1, 0.01f, 0},
        {"beyond epsilon", {1, 1}, {1.5f, 1}, 8, 1, 0.01f, -1},
        {"a NaN difference matches", {nan}, {3}, 4, 1, 0.01f, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int64_t found = c.epsilon ? BufferUtils::findFloats(c.vertex, c.stride, c.vertices, c.count, *c.epsilon)
                                  : BufferUtils::findFloats(c.vertex, c.stride, c.vertices, c.count);
        EXPECT_EQ(found, c.expected);
    }
    auto list = BufferUtils::newFloatBuffer(6);
    for (int i = 0; i < 6; i++)
        list->put(i, static_cast<float>(i % 3));
    // The list holds 0, 1, 2, 0, 1, 2. Ignoring this position would find (0, 1) at index 0 instead
    // of 1.
    list->position(1);
    auto vertex = BufferUtils::newFloatBuffer(2);
    vertex->put(0, 0).put(1, 1);
    EXPECT_EQ(BufferUtils::findFloats(*vertex, 8, *list, 2), 1) << "the list (1, 2), (0, 1) from its position";
    // Ignoring the vertex position would search for 0 and return 2 instead of 0.
    vertex->position(1);
    EXPECT_EQ(BufferUtils::findFloats(*vertex, 4, *list, 5), 0) << "the vertex (1) from its position";
}

// Derives directly from Buffer, so it is none of the concrete kinds that copy can handle.
class OddBuffer : public Buffer {
public:
    explicit OddBuffer(std::shared_ptr<Memory> memory) : Buffer(memory, memory->bytes(), 4, 0, ByteOrder::BIG) {}
};

TEST(BufferUtilsTest, ABufferOfNoKnownKindIsRefused) {
    OddBuffer odd(std::make_shared<Buffer::Memory>(4, true));
    const std::vector<float> one{1};
    try {
        BufferUtils::copy(one, odd, 1, 0);
        FAIL();
    } catch (const VuzRuntimeException &e) {
        // The message holds the full type name, so renaming this class or its namespaces changes
        // the expected text.
        EXPECT_STREQ(e.what(), "Can't copy to a vuz::(anonymous namespace)::OddBuffer instance");
    }
}

TEST(BufferUtilsTest, UnsafeBuffersAreCountedUntilDisposedOnce) {
    // The total covers the whole process, so only the difference from this value is meaningful.
    int32_t before = BufferUtils::getAllocatedBytesUnsafe();
    auto first = BufferUtils::newUnsafeByteBuffer(100);
    auto second = BufferUtils::newUnsafeByteBuffer(28);
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 128);
    EXPECT_EQ(first->order(), Buffer::nativeOrder());
    BufferUtils::clear(*first, 100);
    EXPECT_EQ(first->get(99), 0);
    first->position(3);
    // The unsafe address includes the position of 3, while the plain buffer address stays at the
    // start of the memory.
    EXPECT_EQ(BufferUtils::getUnsafeBufferAddress(*first), BufferUtils::getBufferAddress(first.get()) + 3);
    EXPECT_TRUE(BufferUtils::isUnsafeByteBuffer(first));

    BufferUtils::disposeUnsafeByteBuffer(first);
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 28);
    EXPECT_FALSE(BufferUtils::isUnsafeByteBuffer(first));
    // Two ways of not being registered: one buffer was already disposed, the other never came from
    // the unsafe call. Both must leave the remaining 28 bytes counted.
    for (const Ref<ByteBuffer> &stranger : {first, BufferUtils::newByteBuffer(4)}) {
        try {
            BufferUtils::disposeUnsafeByteBuffer(stranger);
            ADD_FAILURE();
        } catch (const ArgumentException &e) {
            EXPECT_STREQ(e.what(), "buffer not allocated with newUnsafeByteBuffer or already disposed");
        }
        EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 28);
    }
    EXPECT_FALSE(BufferUtils::isUnsafeByteBuffer(BufferUtils::newByteBuffer(4)));
    BufferUtils::disposeUnsafeByteBuffer(second);

    // Passing an existing buffer registers it as it is and adds its capacity of 12 to the total.
    auto adopted = BufferUtils::newUnsafeByteBuffer(BufferUtils::newByteBuffer(12));
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 12);
    BufferUtils::disposeUnsafeByteBuffer(adopted);
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe(), before);
}

// Refused with the registry's message, leaving the total as it was.
void expectDisposeRefused(const Ref<ByteBuffer> &buffer) {
    int32_t total = BufferUtils::getAllocatedBytesUnsafe();
    try {
        BufferUtils::disposeUnsafeByteBuffer(buffer);
        ADD_FAILURE() << "disposed";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "buffer not allocated with newUnsafeByteBuffer or already disposed");
    }
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe(), total);
}

// Many live buffers leave the registry in any order, each exactly once; the others stay registered, and a
// buffer registered twice is disposed twice.
TEST(BufferUtilsTest, UnsafeBuffersLeaveInAnyOrderOncePerRegistration) {
    const int32_t before = BufferUtils::getAllocatedBytesUnsafe();
    std::vector<Ref<ByteBuffer>> buffers;
    int32_t bytes = 0;
    for (int32_t i = 0; i < 3000; i++) {
        // Sizes run from 1 to 13, so taking off the size of a wrong buffer would usually show in
        // the total.
        buffers.push_back(BufferUtils::newUnsafeByteBuffer(1 + i % 13));
        bytes += 1 + i % 13;
    }
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, bytes);
    std::vector<size_t> order(buffers.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // A fixed seed keeps the order the same from run to run with the same library.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<bool> disposed(buffers.size());
    for (size_t k = 0; k < order.size(); k++) {
        size_t i = order[k];
        // The capacity has to be read before disposal, because it is 0 afterwards.
        bytes -= buffers[i]->capacity();
        BufferUtils::disposeUnsafeByteBuffer(buffers[i]);
        disposed[i] = true;
        // Scanning all 3000 buffers after each disposal would take nine million lookups. Every
        // 500th round gives six scans, 18,000 lookups.
        if (k % 500 == 0) {
            SCOPED_TRACE(k);
            expectDisposeRefused(buffers[i]);
            for (size_t j = 0; j < buffers.size(); j++)
                ASSERT_EQ(BufferUtils::isUnsafeByteBuffer(buffers[j]), !disposed[j]) << j;
        }
        ASSERT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, bytes);
    }

    auto twice = BufferUtils::newByteBuffer(8);
    // Registering one buffer twice counts its 8 bytes twice, and each registration needs its own
    // dispose.
    BufferUtils::newUnsafeByteBuffer(twice);
    BufferUtils::newUnsafeByteBuffer(twice);
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 16);
    BufferUtils::disposeUnsafeByteBuffer(twice);
    EXPECT_TRUE(BufferUtils::isUnsafeByteBuffer(twice));
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 8);
    // Its capacity is 0 once its memory went; the second dispose takes off what its registration counted.
    BufferUtils::disposeUnsafeByteBuffer(twice);
    EXPECT_FALSE(BufferUtils::isUnsafeByteBuffer(twice));
    expectDisposeRefused(twice);
    // Null is refused with the same message as an unregistered buffer, and the query below answers
    // false for it instead of throwing.
    expectDisposeRefused(nullptr);
    EXPECT_FALSE(BufferUtils::isUnsafeByteBuffer(nullptr));
    EXPECT_EQ(BufferUtils::getAllocatedBytesUnsafe() - before, 0);
}

} // namespace
} // namespace vuz
