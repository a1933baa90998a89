#pragma once
// A real headless OpenGL ES context for one test: Mesa's EGL on its surfaceless platform, drawing into an
// RGBA frame buffer of the given size whose pixels the test reads back. While alive it is current and its GL
// objects sit in the Vuz slots (gl, gl20, and gl30 for ES 3), optionally behind a recording GL. Desktop is a
// desktop OpenGL (compatibility) context behind the same ES 2 calls, for program texts a desktop application
// compiles with its own version line.
//
//     GLContext context(GLContext::ES3);
//     draw(...);
//     EXPECT_EQ(context.pixel(1, 1), 0xff0000ffu); // opaque red, as RGBA8888

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/gl/RecordingGL.h"

namespace vuz {
class IOSGLES20;
}

namespace vuz::test {

class GLContext {
public:
    enum Version { ES2, ES3, Desktop };

    explicit GLContext(Version version = ES3, int width = 16, int height = 16);
    ~GLContext();
    GLContext(const GLContext &) = delete;
    GLContext &operator=(const GLContext &) = delete;

    // The platform GL object, unrecorded.
    GL20 &gl();
    // Puts the recording GL, emptied, in the slots in front of the real one, or takes it out again.
    RecordingGL &record();
    void stopRecording();

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at (x, y) from the bottom left as RGBA8888 (red in the top byte); finishes drawing first.
    uint32_t pixel(int x, int y);
    // Every pixel, rows from the bottom up.
    std::vector<uint32_t> pixels();
    // How many pixels equal the colour.
    int count(uint32_t rgba8888);
    // Writes what was drawn as a PNG file (top row first), for a person to look at; every pixel becomes a
    // block of scale x scale pixels, so small pixel art can be seen.
    void screenshot(const std::string &path, int scale = 1);

private:
    struct Native;
    std::unique_ptr<Native> native_;
    std::unique_ptr<IOSGLES20> gl_;
    std::unique_ptr<RecordingGL> recording_;
    Version version_;
    int width_;
    int height_;
    uint32_t frameBuffer_ = 0;
    uint32_t colorTexture_ = 0;
};

} // namespace vuz::test
