#pragma once
// The fleece, lying on the fleece depth of the descent: picking it up is what a descent is about. The mode
// decides what taking it means, through its pick-up event.

#include <string>

#include "engine/component/Interaction.h"
#include "engine/entity/Entity.h"

namespace zerel {

class Fleece : public Entity {
public:
    // Offered in the fleece's menu; takes the fleece off the board and tells the mode.
    class PickupFleece : public Interaction {
    public:
        std::string getName() override;
        bool activate(vuz::Object *owner, Entity *user) override;
    };

    // The mode event sent when the warrior takes the fleece.
    static constexpr int32_t PICKUP_FLEECE = 1001;

    Fleece();
    void constructed() override;
};

} // namespace zerel
