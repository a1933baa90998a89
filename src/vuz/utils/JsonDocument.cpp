#include "vuz/utils/JsonDocument.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

namespace vuz {

namespace {
// Chunks grow from small (a short file costs little) up to 64 KB, a size the allocator serves from memory it
// keeps. Past a few megabytes a document takes 2 MB chunks on huge pages where the system offers them: its
// memory then faults in a chunk at a time instead of a page at a time, on every parse.
constexpr size_t MOST_BYTES = 64 * 1024, HUGE_BYTES = 2 * 1024 * 1024;
constexpr size_t FIRST_NODES = 32, MOST_NODES = MOST_BYTES / sizeof(JsonValue);
constexpr size_t FIRST_TEXT = 1024, MOST_TEXT = MOST_BYTES;

// Huge chunks of documents that are gone, kept for the next big document (on any thread): memory fresh from the
// system costs a fault and the clearing of every page, which for a big document takes as long as the parse.
// Meanwhile they are offered back (MADV_FREE): the system takes them when it runs short, and a chunk it took
// comes back cleared, to be filled again like a fresh one.
struct KeptChunks {
    static constexpr size_t MOST = 64;
    std::mutex mutex;
    std::vector<void *> chunks;

    void *take() {
        std::lock_guard<std::mutex> lock(mutex);
        if (chunks.empty()) return nullptr;
        void *chunk = chunks.back();
        chunks.pop_back();
        return chunk;
    }
    bool give(void *chunk) {
        std::lock_guard<std::mutex> lock(mutex);
        if (chunks.size() >= MOST) return false;
        chunks.reserve(MOST);
#ifdef MADV_FREE
        madvise(chunk, HUGE_BYTES, MADV_FREE);
#endif
        chunks.push_back(chunk);
        return true;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        for (void *chunk : chunks)
            std::free(chunk);
        chunks = {};
    }
};

// Never destroyed: documents may outlive static destruction.
KeptChunks &keptChunks() {
    static auto *kept = new KeptChunks;
    return *kept;
}

} // namespace

void JsonDocument::releaseKeptMemory() {
    keptChunks().release();
}

JsonDocument::~JsonDocument() {
    if (nodes_) nodeChunks_.push_back({nodes_, nodesUsed_});
    for (const NodeChunk &chunk : nodeChunks_)
        for (size_t i = 0; i < chunk.count; i++)
            chunk.nodes[i].JsonValue::~JsonValue();
    for (const Block &memory : blocks_)
        if (memory.size != HUGE_BYTES || !keptChunks().give(memory.memory)) std::free(memory.memory);
}

void *JsonDocument::block(size_t size) {
    blocks_.reserve(blocks_.size() + 1);
    void *memory;
    if (size == HUGE_BYTES && (memory = keptChunks().take())) {
    } else if (size >= HUGE_BYTES && size % HUGE_BYTES == 0) {
        memory = std::aligned_alloc(HUGE_BYTES, size);
#ifdef MADV_HUGEPAGE
        if (memory) madvise(memory, size, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(std::max<size_t>(size, 1));
    }
    if (!memory) throw std::bad_alloc();
    blocks_.push_back({memory, size});
    bytes_ += size;
    return memory;
}

std::string_view JsonDocument::keep(std::string_view text) {
    // A big text takes whole huge pages, as the big document it is.
    size_t size = text.size() >= HUGE_BYTES ? (text.size() + HUGE_BYTES - 1) / HUGE_BYTES * HUGE_BYTES : text.size();
    auto *copy = static_cast<char *>(block(size));
    if (!text.empty()) std::char_traits<char>::copy(copy, text.data(), text.size());
    return {copy, text.size()};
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
