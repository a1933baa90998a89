#pragma once
// The running game world as the board's parts reach it: the one instance and the flag through which sprites
// and entities tell the turn machine that something still plays.

#include "vuz/utils/Object.h"

namespace zerel {

class Level;
class Mode;

class World : public vuz::Object {
public:
    World();
    ~World() override;

    // Raised during a frame by anything the turn must wait for.
    bool activeEntity = false;
    // The rules of the way being played.
    vuz::Ref<Mode> mode;
    // The board being played.
    vuz::Ref<Level> level;

    // The world; a state error "world does not exist" while none exists.
    static World &getNotNullInstance();
    static World *getInstance() { return instance_; }

private:
    static inline World *instance_ = nullptr;
};

} // namespace zerel
