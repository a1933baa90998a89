#include "vuz/utils/JsonDocument.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vuz {

namespace {
// Chunks grow from small (a short file costs little) up to 64 KB, a size the allocator serves from memory it
// keeps. Past a few megabytes a document takes 2 MB chunks on huge pages where the system offers them: its
// memory then faults in a chunk at a time instead of a page at a time, on every parse.
constexpr size_t MOST_BYTES = 64 * 1024, HUGE_BYTES = 2 * 1024 * 1024;
constexpr size_t FIRST_NODES = 32, MOST_NODES = MOST_BYTES / sizeof(JsonValue);
constexpr size_t FIRST_TEXT = 1024, MOST_TEXT = MOST_BYTES;
} // namespace

JsonDocument::~JsonDocument() {
    if (nodes_) nodeChunks_.push_back({nodes_, nodesUsed_});
    for (const NodeChunk &chunk : nodeChunks_)
        for (size_t i = 0; i < chunk.count; i++)
            chunk.nodes[i].JsonValue::~JsonValue();
    for (void *memory : blocks_)
        std::free(memory);
}

void *JsonDocument::block(size_t size) {
    blocks_.reserve(blocks_.size() + 1);
    void *memory;
    if (size == HUGE_BYTES) {
        memory = std::aligned_alloc(HUGE_BYTES, HUGE_BYTES);
#ifdef MADV_HUGEPAGE
        if (memory) madvise(memory, HUGE_BYTES, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(std::max<size_t>(size, 1));
    }
    if (!memory) throw std::bad_alloc();
    blocks_.push_back(memory);
    bytes_ += size;
    return memory;
}

void JsonDocument::growNodes() {
    if (nodes_) nodeChunks_.push_back({nodes_, nodesUsed_});
    nodeChunks_.reserve(nodeChunks_.size() + 1);
    if (big())
        nodesCapacity_ = HUGE_BYTES / sizeof(JsonValue);
    else
        nodesCapacity_ = nodes_ ? std::min(nodesCapacity_ * 2, MOST_NODES) : FIRST_NODES;
    nodes_ = static_cast<JsonValue *>(block(big() ? HUGE_BYTES : nodesCapacity_ * sizeof(JsonValue)));
    nodesUsed_ = 0;
}

char *JsonDocument::moreBytes(size_t size) {
    // A long text gets a chunk of its own, so the current one stays in use for the short ones.
    if (size > MOST_TEXT / 8) return static_cast<char *>(block(size));
    size_t chunk;
    if (big()) {
        chunk = HUGE_BYTES;
    } else {
        textChunkSize_ = textChunkSize_ ? std::min(textChunkSize_ * 2, MOST_TEXT) : FIRST_TEXT;
        chunk = std::max(textChunkSize_, size);
    }
    char *out = static_cast<char *>(block(chunk));
    textNext_ = out + size;
    textEnd_ = out + chunk;
    return out;
}

} // namespace vuz
