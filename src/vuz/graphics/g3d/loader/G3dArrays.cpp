#include "vuz/graphics/g3d/loader/G3dArrays.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <typeinfo>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/DataInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/UBJsonReader.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

using Values = G3dArrays::Values;
using Store = std::unordered_map<const JsonValue *, Values>;

// The members whose arrays are read in bulk from text; the binary form gives each array's type and count,
// so there every typed number array long enough to matter is.
bool isBulkName(std::optional<std::string_view> name) {
    // Keys match without regard to case, as the loader reads them.
    return name && (equalsIgnoreCase(*name, "vertices") || equalsIgnoreCase(*name, "indices"));
}

// Typed binary arrays shorter than this stay in the tree (a node's translation, a version).
constexpr int64_t BULK_MIN = 64;

class BulkBinaryReader : public UBJsonReader {
public:
    explicit BulkBinaryReader(Store &store) : store_(store) {}

protected:
    Ref<JsonValue> parseTypedArray(DataInputStream &input, int8_t valueType, int64_t size) override {
        const int32_t width = widthOf(valueType);
        if (width == 0 || size < BULK_MIN) return UBJsonReader::parseTypedArray(input, valueType, size);
        if (size > input.available() / width)
            throw EOFException("Input ends before the " + toText(size) + " elements announced");
        Values values;
        values.integral = valueType != 'd' && valueType != 'D';
        (values.integral ? values.longs.reserve(static_cast<size_t>(size))
                         : values.floats.reserve(static_cast<size_t>(size)));
        // Through a small buffer: the elements go straight from the stream's bytes into their storage.
        std::vector<int8_t> chunk(static_cast<size_t>(std::min<int64_t>(size, 8192)) * static_cast<size_t>(width));
        for (int64_t left = size; left > 0;) {
            const int64_t count = std::min<int64_t>(left, static_cast<int64_t>(chunk.size()) / width);
            std::span<int8_t> bytes(chunk.data(), static_cast<size_t>(count * width));
            input.readFully(bytes);
            for (int64_t i = 0; i < count; i++)
                append(values, valueType, reinterpret_cast<const uint8_t *>(bytes.data()) + i * width);
            left -= count;
        }
        auto node = make<JsonValue>(JsonValue::ValueType::array);
        store_.emplace(node.get(), std::move(values));
        return node;
    }

private:
    // Bytes per element of the number types; 0 for every other type.
    int32_t widthOf(int8_t type) const {
        switch (type) {
        case 'U':
        case 'B':
            return 1;
        case 'i':
            return oldFormat ? 2 : 1;
        case 'I':
            return oldFormat ? 4 : 2;
        case 'C':
            return 2;
        case 'l':
        case 'd':
            return 4;
        case 'L':
        case 'D':
            return 8;
        default:
            return 0;
        }
    }

    // One big-endian element, as the element readers of the tree read it.
    void append(Values &values, int8_t type, const uint8_t *at) const {
        uint64_t bits = 0;
        const int32_t width = widthOf(type);
        for (int32_t i = 0; i < width; i++)
            bits = bits << 8 | at[i];
        switch (type) {
        case 'd': {
            auto word = static_cast<uint32_t>(bits);
            float value;
            std::memcpy(&value, &word, sizeof value);
            values.floats.push_back(value);
            return;
        }
        case 'D': {
            double value;
            std::memcpy(&value, &bits, sizeof value);
            values.floats.push_back(static_cast<float>(value));
            return;
        }
        case 'U':
        case 'B':
        case 'C':
            values.longs.push_back(static_cast<int64_t>(bits));
            return;
        default: {
            // Signed: the top bit of the width extends.
            const int32_t unused = 64 - 8 * width;
            values.longs.push_back(static_cast<int64_t>(bits << unused) >> unused);
            return;
        }
        }
    }

    Store &store_;
};

// Text: the numbers of each array named as above go into flat storage, in document order, and the tree keeps
// an empty array in its place; match() pairs them up afterwards by walking the tree in the same order.
class BulkTextReader : public JsonReader {
public:
    void match(const Ref<JsonValue> &root, Store &store) {
        size_t next = 0;
        std::vector<const JsonValue *> pending;
        if (root) pending.push_back(root.get());
        while (!pending.empty()) {
            const JsonValue *node = pending.back();
            pending.pop_back();
            if (node->isArray() && isBulkName(node->name()) && node->parent() && node->parent()->isObject()) {
                if (next < arrays_.size()) store.emplace(node, std::move(arrays_[next++]));
                continue;
            }
            // Children pushed last first, so that they come off in document order.
            std::vector<const JsonValue *> children;
            for (Ref<JsonValue> child = node->child(); child; child = child->next())
                children.push_back(child.get());
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }

protected:
    void startObject(std::optional<std::string> name) override {
        refuseInBulk(name);
        JsonReader::startObject(std::move(name));
    }
    void startArray(std::optional<std::string> name) override {
        refuseInBulk(name);
        // Only a member of an object has a name here.
        if (isBulkName(name)) {
            open_ = true;
            arrays_.emplace_back();
            arrays_.back().integral = equalsIgnoreCase(*name, "indices");
        }
        JsonReader::startArray(std::move(name));
    }
    void pop() override {
        open_ = false;
        JsonReader::pop();
    }
    void string(std::optional<std::string> name, std::optional<std::string> value) override {
        refuseInBulk(name);
        JsonReader::string(std::move(name), std::move(value));
    }
    void boolean(std::optional<std::string> name, bool value) override {
        refuseInBulk(name);
        JsonReader::boolean(std::move(name), value);
    }
    void number(std::optional<std::string> name, double value, std::optional<std::string> text) override {
        if (!open_) return JsonReader::number(std::move(name), value, std::move(text));
        Values &values = arrays_.back();
        values.integral ? values.longs.push_back(toLong(value)) : values.floats.push_back(static_cast<float>(value));
    }
    void number(std::optional<std::string> name, int64_t value, std::optional<std::string> text) override {
        if (!open_) return JsonReader::number(std::move(name), value, std::move(text));
        Values &values = arrays_.back();
        values.integral ? values.longs.push_back(value) : values.floats.push_back(static_cast<float>(value));
    }

private:
    void refuseInBulk(const std::optional<std::string> &) const {
        if (open_)
            throw VuzRuntimeException(std::string(arrays_.back().integral ? "indices" : "vertices") +
                                      " must hold numbers only");
    }

    bool open_ = false;
    std::vector<Values> arrays_;
};

} // namespace

Ref<JsonValue> G3dArrays::parse(BaseJsonReader &reader, const FileHandle &file) {
    values_.clear();
    if (typeid(reader) == typeid(UBJsonReader)) {
        BulkBinaryReader bulk(values_);
        bulk.oldFormat = static_cast<UBJsonReader &>(reader).oldFormat;
        return bulk.parse(file);
    }
    if (typeid(reader) == typeid(JsonReader)) {
        BulkTextReader bulk;
        Ref<JsonValue> root = bulk.parse(file);
        bulk.match(root, values_);
        return root;
    }
    return reader.parse(file);
}

std::optional<G3dArrays::Values> G3dArrays::take(const JsonValue &array) {
    auto found = values_.find(&array);
    if (found == values_.end()) return std::nullopt;
    Values values = std::move(found->second);
    values_.erase(found);
    return values;
}

} // namespace vuz
