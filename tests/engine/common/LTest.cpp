/*
 * Checks which tag the L logging calls attach to a message, as captured by a recording application
 * set to error level.
 */
#include "engine/common/L.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "vuz/utils/Object.h"

namespace zerel {
namespace {

class Tagger : public vuz::Object {};

TEST(LTest, TagsAreStaticOrTheFullTypeName) {
    vuz::test::RecordingApplication app(vuz::Application::LOG_ERROR);
    Tagger tagger;
    L::debug("hidden by the level");
    L::error("plain");
    L::error(&tagger, "tagged");
    const vuz::Object *asBase = &tagger;
    L::error(asBase, "dynamic");
    auto lines = app.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].tag, "STATIC");
    EXPECT_EQ(lines[1].tag, "zerel::(anonymous namespace)::Tagger");
    EXPECT_EQ(lines[2].tag, lines[1].tag);
    // The level would hide this debug message, yet a null object must still throw rather than be
    // skipped.
    const Tagger *none = nullptr;
    EXPECT_THROW(L::debug(none, "x"), vuz::NullReferenceException);
}

} // namespace
} // namespace zerel
