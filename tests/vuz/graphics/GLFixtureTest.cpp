// The shared GL fixture itself: both context versions draw and read back, and the recorder sees calls.
#include "support/gl/GLContext.h"

#include <gtest/gtest.h>

#include "vuz/Vuz.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

using test::GLContext;

TEST(GLFixtureTest, ClearsAndReadsBackOnBothVersions) {
    for (auto version : {GLContext::ES2, GLContext::ES3}) {
        SCOPED_TRACE(version);
        GLContext context(version, 4, 3);
        EXPECT_EQ(Vuz::gl30 != nullptr, version == GLContext::ES3);
        auto &recorder = context.record();
        Vuz::gl->glClearColor(1, 0, 0, 1);
        Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(recorder.names(), (std::vector<std::string>{"glClearColor", "glClear"}));
        EXPECT_EQ(recorder.calls[1].args, "16384");
        EXPECT_EQ(context.count(0xff0000ffu), 12);
    }
    EXPECT_EQ(Vuz::gl, nullptr);
}

} // namespace
} // namespace vuz
