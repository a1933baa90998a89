#include "vuz/utils/UBJsonReader.h"

#include <algorithm>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/DataInputStream.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

thread_local int32_t depth = 0;

// The first piece of a string read before its bytes show that the stream holds its whole length.
constexpr size_t STRING_STEP = 64 * 1024;

// Counts the containers open on this thread; the reader itself keeps no parse state.
class DepthGuard {
public:
    DepthGuard() {
        if (depth >= UBJsonReader::MAX_DEPTH)
            throw VuzRuntimeException("Nesting deeper than " + toText(UBJsonReader::MAX_DEPTH) + " levels");
        depth++;
    }
    ~DepthGuard() { depth--; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

[[noreturn]] void unrecognized() {
    throw VuzRuntimeException("Unrecognized data type");
}

// Types whose values take no bytes: a count of them cannot be checked against what the stream holds.
bool carriesNoPayload(int8_t type) {
    return type == 'Z' || type == 'T' || type == 'F';
}

// A count of elements that take at least one byte each cannot exceed what is left; a larger one would run
// into the end of the stream anyway, so it fails as that would, before anything is built.
void requireRemaining(DataInputStream &input, int64_t count, int8_t elementType, int64_t announced) {
    if (count <= input.available()) return;
    if (carriesNoPayload(elementType)) unrecognized();
    throw EOFException("Input ends before the " + toText(announced) + " elements announced");
}

} // namespace

// Appends children to a container in order, keeping the last one.
class UBJsonReader::Appender {
public:
    explicit Appender(Ref<JsonValue> container) : container_(std::move(container)) {}

    void append(const Ref<JsonValue> &child) {
        child->setParentLink(container_.get());
        if (last_) {
            child->setPrevLink(last_);
            last_->setNextLink(child.get());
        } else {
            container_->setChildLink(child.get());
        }
        last_ = child.get();
        container_->size_++;
    }
    Ref<JsonValue> result() { return std::move(container_); }

private:
    Ref<JsonValue> container_;
    JsonValue *last_ = nullptr;
};

Ref<JsonValue> UBJsonReader::parse(InputStream &input) {
    DataInputStream data(input);
    try {
        return parse(data);
    } catch (const IOException &) {
        throw SerializationException(std::current_exception());
    } catch (const VuzRuntimeException &) {
        // Malformed bytes fail as every JSON reader's stream entry fails, with the reader's own error as cause.
        throw SerializationException(std::current_exception());
    }
}

Ref<JsonValue> UBJsonReader::parse(const FileHandle &file) {
    try {
        Ref<InputStream> input = file.read(8192);
        return parse(*input);
    } catch (...) {
        throw SerializationException("Error parsing file: " + file.toString(), std::current_exception());
    }
}

Ref<JsonValue> UBJsonReader::parse(DataInputStream &input) {
    try {
        Ref<JsonValue> value = parse(input, input.readByte());
        StreamUtils::closeQuietly(&input);
        return value;
    } catch (...) {
        StreamUtils::closeQuietly(&input);
        throw;
    }
}

Ref<JsonValue> UBJsonReader::parse(DataInputStream &input, int8_t type) {
    switch (type) {
    case '[': {
        DepthGuard guard;
        return parseArray(input);
    }
    case '{': {
        DepthGuard guard;
        return parseObject(input);
    }
    case 'a':
    case 'A': {
        DepthGuard guard;
        return parseData(input, type);
    }
    case 'Z':
        return make<JsonValue>(JsonValue::ValueType::nullValue);
    case 'T':
        return make<JsonValue>(true);
    case 'F':
        return make<JsonValue>(false);
    case 'B':
    case 'U':
        return make<JsonValue>(static_cast<int64_t>(readUChar(input)));
    case 'i':
        return make<JsonValue>(static_cast<int64_t>(oldFormat ? input.readShort() : input.readByte()));
    case 'I':
        return make<JsonValue>(static_cast<int64_t>(oldFormat ? input.readInt() : input.readShort()));
    case 'l':
        return make<JsonValue>(static_cast<int64_t>(input.readInt()));
    case 'L':
        return make<JsonValue>(input.readLong());
    case 'd':
        return make<JsonValue>(static_cast<double>(input.readFloat()));
    case 'D':
        return make<JsonValue>(input.readDouble());
    case 's':
    case 'S':
        return make<JsonValue>(std::optional<std::string>(parseString(input, type)));
    case 'C':
        return make<JsonValue>(static_cast<int64_t>(input.readChar()));
    default:
        unrecognized();
    }
}

UBJsonReader::Header UBJsonReader::readHeader(DataInputStream &input) {
    Header header;
    header.type = input.readByte();
    if (header.type == '$') {
        header.valueType = input.readByte();
        header.type = input.readByte();
    }
    if (header.type == '#') {
        header.size = parseSize(input, false, -1);
        if (header.size < 0) unrecognized();
    }
    return header;
}

Ref<JsonValue> UBJsonReader::parseArray(DataInputStream &input) {
    Appender array(make<JsonValue>(JsonValue::ValueType::array));
    auto [type, valueType, size] = readHeader(input);
    if (size == 0) return array.result();
    if (size > 0) {
        if (valueType == 0) {
            type = input.readByte();
            // Every element after the first brings its own type byte.
            requireRemaining(input, size - 1, 0, size);
        } else {
            requireRemaining(input, size, valueType, size);
            return parseTypedArray(input, valueType, size);
        }
    } else if (valueType != 0 && carriesNoPayload(valueType)) {
        // Elements that take no bytes would never reach the end of the stream.
        unrecognized();
    }
    int64_t count = 0;
    while (input.available() > 0 && type != ']') {
        array.append(parse(input, type));
        if (size > 0 && ++count >= size) break;
        type = valueType == 0 ? input.readByte() : valueType;
    }
    return array.result();
}

Ref<JsonValue> UBJsonReader::parseTypedArray(DataInputStream &input, int8_t valueType, int64_t size) {
    Appender array(make<JsonValue>(JsonValue::ValueType::array));
    // An element type of ']' reads as the end of an empty array.
    if (valueType == ']') return array.result();
    for (int64_t count = 0; count < size && input.available() > 0; count++)
        array.append(parse(input, valueType));
    return array.result();
}

Ref<JsonValue> UBJsonReader::parseObject(DataInputStream &input) {
    Appender object(make<JsonValue>(JsonValue::ValueType::object));
    auto [type, valueType, size] = readHeader(input);
    if (size == 0) return object.result();
    if (size > 0) {
        // Every member brings at least its name's marker.
        requireRemaining(input, size, 0, size);
        type = input.readByte();
    }
    int64_t count = 0;
    while (input.available() > 0 && type != '}') {
        std::string key = parseString(input, true, type);
        Ref<JsonValue> child = parse(input, valueType == 0 ? input.readByte() : valueType);
        child->setName(key);
        object.append(std::move(child));
        if (size > 0 && ++count >= size) break;
        type = input.readByte();
    }
    return object.result();
}

Ref<JsonValue> UBJsonReader::parseData(DataInputStream &input, int8_t blockType) {
    int8_t dataType = input.readByte();
    int64_t size = blockType == 'A' ? static_cast<int64_t>(input.readInt()) : readUChar(input);
    Appender array(make<JsonValue>(JsonValue::ValueType::array));
    if (size <= 0) return array.result();
    requireRemaining(input, size, dataType, size);
    for (int64_t i = 0; i < size; i++)
        array.append(parse(input, dataType));
    return array.result();
}

std::string UBJsonReader::parseString(DataInputStream &input, int8_t type) {
    return parseString(input, false, type);
}

std::string UBJsonReader::parseString(DataInputStream &input, bool sOptional, int8_t type) {
    int64_t size = -1;
    if (type == 'S')
        size = parseSize(input, true, -1);
    else if (type == 's')
        size = readUChar(input);
    else if (sOptional)
        size = parseSize(input, type, false, -1);
    // Lengths past the 32-bit range are refused like negative ones.
    if (size < 0 || size > INT32_MAX) throw VuzRuntimeException("Unrecognized data type, string expected");
    return size > 0 ? readString(input, size) : std::string();
}

int64_t UBJsonReader::parseSize(DataInputStream &input, bool useIntOnError, int64_t defaultValue) {
    return parseSize(input, input.readByte(), useIntOnError, defaultValue);
}

int64_t UBJsonReader::parseSize(DataInputStream &input, int8_t type, bool useIntOnError, int64_t defaultValue) {
    switch (type) {
    case 'i':
        return readUChar(input);
    case 'I':
        return readUShort(input);
    case 'l':
        return input.readInt();
    case 'L':
        return input.readLong();
    default:
        break;
    }
    if (useIntOnError) {
        // The marker itself is the top byte of a 4-byte size.
        int64_t size = static_cast<int64_t>(static_cast<uint8_t>(type)) << 24;
        size |= static_cast<int64_t>(readUChar(input)) << 16;
        size |= static_cast<int64_t>(readUChar(input)) << 8;
        size |= readUChar(input);
        return size;
    }
    return defaultValue;
}

int16_t UBJsonReader::readUChar(DataInputStream &input) {
    return static_cast<int16_t>(input.readUnsignedByte());
}
int32_t UBJsonReader::readUShort(DataInputStream &input) {
    return input.readUnsignedShort();
}
int64_t UBJsonReader::readUInt(DataInputStream &input) {
    return static_cast<uint32_t>(input.readInt());
}

std::string UBJsonReader::readString(DataInputStream &input, int64_t size) {
    // The length comes from the file, and a stream may not know how much it still holds (an inflater knows only
    // that bytes remain): the text grows as its bytes arrive, so a length past the end costs at most twice what
    // the stream holds (or the first 64 KiB).
    const size_t length = static_cast<size_t>(size);
    std::string bytes;
    try {
        while (bytes.size() < length) {
            size_t done = bytes.size();
            size_t step = std::max({done, static_cast<size_t>(std::max(0, input.available())), STRING_STEP});
            bytes.resize(done + std::min(length - done, step));
            input.readFully(std::span<int8_t>(reinterpret_cast<int8_t *>(bytes.data()) + done, bytes.size() - done));
        }
    } catch (const EOFException &) {
        throw EOFException("Input ends before the " + toText(size) + " bytes of a string");
    }
    return repairUtf8(bytes);
}

} // namespace vuz
