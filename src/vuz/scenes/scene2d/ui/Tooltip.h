#pragma once
// A listener that shows a container of content next to the pointer while it rests over the actor the listener
// is added to, timed by a tooltip manager: it follows the pointer until shown, closes when the pointer leaves
// and on a touch, and is placed below and right of the pointer, above it near the bottom, and within the
// stage's edges.

#include <memory>

#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/Container.h"

namespace vuz {

class TooltipManager;

class Tooltip : public InputListener {
public:
    // The container of the content: not touchable, and gone at its next act once its target left the stage. It
    // may outlive its tooltip while it fades out, so it keeps the target itself.
    class TooltipContainer : public Container {
    public:
        explicit TooltipContainer(const Ref<Actor> &content) : Container(content) {}
        void act(float delta) override;
        void setTarget(Actor &target);
        // Null before the first placement and once the target is gone.
        Ref<Actor> getTarget() const { return target_.lock(); }

    private:
        std::weak_ptr<Actor> target_;
        bool targeted_ = false;
    };

    // Construction with content (may be null) and the application's manager or a given one.
    explicit Tooltip(const Ref<Actor> &content);
    Tooltip(const Ref<Actor> &content, Ref<TooltipManager> manager);

    // Listener hooks.
    bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
    bool mouseMoved(InputEvent &event, float x, float y) override;
    void enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) override;
    void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

    virtual const Ref<TooltipManager> &getManager() const { return manager_; }
    virtual const Ref<TooltipContainer> &getContainer() const { return container_; }
    virtual void setActor(const Ref<Actor> &content) { container_->setActor(content); }
    virtual const Ref<Actor> &getActor() const { return container_->getActor(); }
    // Shown without delay, and without starting the quick-follow period.
    virtual void setInstant(bool instant) { instant_ = instant; }
    bool isInstant() const { return instant_; }
    // Shown even while the manager is disabled.
    virtual void setAlways(bool always) { always_ = always; }
    bool isAlways() const { return always_; }
    // Hovering while the screen is touched shows nothing.
    virtual void setTouchIndependent(bool touchIndependent) { touchIndependent_ = touchIndependent; }
    virtual void hide();
    // The actor the container was last placed for, or null once it is gone.
    Ref<Actor> getTargetActor() const { return container_->getTarget(); }

private:
    // Places the container for the point (x, y) of the actor and remembers the actor.
    void setContainerPosition(Actor &actor, float x, float y);

    Ref<TooltipManager> manager_;
    Ref<TooltipContainer> container_;
    bool instant_ = false;
    bool always_ = false;
    bool touchIndependent_ = false;
};

} // namespace vuz
