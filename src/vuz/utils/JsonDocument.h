#pragma once
// Internal to JsonValue and the readers: the storage of one parsed document, released in whole when the last
// reference into the document goes. Nodes sit in chunks of 64-byte places whose first place is a header naming
// the document and the chunk's first index, so a node finds its document from its own place; nodes link to each
// other by index. Names and value texts sit in text chunks, each behind its length, and are found by position;
// names are shared within the document. Indices and positions are 32-bit: a document that would need more
// fails to parse.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "vuz/utils/JsonValue.h"

namespace vuz {

class JsonDocument : public std::enable_shared_from_this<JsonDocument> {
public:
    // The first place of every node chunk.
    struct ChunkHeader {
        JsonDocument *document;
        // The index of this place, and the number of places in the chunk.
        uint32_t first;
        uint32_t count;
        // The document's table of text groups once it is complete (it moves while the document is read), so
        // that a node reads its texts without going through the document.
        char *const *texts;
    };

    JsonDocument();
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;
    ~JsonDocument();

    // Gives the memory kept from big documents that are gone back to the system now.
    static void releaseKeptMemory();
    // Lowers the number of node indices and of text positions any one document may use (for tests: a document
    // near the real bound takes gigabytes); 0 restores the bound of 32-bit positions.
    static void limitPositions(uint64_t most);

    // A node of the kind in this document's storage, with no name, links or value text.
    JsonValue *node(JsonValue::ValueType type) {
        if (nodesUsed_ == nodesCapacity_) growNodes();
        auto *made = new (nodes_ + nodesUsed_ * sizeof(JsonValue)) JsonValue(type);
        made->slot_ = nodesUsed_;
        nodesUsed_++;
        return made;
    }
    // The index of the node last made, and of any node of this document.
    uint32_t lastIndex() const { return nodesFirst_ + nodesUsed_ - 1; }
    static uint32_t indexOf(const JsonValue &node) { return headerOf(node).first + node.slot_; }
    static const ChunkHeader &headerOf(const JsonValue &node) {
        return *reinterpret_cast<const ChunkHeader *>(reinterpret_cast<const char *>(&node) -
                                                      node.slot_ * sizeof(JsonValue));
    }
    // The node at an index (not 0) of this document.
    JsonValue *at(uint32_t index) const {
        return reinterpret_cast<JsonValue *>(nodeGroups_[index >> NODE_GROUP_BITS] +
                                             (index & (NODE_GROUP - 1)) * sizeof(JsonValue));
    }

    // Gives the node the text as its value text, or the name, kept in this document's storage.
    void setText(JsonValue &node, std::string_view text) {
        node.at_.text = keep(text);
        node.hasText_ = true;
        node.derivedText_ = false;
    }
    // The text a number was read from; a long's plain decimal form is not kept but written again when asked.
    void setNumberText(JsonValue &node, std::string_view text);
    void deriveText(JsonValue &node) {
        node.hasText_ = true;
        node.derivedText_ = true;
    }
    // Notes a node that took the full form, to be destroyed with the document (compact nodes own nothing).
    void keepFull(JsonValue &node) { fullNodes_.push_back(&node); }
    void setName(JsonValue &node, std::string_view name);
    // A text of the node's document, the shortest way there is.
    static std::string_view textOf(const JsonValue &node, uint32_t position) {
        const ChunkHeader &header = headerOf(node);
        return header.texts ? textAt(header.texts, position) : header.document->textAt(position);
    }
    // The text at a position, in this document or through a chunk header's table.
    std::string_view textAt(uint32_t position) const { return textAt(textGroups_.data(), position); }
    static std::string_view textAt(char *const *groups, uint32_t position) {
        const auto *p = reinterpret_cast<const unsigned char *>(groups[position >> TEXT_GROUP_BITS] +
                                                                (position & (TEXT_GROUP - 1)));
        size_t size = *p & 0x7F;
        for (unsigned shift = 7; *p++ & 0x80; shift += 7)
            size |= static_cast<size_t>(*p & 0x7F) << shift;
        return {reinterpret_cast<const char *>(p), size};
    }
    // Drops what only reading needed, once the document is complete.
    void finish();

    // What a compact container of this document keeps of its list (see JsonValue::Tail), or null for one
    // that no edit touched. Every container edited keeps its own, in a table beside the nodes that grows with
    // the containers edited: appends into a parsed container cost the same at any length and however many are
    // edited, while its nodes take no memory for it.
    const JsonValue::Tail *tail(const JsonValue &container) const {
        if (tails_.empty()) return nullptr;
        uint32_t index = indexOf(container);
        for (size_t at = tailSlot(index);; at = (at + 1) & (tails_.size() - 1)) {
            const TailEntry &entry = tails_[at];
            if (entry.container == index) return &entry.tail;
            if (entry.container == 0) return nullptr;
        }
    }
    // The same, made where missing; it stays valid until the next one is made.
    JsonValue::Tail &tailToKeep(const JsonValue &container);
    // The node made just before the given one of this document (null: before the end of the document), or null
    // where there is none or it cannot be told cheaply.
    const JsonValue *madeBefore(const JsonValue *after) const;

    // An owning reference to one of this document's nodes.
    Ref<JsonValue> ref(JsonValue *node) { return Ref<JsonValue>(shared_from_this(), node); }

private:
    static constexpr unsigned NODE_GROUP_BITS = 5, TEXT_GROUP_BITS = 10;
    static constexpr size_t NODE_GROUP = size_t(1) << NODE_GROUP_BITS, TEXT_GROUP = size_t(1) << TEXT_GROUP_BITS;
    struct NameCache;
    // A container by index (0, the first chunk's header, is no node: a free entry), open addressing.
    struct TailEntry {
        uint32_t container = 0;
        JsonValue::Tail tail;
    };
    size_t tailSlot(uint32_t index) const { return (index * 0x9E3779B1u) & (tails_.size() - 1); }
    struct Block {
        void *memory;
        size_t size;
    };

    // The position of the text, written behind its length.
    uint32_t keep(std::string_view text) {
        size_t size = text.size(), need = size + 1;
        for (size_t rest = size >> 7; rest; rest >>= 7)
            need++;
        if (need > static_cast<size_t>(textEnd_ - textNext_)) return keepElsewhere(text, need);
        auto position = static_cast<uint32_t>(textTop_);
        char *out = textNext_;
        textNext_ += need;
        textTop_ += need;
        writeText(out, text);
        return position;
    }
    static void writeText(char *out, std::string_view text) {
        size_t size = text.size();
        while (size >= 0x80) {
            *out++ = static_cast<char>((size & 0x7F) | 0x80);
            size >>= 7;
        }
        *out++ = static_cast<char>(size);
        copyBytes(out, text.data(), text.size());
    }
    // Most texts are short: two fixed-size copies that overlap beat a call.
    static void copyBytes(char *out, const char *in, size_t size) {
        if (size >= 8 && size <= 16) {
            uint64_t head, tail;
            std::memcpy(&head, in, 8);
            std::memcpy(&tail, in + size - 8, 8);
            std::memcpy(out, &head, 8);
            std::memcpy(out + size - 8, &tail, 8);
        } else if (size >= 4 && size < 8) {
            uint32_t head, tail;
            std::memcpy(&head, in, 4);
            std::memcpy(&tail, in + size - 4, 4);
            std::memcpy(out, &head, 4);
            std::memcpy(out + size - 4, &tail, 4);
        } else if (size < 4) {
            for (size_t i = 0; i < size; i++)
                out[i] = in[i];
        } else {
            std::memcpy(out, in, size);
        }
    }
    uint32_t keepElsewhere(std::string_view text, size_t need);
    // Positions [first, first + size) of a space whose next free position is top, for memory of that size; the
    // size limit is checked here.
    static uint64_t claim(uint64_t &top, size_t size, size_t group);
    void growNodes();
    // A block of the size for this document, released with it.
    void *block(size_t size);

    // Node storage: the current chunk, and where each group of NODE_GROUP indices lies.
    char *nodes_ = nullptr;
    uint32_t nodesUsed_ = 0, nodesCapacity_ = 0, nodesFirst_ = 0;
    uint64_t nodeTop_ = 0;
    std::vector<char *> nodeGroups_;
    // Text storage likewise, by groups of TEXT_GROUP positions; textTop_ is the position of textNext_.
    std::vector<char *> textGroups_;
    char *textNext_ = nullptr;
    char *textEnd_ = nullptr;
    uint64_t textTop_ = 0;
    uint64_t textSpaceTop_ = 0;
    size_t textChunkSize_ = 0;
    std::vector<Block> blocks_;
    std::vector<JsonValue *> fullNodes_;
    // Recently kept names, while the document is read.
    std::unique_ptr<NameCache> names_;
    // A power of two in size, at most half full.
    std::vector<TailEntry> tails_;
    size_t tailsUsed_ = 0;
};

} // namespace vuz
