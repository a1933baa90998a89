#pragma once
// What an environment offers the default shader for shadows: a depth texture and the projection that goes
// with it. The engine has no implementation of its own.

namespace vuz {

class Matrix4;
class TextureDescriptor;

class ShadowMap {
public:
    virtual ~ShadowMap() = default;
    virtual const Matrix4 &getProjViewTrans() = 0;
    virtual const TextureDescriptor &getDepthMap() = 0;
};

} // namespace vuz
