#pragma once
// Internal to JsonValue and JsonReader: the storage of one parsed document. Its nodes and value texts are
// placed in chunks that are released in whole when the last reference into the document goes.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "vuz/utils/JsonValue.h"

namespace vuz {

class JsonDocument : public std::enable_shared_from_this<JsonDocument> {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;
    ~JsonDocument();

    // Gives the memory kept from big documents that are gone back to the system now.
    static void releaseKeptMemory();

    // A node of the kind in this document's storage, with no name, links or value text.
    JsonValue *node(JsonValue::ValueType type) {
        if (nodesUsed_ == nodesCapacity_) growNodes();
        JsonValue *made = new (nodes_ + nodesUsed_) JsonValue(type);
        nodesUsed_++;
        made->document_ = this;
        return made;
    }
    // Room for a value text of size bytes in this document's storage.
    char *bytes(size_t size) {
        if (size > static_cast<size_t>(textEnd_ - textNext_)) return moreBytes(size);
        char *out = textNext_;
        textNext_ += size;
        return out;
    }
    // Gives the node the text as its value text, or the name, copied into this document's storage.
    void setText(JsonValue &node, std::string_view text) { setTextSlice(node, copy(text)); }
    void setName(JsonValue &node, std::string_view name) { setNameSlice(node, copy(name)); }
    // A copy of the text in this document's storage, for nodes to take their texts from as slices.
    std::string_view keep(std::string_view text);
    // Gives the node a value text or a name that already lies in this document's storage.
    void setTextSlice(JsonValue &node, std::string_view text) {
        node.text_ = text.data();
        node.textLength_ = static_cast<uint32_t>(text.size());
        node.hasText_ = true;
    }
    void setNameSlice(JsonValue &node, std::string_view name) {
        node.name_ = name.data();
        node.nameLength_ = static_cast<uint32_t>(name.size());
        node.hasName_ = true;
    }
    std::string_view copy(std::string_view text) {
        char *out = bytes(text.size());
        if (!text.empty()) std::char_traits<char>::copy(out, text.data(), text.size());
        return {out, text.size()};
    }
    // An owning reference to one of this document's nodes.
    Ref<JsonValue> ref(JsonValue *node) { return Ref<JsonValue>(shared_from_this(), node); }

private:
    struct NodeChunk {
        JsonValue *nodes;
        size_t count;
    };

    void growNodes();
    char *moreBytes(size_t size);
    // A block of the size for this document, released with it; a big document takes whole huge pages.
    void *block(size_t size);
    bool big() const { return bytes_ >= BIG; }

    static constexpr size_t BIG = 4 * 1024 * 1024;

    std::vector<NodeChunk> nodeChunks_;
    JsonValue *nodes_ = nullptr;
    size_t nodesUsed_ = 0, nodesCapacity_ = 0;
    struct Block {
        void *memory;
        size_t size;
    };
    std::vector<Block> blocks_;
    size_t bytes_ = 0;
    char *textNext_ = nullptr;
    char *textEnd_ = nullptr;
    size_t textChunkSize_ = 0;
};

} // namespace vuz
