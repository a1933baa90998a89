/*
 * Feeds hand-written UBJSON bytes to the reader and compares the resulting tree, or the chain of
 * exceptions, with a text. Two helpers do this for the tables: one renders a parsed tree, the
 * other renders a failure together with its cause. The remaining tests cover misbehaving streams,
 * the nesting limit, how much input is consumed, the links between siblings, parsing from files
 * and closing the stream.
 */
#include "vuz/utils/UBJsonReader.h"

#include <gtest/gtest.h>

#include "support/Bytes.h"
#include "support/ErrorMessage.h"
#include "support/MiscountingStream.h"
#include "support/TempFiles.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/DataInputStream.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

using test::bytesOf;

// Gives the root's type name, a space and its content, so one string pins both: the byte 'T' gives
// "booleanValue true". Plain values use their string form, with "null" standing in for an absent
// one; arrays and objects are written as JSON.
std::string readAs(std::vector<int8_t> bytes, bool oldFormat = true) {
    ByteArrayInputStream input(std::move(bytes));
    UBJsonReader reader;
    reader.oldFormat = oldFormat;
    Ref<JsonValue> root = reader.parse(input);
    std::string kind(JsonValue::nameOf(root->type()));
    return kind + " " +
           (root->isValue() ? root->asString().value_or("null") : *root->toJson(JsonWriter::OutputType::json));
}

// A SerializationException is shown by its cause alone, because the cause tells the cases apart.
// Other exceptions are shown without that wrapper, so an error that escapes unwrapped does not
// match the table.
std::string failureOf(std::vector<int8_t> bytes) {
    ByteArrayInputStream input(std::move(bytes));
    try {
        UBJsonReader().parse(input);
    } catch (const SerializationException &e) {
        return "SerializationException(" + exceptionToString(e.getCause()) + ")";
    } catch (const std::exception &e) {
        // Takes the exception in flight, which keeps its real type, where e is seen only as its
        // base class.
        return exceptionToString(std::current_exception());
    }
    // This text equals no expected message, so a parse that wrongly succeeds fails its row.
    return "(nothing raised)";
}

// The flag matters for integer values: 'i' holds two bytes in the old format and one in the new,
// 'I' four and two.
struct UBJsonCase {
    std::vector<int8_t> bytes;
    bool oldFormat;
    const char *tree;
};

// The wider old-format 'i' applies to values only: in [1,true] it takes the bytes 0 and 1, while a
// length or count behind 'i' is a single byte even then. A string 'S' may also carry a bare
// four-byte length without a marker. An 'A' array with count -1 comes out empty, and bytes after
// the finished root are ignored.
TEST(UBJsonReaderTest, ReadsEachMarker) {
    // 'T' elements take no bytes of their own, so the x and y in the counted 'A' row are there
    // only to keep the stream from being empty. Without them the same array is refused in the next
    // test.
    const UBJsonCase cases[] = {
        {bytesOf({'i', 0x80}), false, "longValue -128"},
        {bytesOf({'i', 0x80, 0x00}), true, "longValue -32768"},
        {bytesOf({'I', 0x80, 0x00}), false, "longValue -32768"},
        {bytesOf({'I', 0xFF, 0xFF, 0xFF, 0xFE}), true, "longValue -2"},
        {bytesOf({'B', 0xFF}), true, "longValue 255"},
        {bytesOf({'U', 0x80}), true, "longValue 128"},
        {bytesOf({'C', 0x00, 0x41}), true, "longValue 65"},
        {bytesOf({'l', 0x80, 0, 0, 0}), true, "longValue -2147483648"},
        {bytesOf({'L', 0, 0, 0, 1, 0, 0, 0, 0}), true, "longValue 4294967296"},
        {bytesOf({'d', 0x3F, 0xC0, 0, 0}), true, "doubleValue 1.5"},
        {bytesOf({'D', 0x40, 0x04, 0, 0, 0, 0, 0, 0}), true, "doubleValue 2.5"},
        {bytesOf({'Z'}), true, "nullValue null"},
        {bytesOf({'T'}), true, "booleanValue true"},
        {bytesOf({'F'}), true, "booleanValue false"},
        {bytesOf({'s', 3, 'a', 'b', 'c'}), true, "stringValue abc"},
        {bytesOf({'s', 0}), true, "stringValue "},
        {bytesOf({'s', 2, 0xC3, 0xA9}), true, "stringValue \xC3\xA9"},
        {bytesOf({'s', 1, 0xFF}), true, "stringValue \xEF\xBF\xBD"},
        {bytesOf({'S', 'i', 2, 'h', 'i'}), true, "stringValue hi"},
        {bytesOf({'S', 0, 0, 0, 2, 'h', 'i'}), true, "stringValue hi"},
        {bytesOf({'[', 'i', 0, 1, 'T', ']'}), true, "array [1,true]"},
        {bytesOf({'[', ']'}), true, "array []"},
        {bytesOf({'[', '#', 'i', 0}), true, "array []"},
        {bytesOf({'[', '$', 'l', '#', 'i', 2, 0, 0, 0, 1, 0, 0, 0, 2}), true, "array [1,2]"},
        {bytesOf({'[', '#', 'i', 2, 'T', 'U', 5}), true, "array [true,5]"},
        // Elements are read only while the stream holds bytes.
        {bytesOf({'[', 'T'}), true, "array []"},
        {bytesOf({'[', '$', 'U', 'U', 1, 2, 3}), true, "array [1,2,3]"},
        {bytesOf({'{', 'i', 1, 'a', 'T', 'i', 1, 'b', 'U', 7, '}'}), true, "object {\"a\":true,\"b\":7}"},
        {bytesOf({'{', 's', 1, 'a', 'T', 's', 1, 'b', 'F', '}'}), true, "object {\"a\":true,\"b\":false}"},
        {bytesOf({'{', '$', 'U', '#', 'i', 2, 'i', 1, 'x', 5, 'i', 1, 'y', 6}), true, "object {\"x\":5,\"y\":6}"},
        {bytesOf({'{', '#', 'i', 0}), true, "object {}"},
        {bytesOf({'{', '}'}), true, "object {}"},
        {bytesOf({'a', 'U', 3, 1, 2, 3}), true, "array [1,2,3]"},
        {bytesOf({'A', 'T', 0, 0, 0, 2, 'x', 'y'}), true, "array [true,true]"},
        {bytesOf({'A', 'T', 0xFF, 0xFF, 0xFF, 0xFF}), true, "array []"},
        {bytesOf({'[', '[', '{', '}', ']', ']'}), true, "array [[{}]]"},
        {bytesOf({'T', 'x', 'y'}), true, "booleanValue true"},
    };
    // The expected tree doubles as the trace, so a failing row can be found by its text.
    for (const UBJsonCase &c : cases) {
        SCOPED_TRACE(c.tree);
        EXPECT_EQ(readAs(c.bytes, c.oldFormat), c.tree);
    }
}

// Bad markers and lengths end in a VuzRuntimeException, input that stops too early in an
// EOFException, and both arrive wrapped in a SerializationException. A length of -1 is refused for
// a string. Compare {'[', 'U', 5} here with {'[', 'T'} above: after 'T' the stream is already
// empty and the array ends quietly, but after 'U' a byte remains, so the element is read and the
// next marker is then missing.
TEST(UBJsonReaderTest, RefusesBadMarkersLengthsAndCounts) {
    // The huge counts are the largest int32_t, 2147483647, and the eight bytes starting with 0x7F,
    // which make 9151314442816847872. Both are announced with hardly any data behind them.
    const std::pair<std::vector<int8_t>, const char *> cases[] = {
        // Malformed bytes fail with the error every JSON reader's stream entry promises.
        {bytesOf({'x'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({']'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'S', 'l', 0xFF, 0xFF, 0xFF, 0xFF}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type, string expected)"},
        {bytesOf({'N'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'H', 1, '1'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'[', 'N', ']'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'[', '#', 'x', 'T'}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'[', '#', 'l', 0xFF, 0xFF, 0xFF, 0xFF, 'T'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'{', 'x', 1, 'a', 'T', '}'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type, string expected)"},
        {bytesOf({'{', 'l', 0xFF, 0xFF, 0xFF, 0xFF, 'T', '}'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type, string expected)"},
        {bytesOf({'S', 'L', 0, 0, 0, 0, 0x80, 0, 0, 0, 'x'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type, string expected)"},
        {bytesOf({'S', 0x80, 0, 0, 0, 'x'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type, string expected)"},
        // A typed array without a count whose elements take no bytes would never end.
        {bytesOf({'[', '$', 'Z', 'Z', 'Z'}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        // Counts and lengths beyond what the stream holds.
        {bytesOf({'[', '$', 'Z', '#', 'l', 0x7F, 0xFF, 0xFF, 0xFF}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'A', 'Z', 0x7F, 0xFF, 0xFF, 0xFF}),
         "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({'[', '#', 'l', 0x7F, 0xFF, 0xFF, 0xFF, 'T'}),
         "SerializationException(vuz::EOFException: Input ends before the 2147483647 elements announced)"},
        {bytesOf({'A', 'U', 0x7F, 0xFF, 0xFF, 0xFF, 1}),
         "SerializationException(vuz::EOFException: Input ends before the 2147483647 elements announced)"},
        {bytesOf({'{', '#', 'L', 0x7F, 0, 0, 0, 0, 0, 0, 0, 'i'}),
         "SerializationException(vuz::EOFException: Input ends before the 9151314442816847872 elements announced)"},
        {bytesOf({'S', 'l', 0x7F, 0xFF, 0xFF, 0xFF, 'x'}),
         "SerializationException(vuz::EOFException: Input ends before the 2147483647 bytes of a string)"},
        {bytesOf({'s', 5, 'a'}),
         "SerializationException(vuz::EOFException: Input ends before the 5 bytes of a string)"},
        // The stream ends inside a value or before a closing bracket.
        {bytesOf({'l', 0, 0}), "SerializationException(vuz::EOFException: Input ends after 2 of 4 bytes)"},
        {bytesOf({'[', 'U', 5}), "SerializationException(vuz::EOFException: Input ends after 0 of 1 bytes)"},
        {bytesOf({'A', 'T', 0, 0, 0, 2}), "SerializationException(vuz::VuzRuntimeException: Unrecognized data type)"},
        {bytesOf({}), "SerializationException(vuz::EOFException: Input ends after 0 of 1 bytes)"},
    };
    for (const auto &[bytes, message] : cases) {
        SCOPED_TRACE(message);
        // The whole text is compared, so the wrapper, the type of the cause and its message must
        // all match.
        EXPECT_EQ(failureOf(bytes), message);
    }
}

// A stream that gives 0 for a buffer with room, or a negative count other than the end's, ends the parse with
// an error instead of being read again and again (or its count taken for bytes).
TEST(UBJsonReaderTest, AStreamThatMiscountsItsReadsEndsTheParseWithAnError) {
    // The usual end-of-stream count of -1 is left out on purpose, since it is a legitimate answer.
    for (int32_t count : {0, -5}) {
        SCOPED_TRACE(count);
        test::MiscountingStream input(count);
        try {
            UBJsonReader().parse(input);
            // FAIL returns from the test rather than throwing, so the handler below cannot swallow
            // it.
            FAIL() << "nothing raised";
        } catch (const SerializationException &e) {
            // The buffer is one byte long because the very first read, for the root's marker,
            // already goes wrong.
            EXPECT_EQ(exceptionToString(e.getCause()),
                      "vuz::IOException: The stream's read gave " + std::to_string(count) + " for a buffer of 1 bytes");
        }
    }
}

// Tests both sides of the limit: 1000 nested arrays are read and 1001 are refused.
TEST(UBJsonReaderTest, RefusesNestingDeeperThanItsLimit) {
    std::vector<int8_t> deep(UBJsonReader::MAX_DEPTH, '[');
    // Adds as many closing brackets as there are opening ones, so the depth is the only thing that
    // could be refused.
    deep.insert(deep.end(), UBJsonReader::MAX_DEPTH, ']');
    // The first eight characters are "array " and two brackets, enough to show that a nested array
    // came back without comparing thousands of brackets.
    EXPECT_EQ(readAs(deep).substr(0, 8), "array [[");
    std::vector<int8_t> deeper(UBJsonReader::MAX_DEPTH + 1, '[');
    deeper.insert(deeper.end(), UBJsonReader::MAX_DEPTH + 1, ']');
    EXPECT_EQ(failureOf(deeper), "SerializationException(vuz::VuzRuntimeException: Nesting deeper than 1000 levels)");
    // The count of open containers starts again at zero for the next parse.
    EXPECT_EQ(readAs(deep).substr(0, 8), "array [[");
}

// A caller may hand the stream over in the middle of its data, so the reader must not look ahead
// past a container that is complete.
TEST(UBJsonReaderTest, AnEmptyCountedArrayLeavesTheNextByteUnread) {
    ByteArrayInputStream bytes(bytesOf({'#', 'i', 0, 'Z'}));
    DataInputStream input(bytes);
    // The opening marker is passed as an argument, as if the caller had read it already, so the
    // stream itself begins at '#'.
    Ref<JsonValue> array = UBJsonReader().parse(input, '[');
    EXPECT_EQ(array->size(), 0);
    // Had the reader taken one byte more, nothing would be left to read here.
    EXPECT_EQ(input.readByte(), 'Z');
}

// An 'a' block gives its element type and count once and then the bare values. Its elements must
// still form a proper sibling list, which removing the middle one puts to the test.
TEST(UBJsonReaderTest, BlocksAreLinkedBothWays) {
    ByteArrayInputStream input(bytesOf({'a', 'U', 3, 1, 2, 3}));
    Ref<JsonValue> array = UBJsonReader().parse(input);
    Ref<JsonValue> second = array->get(1);
    EXPECT_EQ(second->parent(), array);
    // Takes out the value 2, so 1 and 3 have to become direct neighbours in both directions.
    array->remove(1);
    EXPECT_EQ(array->get(0)->next(), array->get(1));
    EXPECT_EQ(array->get(1)->prev(), array->get(0));
    // The former third element has moved up to index 1.
    EXPECT_EQ(array->get(1)->asInt(), 3);
    EXPECT_EQ(array->size(), 2);
}

TEST(UBJsonReaderTest, ReadsFilesThroughTheirHandles) {
    test::TempFiles files;
    Ref<FileHandle> model = files.local("model.ubj");
    std::vector<int8_t> bytes = bytesOf({'{', 'i', 1, 'n', 'S', 'i', 2, 'o', 'k', '}'});
    model->writeBytes(bytes, false);
    EXPECT_EQ(UBJsonReader().parse(*model)->getString("n"), "ok");
    // With false the new bytes replace the old file. Were they appended, the valid object at the
    // front would be read again and nothing would be raised.
    model->writeBytes(bytesOf({'[', 'N', ']'}), false);
    try {
        UBJsonReader().parse(*model);
        FAIL();
    } catch (const SerializationException &e) {
        // Parsing a file adds one more layer: the outer error names the file, its cause is the
        // SerializationException of the stream parse, and the cause of that is the reader's own
        // error.
        EXPECT_EQ(std::string(e.what()), "Error parsing file: model.ubj");
        // The stream entry's error, which holds the reader's own.
        try {
            // A stored exception can be examined by type only by throwing it again. A cause of
            // another type would pass the inner handler and fail the test.
            std::rethrow_exception(e.getCause());
        } catch (const SerializationException &inner) {
            EXPECT_EQ(exceptionToString(inner.getCause()), "vuz::VuzRuntimeException: Unrecognized data type");
        }
    }
}

// The streams live on the stack and outlast the parse, so their flags show that the reader closed
// them and not their destruction.
TEST(UBJsonReaderTest, ClosesTheStreamEvenWhenItFails) {
    class Closing : public ByteArrayInputStream {
    public:
        using ByteArrayInputStream::ByteArrayInputStream;
        // Only records the call, which lets the test see it after the parse has returned or
        // thrown.
        void close() override { closed = true; }
        bool closed = false;
    };
    // 'T' is a complete value and 'N' is refused, which gives one stream for the normal way out
    // and one for the way out by exception.
    Closing good(bytesOf({'T'})), bad(bytesOf({'N'}));
    UBJsonReader().parse(good);
    EXPECT_THROW(UBJsonReader().parse(bad), SerializationException);
    EXPECT_TRUE(good.closed);
    EXPECT_TRUE(bad.closed);
}

} // namespace
} // namespace vuz
