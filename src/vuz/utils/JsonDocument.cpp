#include "vuz/utils/JsonDocument.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {
// Chunks grow from small (a short file costs little) up to 64 KB, where they stay however big the document: every
// chunk of that size comes from the store below and goes back to it. (Memory fresh from the system costs a fault
// and the clearing of every page, which for a big document takes as long as the parse; asking for huge pages
// costs more, as the system compacts memory to find them on the spot.)
constexpr size_t CHUNK_BYTES = 64 * 1024;
constexpr uint32_t FIRST_NODES = 8, MOST_NODES = CHUNK_BYTES / sizeof(JsonValue);
constexpr size_t FIRST_TEXT = 256;
static_assert(sizeof(JsonValue) == 64, "a node of a document takes one 64-byte place");
static_assert(sizeof(JsonDocument::ChunkHeader) <= sizeof(JsonValue));
static_assert(MOST_NODES <= 0x10000, "a node's place in its chunk takes 16 bits");

constexpr uint64_t POSITIONS = uint64_t(1) << 32;
std::atomic<uint64_t> &positionLimit() {
    static std::atomic<uint64_t> limit{POSITIONS};
    return limit;
}

// The 64 KB chunks of documents that are gone, kept for the next documents (on any thread), so that a steady
// stream of parses reuses memory already faulted in. It keeps what the document that went last used, or 4 MB
// when that was less, and never more than 128 MB; the rest goes back to the allocator.
struct KeptChunks {
    static constexpr size_t LEAST = (size_t(4) << 20) / CHUNK_BYTES, MOST = (size_t(128) << 20) / CHUNK_BYTES;
    std::mutex mutex;
    std::vector<void *> chunks;

    void *take() {
        std::lock_guard<std::mutex> lock(mutex);
        if (chunks.empty()) return nullptr;
        void *chunk = chunks.back();
        chunks.pop_back();
        return chunk;
    }
    // Takes the chunks of a document that is gone; those beyond what is kept are freed.
    void give(std::vector<void *> &given) {
        std::vector<void *> spare;
        {
            std::lock_guard<std::mutex> lock(mutex);
            size_t keep = std::min(MOST, std::max(LEAST, given.size()));
            if (chunks.capacity() < MOST) chunks.reserve(MOST);
            while (!given.empty() && chunks.size() < keep) {
                chunks.push_back(given.back());
                given.pop_back();
            }
            if (chunks.size() > keep) {
                spare.assign(chunks.begin() + static_cast<std::ptrdiff_t>(keep), chunks.end());
                chunks.resize(keep);
            }
        }
        for (void *chunk : given)
            std::free(chunk);
        for (void *chunk : spare)
            std::free(chunk);
    }
    void release() {
        std::vector<void *> all;
        {
            std::lock_guard<std::mutex> lock(mutex);
            all.swap(chunks);
        }
        for (void *chunk : all)
            std::free(chunk);
    }
};

// Never destroyed: documents may outlive static destruction.
KeptChunks &keptChunks() {
    static auto *kept = new KeptChunks;
    return *kept;
}

} // namespace

// Names met recently while reading, by a hash of a few of their bytes: repeated names (the members of a list of
// like objects) are kept once. A miss only keeps a name again.
struct JsonDocument::NameCache {
    static constexpr size_t SIZE = 64;
    struct Entry {
        const char *text;
        uint32_t position;
        uint32_t size; // the name's size + 1; 0 when empty
    };
    Entry entries[SIZE] = {};

    static size_t slotOf(std::string_view name) {
        size_t h = name.size();
        if (!name.empty()) {
            h = h * 31 + static_cast<unsigned char>(name.front());
            h = h * 31 + static_cast<unsigned char>(name.back());
            h = h * 31 + static_cast<unsigned char>(name[name.size() / 2]);
        }
        return (h ^ (h >> 6)) % SIZE;
    }
};

JsonDocument::JsonDocument() = default;

void JsonDocument::releaseKeptMemory() {
    keptChunks().release();
}

void JsonDocument::limitPositions(uint64_t most) {
    positionLimit() = most == 0 ? POSITIONS : std::min(most, POSITIONS);
}

JsonDocument::~JsonDocument() {
    // Only nodes in the full form own anything: the others end with their storage. (None of them was ever
    // owned on its own, so their shared_from_this link is empty too.)
    for (size_t i = 0; i < fullNodes_.size(); i++)
        fullNodes_[i]->JsonValue::~JsonValue();
    std::vector<void *> chunks;
    for (const Block &memory : blocks_) {
        if (memory.size != CHUNK_BYTES) {
            std::free(memory.memory);
            continue;
        }
        try {
            chunks.push_back(memory.memory);
        } catch (const std::bad_alloc &) {
            std::free(memory.memory);
        }
    }
    keptChunks().give(chunks);
}

namespace {
// Room for more entries, growing by half at least, so that appending them afterwards cannot fail.
template <class T> void reserveMore(std::vector<T> &entries, size_t more) {
    if (entries.capacity() - entries.size() < more)
        entries.reserve(std::max(entries.size() + more, entries.capacity() + entries.capacity() / 2));
}
} // namespace

void *JsonDocument::block(size_t size) {
    reserveMore(blocks_, 1);
    void *memory = size == CHUNK_BYTES ? keptChunks().take() : nullptr;
    if (!memory) memory = std::malloc(std::max<size_t>(size, 1));
    if (!memory) throw std::bad_alloc();
    blocks_.push_back({memory, size});
    return memory;
}

uint64_t JsonDocument::claim(uint64_t &top, size_t size, size_t group) {
    uint64_t first = top;
    uint64_t end = first + size;
    if (size > POSITIONS || end > positionLimit())
        throw SerializationException("Error parsing JSON, the document is too large: its nodes or texts need more "
                                     "than " +
                                     toText(static_cast<int64_t>(positionLimit().load())) + " positions.");
    top = (end + group - 1) / group * group;
    return first;
}

void JsonDocument::growNodes() {
    uint32_t capacity = nodes_ ? std::min(nodesCapacity_ * 2, MOST_NODES) : FIRST_NODES;
    uint64_t first = claim(nodeTop_, capacity, NODE_GROUP);
    reserveMore(nodeGroups_, (capacity + NODE_GROUP - 1) / NODE_GROUP);
    auto *places = static_cast<char *>(block(capacity * sizeof(JsonValue)));
    new (places) ChunkHeader{this, static_cast<uint32_t>(first), capacity, nullptr};
    for (uint64_t index = first; index < first + capacity; index += NODE_GROUP)
        nodeGroups_.push_back(places + (index - first) * sizeof(JsonValue));
    nodes_ = places;
    nodesFirst_ = static_cast<uint32_t>(first);
    nodesCapacity_ = capacity;
    nodesUsed_ = 1;
}

uint32_t JsonDocument::keepElsewhere(std::string_view text, size_t need) {
    // A long text gets a chunk of its own, so the current one stays in use for the short ones.
    size_t chunk = need;
    if (need <= CHUNK_BYTES / 8) {
        textChunkSize_ = textChunkSize_ ? std::min(textChunkSize_ * 2, CHUNK_BYTES) : FIRST_TEXT;
        chunk = std::max(textChunkSize_, need);
    }
    uint64_t first = claim(textSpaceTop_, chunk, TEXT_GROUP);
    reserveMore(textGroups_, (chunk + TEXT_GROUP - 1) / TEXT_GROUP);
    auto *memory = static_cast<char *>(block(chunk));
    for (uint64_t position = first; position < first + chunk; position += TEXT_GROUP)
        textGroups_.push_back(memory + (position - first));
    writeText(memory, text);
    if (chunk != need) {
        textNext_ = memory + need;
        textEnd_ = memory + chunk;
        textTop_ = first + need;
    }
    return static_cast<uint32_t>(first);
}

void JsonDocument::setNumberText(JsonValue &node, std::string_view text) {
    if (node.type() == JsonValue::ValueType::longValue && !node.numberIsDouble_) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, node.number_.asLong).ptr;
        if (std::string_view(buffer, static_cast<size_t>(end - buffer)) == text) {
            node.hasText_ = true;
            node.derivedText_ = true;
            return;
        }
    }
    setText(node, text);
}

void JsonDocument::setName(JsonValue &node, std::string_view name) {
    if (!names_) names_ = std::make_unique<NameCache>();
    NameCache::Entry &entry = names_->entries[NameCache::slotOf(name)];
    // Names are short: a plain loop beats a call to compare them.
    bool same = entry.size == name.size() + 1;
    for (size_t i = 0; same && i < name.size(); i++)
        same = name[i] == entry.text[i];
    if (!same) {
        entry.position = keep(name);
        entry.text = textAt(entry.position).data();
        entry.size = static_cast<uint32_t>(name.size() + 1);
    }
    node.at_.name = entry.position;
    node.hasName_ = true;
}

JsonValue::Tail &JsonDocument::tailToKeep(const JsonValue &container) {
    uint32_t index = indexOf(container);
    if ((tailsUsed_ + 1) * 2 > tails_.size()) {
        std::vector<TailEntry> old(std::max<size_t>(16, tails_.size() * 2));
        old.swap(tails_);
        for (const TailEntry &entry : old)
            if (entry.container != 0) {
                size_t at = tailSlot(entry.container);
                while (tails_[at].container != 0)
                    at = (at + 1) & (tails_.size() - 1);
                tails_[at] = entry;
            }
    }
    size_t at = tailSlot(index);
    while (tails_[at].container != index && tails_[at].container != 0)
        at = (at + 1) & (tails_.size() - 1);
    if (tails_[at].container == 0) {
        tails_[at].container = index;
        tailsUsed_++;
    }
    return tails_[at].tail;
}

const JsonValue *JsonDocument::madeBefore(const JsonValue *after) const {
    // Nodes are made one after another in their chunk; a chunk is full before the next begins. Chunks of a
    // group or more (from the third on: the first two, of 8 and 16 places, each lie in a group of their own)
    // end where the next one begins, so the node before a chunk's first is the last place of the one before.
    static_assert(FIRST_NODES * 4 == NODE_GROUP, "the third chunk is the first to fill a group");
    uint32_t first = after ? headerOf(*after).first : nodesFirst_;
    uint32_t index = after ? indexOf(*after) : nodesFirst_ + nodesUsed_;
    if (index - 1 > first) return at(index - 1);
    return first >= 3 * NODE_GROUP ? at(first - 1) : nullptr;
}

void JsonDocument::finish() {
    names_.reset();
    nodeGroups_.shrink_to_fit();
    textGroups_.shrink_to_fit();
    // Chunks start at the first index of a group, each after the last.
    for (uint64_t first = 0; first < nodeTop_;) {
        auto *header = reinterpret_cast<ChunkHeader *>(nodeGroups_[first >> NODE_GROUP_BITS]);
        header->texts = textGroups_.data();
        first = (first + header->count + NODE_GROUP - 1) / NODE_GROUP * NODE_GROUP;
    }
    fullNodes_.shrink_to_fit();
    blocks_.shrink_to_fit();
}

} // namespace vuz
