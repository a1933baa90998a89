#pragma once
// Takes vertices one at a time (colour, texture coordinates and normal first, then the position) and draws
// them all with one GL call when flushed or ended.

#include <cstdint>

#include "vuz/utils/Disposable.h"

namespace vuz {

class Color;
class Matrix4;

class ImmediateModeRenderer : public Disposable {
public:
    virtual void begin(const Matrix4 &projModelView, int32_t primitiveType) = 0;
    virtual void flush() = 0;
    virtual void color(const Color &color) = 0;
    virtual void color(float r, float g, float b, float a) = 0;
    virtual void color(float colorBits) = 0;
    virtual void texCoord(float u, float v) = 0;
    virtual void normal(float x, float y, float z) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    virtual void end() = 0;
    virtual int32_t getNumVertices() = 0;
    virtual int32_t getMaxVertices() = 0;
};

} // namespace vuz
