#pragma once

namespace vuz {

// The process-wide switch that makes every container hand out a fresh iterator per request instead of its
// cached ones (which allow no nesting).
class Collections {
public:
    Collections() = delete;
    static inline bool allocateIterators = false;
};

} // namespace vuz
