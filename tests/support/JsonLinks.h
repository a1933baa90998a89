#pragma once
// A check shared by the JSON tests: a container's list links and stored size agree.

#include <gtest/gtest.h>

#include "vuz/utils/JsonValue.h"

namespace vuz::test {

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

} // namespace vuz::test
