#pragma once

namespace vuz {

// Implemented by everything that owns native, graphics, audio or thread resources; its owner calls
// dispose() once to release them.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void dispose() = 0;
};

} // namespace vuz
