#pragma once
// A slime's life is its size: damage shrinks it and splits off a slime of the remaining size beside it (when
// there is room), and a slime of size 0 dies.

#include <cstdint>

#include "engine/component/Mortality.h"

namespace zerel {

class SlimeMortality : public Mortality {
public:
    SlimeMortality(Entity *owner, int32_t size);

    void takeDamage(int32_t amount, Entity *attacker) override;
    void regen(int32_t amount) override;
    // Below 1 the owner dies; otherwise it takes the art of its size.
    virtual void setSize(int32_t n);
    virtual vuz::Ref<Resource> getResource() { return size; }

    int32_t maxSize = 3;
    vuz::Ref<Resource> size;
};

} // namespace zerel
