#pragma once
// What the text and the binary JSON readers have in common: they turn a stream into a document tree.

#include "vuz/utils/Object.h"

namespace vuz {

class FileHandle;
class InputStream;
class JsonValue;

class BaseJsonReader {
public:
    virtual ~BaseJsonReader() = default;
    // The root of the document the stream holds; failures raise SerializationException.
    virtual Ref<JsonValue> parse(InputStream &input) = 0;
    // The whole file; failures are "Error parsing file: " + the handle's text form, with the cause.
    virtual Ref<JsonValue> parse(const FileHandle &file) = 0;
};

} // namespace vuz
