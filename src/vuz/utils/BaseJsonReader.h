#pragma once
// What the text and the binary JSON readers have in common: they turn a stream into a document tree.

#include "vuz/utils/Object.h"

namespace vuz {

class InputStream;
class JsonValue;

class BaseJsonReader {
public:
    virtual ~BaseJsonReader() = default;
    // The root of the document the stream holds; failures raise SerializationException.
    virtual Ref<JsonValue> parse(InputStream &input) = 0;
};

} // namespace vuz
