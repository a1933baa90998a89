#pragma once
// The graphics service: the size of the drawing surface, the time of the current frame, and requests for
// frames. The platform implements it and publishes it in Vuz::graphics. (Only the operations the application
// framework calls so far.)

#include <cstdint>
#include <string>

namespace vuz {

class Graphics {
public:
    virtual ~Graphics() = default;
    // Logical size of the drawing surface, in the units of touch coordinates.
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    // Seconds between the starts of the previous frame and this one; 0 on the first frame after a resume.
    virtual float getDeltaTime() = 0;
    // Asks for at least one more frame.
    virtual void requestRendering() = 0;
    // Size of the GL drawing surface in pixels.
    virtual int getBackBufferWidth() = 0;
    virtual int getBackBufferHeight() = 0;
    // A GL ES 3.0 interface is in use.
    virtual bool isGL30Available() = 0;
    // The GL extension string contains the name.
    virtual bool supportsExtension(const std::string &extension) = 0;
};

} // namespace vuz
