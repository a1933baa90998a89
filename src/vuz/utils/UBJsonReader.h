#pragma once
// Reads Universal Binary JSON into a document tree: the early variant of the format by default (oldFormat
// widths of the 'i' and 'I' markers), typed and counted containers and typed data blocks. Counts are checked
// against the bytes the stream says it still holds (available()), and a string's text grows only as its bytes
// arrive, so a hostile file can neither read past its end nor make the reader allocate beyond its own size.
// Uncounted containers are read while the stream says bytes remain; over one that says only that (an
// inflater), a counted container of more elements than it says is refused as one past the end.

#include <cstdint>
#include <string>

#include "vuz/utils/BaseJsonReader.h"
#include "vuz/utils/JsonValue.h"

namespace vuz {

class DataInputStream;

class UBJsonReader : public Object, public BaseJsonReader {
public:
    // Deepest nesting of containers read; deeper input is refused rather than exhausting the stack.
    static constexpr int32_t MAX_DEPTH = 1000;

    // 'i' reads 2 bytes and 'I' 4 when set, else 1 and 2.
    bool oldFormat = true;

    UBJsonReader() = default;

    // Parsing; the stream is closed in every case. Through the InputStream form an I/O error (the end of the
    // stream among them) or malformed bytes become a SerializationException with the error as cause.
    Ref<JsonValue> parse(InputStream &input) override;
    Ref<JsonValue> parse(DataInputStream &input);
    // Through an 8192-byte buffer; any failure is "Error parsing file: " + the handle's text form.
    Ref<JsonValue> parse(const FileHandle &file) override;
    // The value that the type byte introduces.
    virtual Ref<JsonValue> parse(DataInputStream &input, int8_t type);

protected:
    // The reader's steps, in the order of the format: container bodies, data blocks, strings and sizes.
    virtual Ref<JsonValue> parseArray(DataInputStream &input);
    // The elements of an array whose header gave their type and a count above zero; the count is already
    // checked against what the stream holds, a byte per element. A subclass may read them another way.
    virtual Ref<JsonValue> parseTypedArray(DataInputStream &input, int8_t valueType, int64_t size);
    virtual Ref<JsonValue> parseObject(DataInputStream &input);
    virtual Ref<JsonValue> parseData(DataInputStream &input, int8_t blockType);
    virtual std::string parseString(DataInputStream &input, int8_t type);
    // With sOptional (member names) a marker other than 's' or 'S' is read as a size marker.
    virtual std::string parseString(DataInputStream &input, bool sOptional, int8_t type);
    virtual int64_t parseSize(DataInputStream &input, bool useIntOnError, int64_t defaultValue);
    // 'i', 'I', 'l' and 'L' sizes; any other marker starts a 4-byte size when useIntOnError, else the default.
    virtual int64_t parseSize(DataInputStream &input, int8_t type, bool useIntOnError, int64_t defaultValue);
    virtual int16_t readUChar(DataInputStream &input);
    virtual int32_t readUShort(DataInputStream &input);
    virtual int64_t readUInt(DataInputStream &input);
    virtual std::string readString(DataInputStream &input, int64_t size);

private:
    class Appender;

    // The optional element type ('$') and count ('#', -1 when absent) that open a container body, and the
    // byte that follows them.
    struct Header {
        int8_t type = 0;
        int8_t valueType = 0;
        int64_t size = -1;
    };
    Header readHeader(DataInputStream &input);
};

} // namespace vuz
