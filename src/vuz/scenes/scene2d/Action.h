#pragma once
// Something an actor does over time or at one instant, advanced once per frame by the actor that holds it.
// Actions are pooled: the factory (Actions) obtains them, and detaching one from its actor hands it back to
// its pool, which resets it for reuse.

#include <string>

#include "vuz/utils/Object.h"
#include "vuz/utils/Pool.h"

namespace vuz {

class Actor;

class Action : public Object, public Pool::Poolable {
public:
    Action() = default;
    ~Action() override;

    // Advances by delta seconds; true once done. Code must not use an action after it is done.
    virtual bool act(float delta) = 0;
    // Back to the starting progress, keeping the parameters.
    virtual void restart() {}
    // Attaches to (or, with null, detaches from) the actor whose list holds the action; the target follows
    // the actor unless it was set before. Detaching returns a pooled action to its pool.
    virtual void setActor(Actor *actor);
    Actor *getActor() const { return actor_; }
    // The actor the action changes.
    virtual void setTarget(Actor *target) { target_ = target; }
    Actor *getTarget() const { return target_; }
    const Ref<Pool> &getPool() const { return pool_; }
    void setPool(Ref<Pool> pool) { pool_ = std::move(pool); }
    // Clears actor, pool and target and restarts; the pool calls it when it takes the action back.
    void reset() override;

    // The simple type name without its "Action" ending.
    std::string toString() const override;

protected:
    // Holds the pool link back while the action executes, so a detachment that happens meanwhile cannot hand
    // the still running action to its pool.
    class PoolHold {
    public:
        explicit PoolHold(Action &action) : action_(action), pool_(std::move(action.pool_)) {}
        ~PoolHold() { action_.pool_ = std::move(pool_); }
        PoolHold(const PoolHold &) = delete;
        PoolHold &operator=(const PoolHold &) = delete;

    private:
        Action &action_;
        Ref<Pool> pool_;
    };

    Actor *actor_ = nullptr;
    Actor *target_ = nullptr;

private:
    Ref<Pool> pool_;
};

} // namespace vuz
