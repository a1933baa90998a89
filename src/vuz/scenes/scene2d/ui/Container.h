#pragma once
// A layout group of one actor, sized and placed like the actor of a table cell (minimum, preferred and maximum
// size, padding, fill, alignment), optionally over a background drawable and clipped to its padded area.
//
//     Ref<Container> box = make<Container>(label);
//     box->fill().pad(4).setBackground(frame);

#include "vuz/scenes/scene2d/ui/SizeValues.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {

class Drawable;

class Container : public WidgetGroup, public SizeValues<Container> {
public:
    // Construction: touchable for its children only, transform off.
    Container();
    explicit Container(const Ref<Actor> &actor);

    // Background
    void drawBackground(Batch &batch, float parentAlpha, float x, float y) override;
    // Adjusts the padding to the drawable's margins.
    void setBackground(const Ref<Drawable> &background) { setBackground(background, true); }
    // Nothing for the same drawable; only with adjustPadding are the paddings set (0 without a drawable) and
    // the container invalidated.
    virtual void setBackground(const Ref<Drawable> &background, bool adjustPadding);
    Container &background(const Ref<Drawable> &background);
    const Ref<Drawable> &getBackground() const { return background_; }

    // The actor: the container itself is an argument error; the old actor leaves the children.
    virtual void setActor(const Ref<Actor> &actor);
    const Ref<Actor> &getActor() const { return actor_; }

    // Fill and alignment; nothing is invalidated.
    Container &fill();
    Container &fillX();
    Container &fillY();
    Container &fill(float x, float y);
    Container &fill(bool x, bool y);
    Container &fill(bool fill);
    Container &align(int align);
    Container &center();
    Container &top();
    Container &left();
    Container &bottom();
    Container &right();

    // Queries: paddings evaluated for the container
    float getPadTop();
    float getPadLeft();
    float getPadBottom();
    float getPadRight();
    float getPadX();
    float getPadY();
    float getFillX() const { return fillX_; }
    float getFillY() const { return fillY_; }
    int getAlign() const { return align_; }

    // Rounding and clipping; clipping switches transform with it and invalidates.
    void setRound(bool round) { round_ = round; }
    Container &clip();
    Container &clip(bool enabled);
    void setClip(bool enabled);
    bool getClip() const { return clip_; }

    // The actor's sizes plus the padding.
    float getMinWidth() override;
    float getMinHeight() override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    float getMaxWidth() override;
    float getMaxHeight() override;

    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    // With clipping, a point outside the bounds (the right and top edges included) misses.
    Actor *hit(float x, float y, bool touchable) override;
    void drawDebug(ShapeRenderer &shapes) override;
    // Passed on to a cullable actor that fills the container.
    void setCullingArea(const Rectangle *cullingArea) override;

    // Children go through setActor: adding fails with "Use Container#setActor.".
    void addActor(const Ref<Actor> &actor) override;
    void addActorAt(int index, const Ref<Actor> &actor) override;
    void addActorBefore(const Actor *actorBefore, const Ref<Actor> &actor) override;
    void addActorAfter(const Actor *actorAfter, const Ref<Actor> &actor) override;
    // False for an actor other than the container's; an argument error for null.
    bool removeActor(const Actor *actor);
    bool removeActor(const Actor *actor, bool unfocus) override;
    Ref<Actor> removeActorAt(int index, bool unfocus) override;

private:
    friend class SizeValues<Container>;

    Ref<Actor> actor_;
    float fillX_ = 0, fillY_ = 0;
    int align_ = 0;
    Ref<Drawable> background_;
    bool clip_ = false;
    bool round_ = true;
};

} // namespace vuz
