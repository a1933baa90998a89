/*
 * Checks which GL calls a RenderContext lets through by comparing the recorded call list, in
 * order, with literal strings. The fixture's setup runs begin and then clears the log, so a test
 * sees only its own calls against a known starting state. The texture binder is replaced by one
 * that writes into the same log, which makes its place among the GL calls testable too. Enum
 * arguments appear in the expected strings as decimal numbers.
 */
#include "vuz/graphics/g3d/utils/RenderContext.h"

#include <gtest/gtest.h>

#include "support/gl/GLContext.h"
#include "vuz/graphics/g3d/utils/TextureBinder.h"

namespace vuz {
namespace {

using test::GLContext;

// Records its begin and end into the same call list as the GL.
class MarkingBinder : public TextureBinder {
public:
    // Holds a reference to the fixture's pointer, not a copy of it, so that pointer has to outlive
    // the binder.
    explicit MarkingBinder(test::RecordingGL *&gl) : gl_(gl) {}
    void begin() override { gl_->calls.push_back({"binder.begin", ""}); }
    void end() override { gl_->calls.push_back({"binder.end", ""}); }
    int32_t bind(const TextureDescriptor &) override { return 0; }
    int32_t bind(GLTexture &) override { return 0; }

private:
    test::RecordingGL *&gl_;
};

std::vector<std::string> callsOf(const test::RecordingGL &gl) {
    std::vector<std::string> calls;
    for (const auto &call : gl.calls)
        calls.push_back(call.name + "(" + call.args + ")");
    return calls;
}

class RenderContextTest : public ::testing::Test {
protected:
    // Declaration order matters: recording starts from the context, and the binder inside render
    // refers to gl. Destruction runs in reverse, so render goes first.
    GLContext context;
    test::RecordingGL *gl = &context.record();
    RenderContext render{std::make_shared<MarkingBinder>(gl)};

    void SetUp() override {
        render.begin();
        gl->clear();
    }
    void TearDown() override { context.stopRecording(); }
};

TEST_F(RenderContextTest, BeginPutsGLIntoTheStartingState) {
    render.begin();
    EXPECT_EQ(callsOf(*gl), (std::vector<std::string>{"glDisable(2929)", "glDepthMask(true)", "glDisable(3042)",
                                                      "glDisable(2884)", "binder.begin()"}));
}

struct RequestCase {
    const char *name;
    std::function<void(RenderContext &)> requests;
    std::vector<std::string> calls;
};

TEST_F(RenderContextTest, OnlyChangesReachTheGL) {
    const std::vector<RequestCase> cases{
        {"no depth test", [](RenderContext &c) { c.setDepthTest(0); }, {}},
        {"depth test on",
         [](RenderContext &c) { c.setDepthTest(515); },
         {"glEnable(2929)", "glDepthFunc(515)", "glDepthRangef(0.0, 1.0)"}},
        {"same depth test twice, then a new range",
         [](RenderContext &c) {
             c.setDepthTest(515, 0, 1);
             c.setDepthTest(515, 0, 1);
             c.setDepthTest(515, 0, 0.5f);
         },
         {"glEnable(2929)", "glDepthFunc(515)", "glDepthRangef(0.0, 1.0)", "glDepthRangef(0.0, 0.5)"}},
        {"blending kept factors",
         [](RenderContext &c) {
             c.setBlending(true, 770, 771);
             c.setBlending(true, 770, 771);
             // Switching off ignores the factors 1, 1. The cached 770, 771 survive, so the last
             // request needs glEnable but no second glBlendFunc.
             c.setBlending(false, 1, 1);
             c.setBlending(true, 770, 771);
         },
         {"glEnable(3042)", "glBlendFunc(770, 771)", "glDisable(3042)", "glEnable(3042)"}},
        {"culling on and off",
         [](RenderContext &c) {
             c.setCullFace(1029);
             c.setCullFace(1029);
             c.setCullFace(0);
             // -1 also means off but differs from the cached 0, hence the second glDisable in the
             // expected list.
             c.setCullFace(-1);
         },
         {"glEnable(2884)", "glCullFace(1029)", "glDisable(2884)", "glDisable(2884)"}},
        {"depth writes",
         [](RenderContext &c) {
             c.setDepthMask(true);
             c.setDepthMask(false);
         },
         {"glDepthMask(false)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Returns to the starting state so that no case depends on the one before it.
        render.begin();
        gl->clear();
        c.requests(render);
        EXPECT_EQ(callsOf(*gl), c.calls);
    }
}

TEST_F(RenderContextTest, EndUndoesWhatDiffersFromTheStartingState) {
    render.setBlending(true, 770, 771);
    render.setCullFace(1029);
    render.setDepthTest(515);
    render.setDepthMask(false);
    gl->clear();
    render.end();
    EXPECT_EQ(callsOf(*gl), (std::vector<std::string>{"glDisable(2929)", "glDepthMask(true)", "glDisable(3042)",
                                                      "glDisable(2884)", "binder.end()"}));
    // The cache still describes the state before end.
    EXPECT_TRUE(render.blending);
    gl->clear();
    render.begin();
    render.end();
    EXPECT_EQ(callsOf(*gl).back(), "binder.end()");
    // begin issues five calls and resets the cache, so end finds nothing to undo and adds only
    // binder.end: 5 + 1 = 6.
    EXPECT_EQ(callsOf(*gl).size(), 6u);
}

} // namespace
} // namespace vuz
