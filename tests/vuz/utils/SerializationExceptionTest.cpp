/*
 * Checks how SerializationException builds its message from a text and the trace lines added
 * later, and how it searches nested causes by type. Trace lines are kept in the order they were
 * added, below a heading.
 */
#include "vuz/utils/SerializationException.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"

namespace vuz {
namespace {

TEST(SerializationExceptionTest, TraceLinesFollowTheMessageInnermostFirst) {
    SerializationException e("m");
    e.addTrace("a");
    e.addTrace("b");
    EXPECT_STREQ(e.what(), "m\nSerialization trace:\na\nb");
    EXPECT_EQ(e.getMessage(), "m\nSerialization trace:\na\nb");

    // Given only a cause, the message is empty rather than absent, so the trace heading comes
    // first with no line break before it.
    SerializationException wrapped(std::make_exception_ptr(IOException("disk")));
    EXPECT_EQ(wrapped.getMessage(), "");
    wrapped.addTrace("field (Type)");
    EXPECT_STREQ(wrapped.what(), "Serialization trace:\nfield (Type)");

    SerializationException none;
    EXPECT_EQ(none.getMessage(), std::nullopt);
    none.addTrace("x");
    // An absent message is written as the word null once there is a trace to show.
    EXPECT_EQ(none.getMessage(), "null\nSerialization trace:\nx");

    EXPECT_EQ(test::errorMessageOf([&] { e.addTrace(std::nullopt); }), "info cannot be null.");
    // The refused call has left the earlier trace as it was.
    EXPECT_STREQ(e.what(), "m\nSerialization trace:\na\nb");
}

TEST(SerializationExceptionTest, CausedByWalksTheCauseChain) {
    auto io = std::make_exception_ptr(EOFException());
    auto middle = std::make_exception_ptr(StateException("middle", io));
    SerializationException outer("outer", middle);
    // The EOFException sits two causes down and is matched through its base type.
    EXPECT_TRUE(outer.causedBy<IOException>());
    EXPECT_TRUE(outer.causedBy<StateException>());
    EXPECT_FALSE(outer.causedBy<ArgumentException>());
    EXPECT_FALSE(SerializationException("alone").causedBy<IOException>());
}

} // namespace
} // namespace vuz
