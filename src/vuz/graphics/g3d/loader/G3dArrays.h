#pragma once
// Internal to G3dModelLoader: reads a model document with its large number arrays (the vertices and indices of
// meshes) in bulk, straight into flat storage, instead of one tree node per number. The tree holds an empty
// array in place of each array read so.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class BaseJsonReader;
class FileHandle;
class JsonValue;

class G3dArrays {
public:
    // The numbers of one array: floats for a float array, longs for an integer one.
    struct Values {
        bool integral = false;
        std::vector<float> floats;
        std::vector<int64_t> longs;
    };

    // Parses the file with the loader's reader. A plain text reader and a binary reader take the bulk path, with
    // the binary one's options; any other reader builds the whole tree itself.
    Ref<JsonValue> parse(BaseJsonReader &reader, const FileHandle &file);
    // The numbers of an array read in bulk, moved out; none for an array in the tree.
    std::optional<Values> take(const JsonValue &array);

private:
    std::unordered_map<const JsonValue *, Values> values_;
};

} // namespace vuz
