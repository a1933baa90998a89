/*
 * Walks the nodes through one stored index; takeStep moves before it reads, so the first node
 * comes from begin.
 */
#include "engine/Path.h"

#include "engine/tile/Tile.h"

namespace zerel {

vuz::Ref<Tile> Path::begin() {
    index = 0;
    return nodes.empty() ? nullptr : nodes[0];
}

vuz::Ref<Tile> Path::takeStep() {
    index++;
    return index < size() ? nodes[index] : nullptr;
}

std::string Path::toString() const {
    std::string text = "Path[";
    for (auto &node : nodes)
        text += node->toString() + ", ";
    return text + "]";
}

} // namespace zerel
