#pragma once
// A timed condition of an entity (stunned, asleep, shielded, invulnerable, bleeding, prayable) with its turns
// left and a small animated icon drawn over the entity. An entity keeps at most one per type; the rules that
// give a type its meaning live where they act.

#include <array>
#include <cstdint>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
}

namespace zerel {

class Entity;
class TileSprite;

class Status : public vuz::Object {
public:
    enum class Type { DUMMY, STUNNED, SLEEPING, SHIELD, INVULN, BLEEDING, PRAYABLE };

    // The types whose remaining turns a save carries, under their keys.
    static const std::array<Type, 3> USED_TYPES;
    static constexpr int32_t NUM_TYPES = 7;
    static const vuz::Color INVULN_COLOR;
    static const vuz::Color SHIELDED_COLOR;
    static const char *getKey(Type type);

    // The status with its type's art.
    static vuz::Ref<Status> create(Type type, int32_t turns);
    // An empty icon and no type.
    Status();

    // The larger of turns and the turns left.
    virtual void setNewDuration(int32_t turns);
    virtual int32_t getTurnsRemaining() const { return turnsRemaining; }
    // One monsters' turn end: counts down; the owner loses the status when it runs out.
    virtual void update(Entity &owner);
    virtual std::string getDescription();
    virtual const vuz::Ref<TileSprite> &getGraphic() const { return graphic; }
    virtual void render(vuz::Batch &batch, float delta);
    virtual void setXY(float x, float y);
    // Reloads the icon's art after the textures changed.
    virtual void set();

    vuz::Ref<TileSprite> graphic;
    Type type = Type::DUMMY;
    // 0 or less: does not expire by itself.
    int32_t turnsRemaining = 0;

private:
    // An argument error "cannot set type to dummy" for DUMMY.
    void set(Type type);
};

} // namespace zerel
