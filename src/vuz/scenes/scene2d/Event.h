#pragma once
// Something that happens to an actor, delivered through the listeners of the target and its ascendants with
// a capture and a bubble phase. Events are pooled: the sender obtains one, fires it and frees it.

#include "vuz/utils/Object.h"
#include "vuz/utils/Pool.h"

namespace vuz {

class Actor;
class Stage;

class Event : public Object, public Pool::Poolable {
public:
    Event() = default;

    // Flags: handled marks the event taken, stop ends propagation after the current listener list, cancel
    // also asks the sender to undo its default behaviour (and implies the other two).
    void handle() { handled_ = true; }
    void stop() { stopped_ = true; }
    void cancel() {
        cancelled_ = true;
        stopped_ = true;
        handled_ = true;
    }
    bool isHandled() const { return handled_; }
    bool isStopped() const { return stopped_; }
    bool isCancelled() const { return cancelled_; }

    // Clears the links and the flags for reuse.
    void reset() override;

    // Accessors
    Actor *getTarget() const { return targetActor_; }
    void setTarget(Actor *targetActor) { targetActor_ = targetActor; }
    Actor *getListenerActor() const { return listenerActor_; }
    void setListenerActor(Actor *listenerActor) { listenerActor_ = listenerActor; }
    bool getBubbles() const { return bubbles_; }
    void setBubbles(bool bubbles) { bubbles_ = bubbles; }
    bool isCapture() const { return capture_; }
    void setCapture(bool capture) { capture_ = capture; }
    Stage *getStage() const { return stage_; }
    void setStage(Stage *stage) { stage_ = stage; }

private:
    Stage *stage_ = nullptr;
    Actor *targetActor_ = nullptr;
    Actor *listenerActor_ = nullptr;
    bool capture_ = false;
    bool bubbles_ = true;
    bool handled_ = false;
    bool stopped_ = false;
    bool cancelled_ = false;
};

} // namespace vuz
