#pragma once
// Checks shared by the JSON tests: a container's list links and stored size agree, and the last child a container
// keeps for appending is where its list really ends.

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "vuz/utils/JsonValue.h"

namespace vuz {

// What the tests read of a node beyond its public face.
struct JsonValueInternals {
    // The last child that appends to this container take as it stands, or null where they walk the list.
    static const JsonValue *keptLast(const JsonValue &node) { return node.keptLastChild(); }
    // Whether the node keeps its links, name and text in the full form beside it.
    static bool isFull(const JsonValue &node) { return node.full_; }
};

namespace test {

// Each child points back at its predecessor and at the container, and the children number the stored size.
inline void expectWellLinked(const Ref<JsonValue> &container) {
    int32_t count = 0;
    Ref<JsonValue> previous;
    for (Ref<JsonValue> c = container->child(); c; c = c->next()) {
        EXPECT_EQ(c->prev(), previous);
        EXPECT_EQ(c->parent(), container);
        previous = c;
        count++;
    }
    EXPECT_EQ(count, container->size());
}

// Calls the function once for each node reached from the nodes by child and next links.
template <class Visit> void forEachReached(std::vector<Ref<JsonValue>> pending, Visit visit) {
    std::unordered_set<const JsonValue *> visited;
    while (!pending.empty()) {
        Ref<JsonValue> node = std::move(pending.back());
        pending.pop_back();
        if (!node || !visited.insert(node.get()).second) continue;
        visit(node);
        pending.push_back(node->child());
        pending.push_back(node->next());
    }
}

// Every container reached from the nodes whose appends take a kept last child keeps the one a walk of its list
// ends at. The links must not loop.
inline void expectKeptLastChildrenEndTheirLists(std::vector<Ref<JsonValue>> from) {
    forEachReached(std::move(from), [](const Ref<JsonValue> &node) {
        const JsonValue *kept = JsonValueInternals::keptLast(*node);
        if (!kept) return;
        Ref<JsonValue> last = node->child();
        while (last && last->next())
            last = last->next();
        EXPECT_EQ(kept, last.get()) << "kept last child of " << node->trace();
    });
}

// The nodes reached from the node that took the full form.
inline int32_t fullNodesReached(const Ref<JsonValue> &from) {
    int32_t count = 0;
    forEachReached({from}, [&count](const Ref<JsonValue> &node) { count += JsonValueInternals::isFull(*node); });
    return count;
}

} // namespace test
} // namespace vuz
