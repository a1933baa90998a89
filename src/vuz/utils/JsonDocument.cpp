#include "vuz/utils/JsonDocument.h"

#include <algorithm>
#include <new>

namespace vuz {

namespace {
// Chunks grow from small (a short file costs little) to a size that keeps their count low on big documents.
constexpr size_t FIRST_NODES = 32, MOST_NODES = 16384;
constexpr size_t FIRST_TEXT = 1024, MOST_TEXT = 512 * 1024;
} // namespace

JsonDocument::~JsonDocument() {
    if (nodes_) nodeChunks_.push_back({nodes_, nodesUsed_});
    for (const NodeChunk &chunk : nodeChunks_) {
        for (size_t i = 0; i < chunk.count; i++)
            chunk.nodes[i].JsonValue::~JsonValue();
        ::operator delete(static_cast<void *>(chunk.nodes), std::align_val_t(alignof(JsonValue)));
    }
}

void JsonDocument::growNodes() {
    if (nodes_) nodeChunks_.push_back({nodes_, nodesUsed_});
    nodesCapacity_ = nodes_ ? std::min(nodesCapacity_ * 2, MOST_NODES) : FIRST_NODES;
    nodes_ = static_cast<JsonValue *>(
        ::operator new(nodesCapacity_ * sizeof(JsonValue), std::align_val_t(alignof(JsonValue))));
    nodesUsed_ = 0;
}

char *JsonDocument::moreBytes(size_t size) {
    // A long text gets a chunk of its own, so the current one stays in use for the short ones.
    if (size > MOST_TEXT / 8) {
        textChunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        return textChunks_.back().get();
    }
    textChunkSize_ = textChunkSize_ ? std::min(textChunkSize_ * 2, MOST_TEXT) : FIRST_TEXT;
    size_t chunk = std::max(textChunkSize_, size);
    textChunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
    char *out = textChunks_.back().get();
    textNext_ = out + size;
    textEnd_ = out + chunk;
    return out;
}

} // namespace vuz
