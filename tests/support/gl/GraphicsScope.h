#pragma once
// A real headless GL context together with a test graphics service in Vuz::graphics, for tests of
// textures and frame buffers; reads textures back through a frame buffer of its own.
//
//     GraphicsScope scope;
//     auto texture = make<Texture>(pixmap);
//     EXPECT_EQ(scope.read(*texture, 2, 2), expected); // rows in upload order, RGBA8888 values

#include <cstdint>
#include <vector>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"

namespace vuz {
class GLTexture;
}

namespace vuz::test {

class GraphicsScope {
public:
    explicit GraphicsScope(GLContext::Version version = GLContext::ES3, int width = 16, int height = 16);
    GraphicsScope(const GraphicsScope &) = delete;
    GraphicsScope &operator=(const GraphicsScope &) = delete;

    // The pixels of level 0 of a 2D texture or of one cube face (target), rows in upload order.
    std::vector<uint32_t> read(int32_t target, int32_t textureHandle, int32_t width, int32_t height);
    std::vector<uint32_t> read(const GLTexture &texture, int32_t width, int32_t height);

    GLContext context;
    TestGraphics graphics;
};

} // namespace vuz::test
