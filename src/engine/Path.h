#pragma once
// An ordered run of tiles, start first, with a cursor.

#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Tile;

class Path : public vuz::Object {
public:
    Path() = default;
    explicit Path(const vuz::Ref<Tile> &first) { nodes.push_back(first); }

    // The cursor back at the start; the first node (null when empty).
    vuz::Ref<Tile> begin();
    // The next node, or null past the last (the cursor still advances).
    vuz::Ref<Tile> takeStep();
    Path &append(const vuz::Ref<Tile> &tile) {
        nodes.push_back(tile);
        return *this;
    }
    vuz::Ref<Tile> tail() const { return nodes.empty() ? nullptr : nodes.back(); }
    void extend(const Path &other) { nodes.insert(nodes.end(), other.nodes.begin(), other.nodes.end()); }
    const std::vector<vuz::Ref<Tile>> &getList() const { return nodes; }
    int32_t size() const { return static_cast<int32_t>(nodes.size()); }
    bool isEmpty() const { return nodes.empty(); }
    // "Path[" and every node followed by ", ", then "]".
    std::string toString() const override;

    std::vector<vuz::Ref<Tile>> nodes;
    int32_t index = 0;
};

} // namespace zerel
