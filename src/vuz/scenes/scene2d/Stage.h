#pragma once
// The root of one scene: owns the root group, maps the screen to world units through a viewport, draws the
// tree with a batch and turns the platform's raw input into scene events, with touch focus for up to 20
// pointers and keyboard and scroll focus. Its owner calls act and draw every frame.

#include <array>
#include <cstdint>

#include "vuz/InputAdapter.h"
#include "vuz/graphics/Color.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/ui/TableDebug.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Pool.h"
#include "vuz/utils/SnapshotArray.h"

namespace vuz {

class Action;
class Actor;
class Batch;
class Camera;
class EventListener;
class Group;
class Matrix4;
class Rectangle;
class ShapeRenderer;
class Viewport;

class Stage : public InputAdapter, public Disposable {
public:
    static constexpr int MAX_POINTERS = 20;

    // Makes every stage run its debug pass; only ever switched on.
    static inline bool debug = false;

    // A listener that owns the rest of a pointer's gesture, from the touch down it accepted.
    class TouchFocus : public Object, public Pool::Poolable {
    public:
        Ref<EventListener> listener;
        // The actor the listener is attached to.
        Ref<Actor> listenerActor;
        // The actor the touch hit.
        Ref<Actor> target;
        int pointer = 0;
        int button = 0;

        // Clears the references; pointer and button keep their values.
        void reset() override;
    };

    // Construction: without a viewport, one that stretches a world of the window's size over the window;
    // without a batch, a new sprite batch that the stage owns and disposes.
    Stage();
    explicit Stage(Ref<Viewport> viewport);
    // Argument errors "viewport cannot be null." and "batch cannot be null."; the batch is not owned. The
    // viewport is updated to the window size with the camera centred.
    Stage(Ref<Viewport> viewport, Ref<Batch> batch);
    ~Stage() override;

    // Input, in screen coordinates (pixels, y down); each returns whether a listener took the input.
    bool touchDown(int screenX, int screenY, int pointer, int button) override;
    bool touchDragged(int screenX, int screenY, int pointer) override;
    bool touchUp(int screenX, int screenY, int pointer, int button) override;
    bool mouseMoved(int screenX, int screenY) override;
    bool scrolled(float amountX, float amountY) override;
    bool keyDown(int keyCode) override;
    bool keyUp(int keyCode) override;
    bool keyTyped(char16_t character) override;

    // Per frame
    // The frame's delta time, capped at 1/30 s.
    void act();
    // Enter and exit for the pointers, then the actors act.
    void act(float delta);
    // The tree through the batch, then, while Stage::debug is on, the debug outlines.
    void draw();

    // Touch focus
    void addTouchFocus(const Ref<EventListener> &listener, Actor *listenerActor, Actor *target, int pointer,
                       int button);
    void removeTouchFocus(const Ref<EventListener> &listener, Actor *listenerActor, Actor *target, int pointer,
                          int button);
    // Sends each cancelled listener a touch up far outside any actor (InputEvent::isTouchFocusCancel).
    void cancelTouchFocus(Actor *listenerActor);
    void cancelTouchFocus() { cancelTouchFocusExcept(nullptr, nullptr); }
    // Spares only the records with both that listener and that listener actor.
    void cancelTouchFocusExcept(const EventListener *exceptListener, const Actor *exceptActor);
    const SnapshotArray<Ref<TouchFocus>> &getTouchFocuses() const { return touchFocuses_; }

    // The tree
    void addActor(const Ref<Actor> &actor);
    void addAction(const Ref<Action> &action);
    SnapshotArray<Ref<Actor>> &getActors();
    bool addListener(const Ref<EventListener> &listener);
    bool removeListener(const Ref<EventListener> &listener);
    bool addCaptureListener(const Ref<EventListener> &listener);
    bool removeCaptureListener(const Ref<EventListener> &listener);
    // Releases all focus, then clears the root's actions, listeners and children.
    void clear();
    Group &getRoot() const { return *root_; }
    void setRoot(const Ref<Group> &root);

    // Focus
    // Drops every focus (scroll, keyboard, then touch).
    void unfocusAll();
    // Cancels the touch focus held by the actor's listeners and clears keyboard and scroll focus inside it.
    void unfocus(Actor *actor);
    // True when the focus is now the actor; a focus listener that cancels keeps or restores the old focus.
    bool setKeyboardFocus(Actor *actor);
    Actor *getKeyboardFocus() const { return keyboardFocus_.get(); }
    bool setScrollFocus(Actor *actor);
    Actor *getScrollFocus() const { return scrollFocus_.get(); }

    // Drawing and coordinates
    Batch &getBatch() const { return *batch_; }
    Viewport &getViewport() const { return *viewport_; }
    void setViewport(Ref<Viewport> viewport) { viewport_ = std::move(viewport); }
    // The viewport's world size.
    float getWidth() const;
    float getHeight() const;
    Camera &getCamera() const;
    // The deepest actor at the stage point that can be hit, or null.
    Actor *hit(float stageX, float stageY, bool touchable);
    Vector2 &screenToStageCoordinates(Vector2 &screenCoords) const;
    Vector2 &stageToScreenCoordinates(Vector2 &stageCoords) const;
    Vector2 &toScreenCoordinates(Vector2 &coords, const Matrix4 &transformMatrix) const;
    // The screen scissor box of an area under the batch's transform.
    void calculateScissors(const Rectangle &localRect, Rectangle &scissorRect) const;
    bool isInsideViewport(int screenX, int screenY) const;
    void setActionsRequestRendering(bool actionsRequestRendering) {
        actionsRequestRendering_ = actionsRequestRendering;
    }
    bool getActionsRequestRendering() const { return actionsRequestRendering_; }
    // The colour of the actors' debug outlines.
    Color &getDebugColor() { return debugColor_; }
    // Debug outlines for the whole tree, the actor under the first pointer, or its parent. Switching one on
    // turns on Stage::debug; switching one off clears the debug flags of the whole tree.
    void setDebugAll(bool debugAll);
    bool isDebugAll() const { return debugAll_; }
    void setDebugUnderMouse(bool debugUnderMouse);
    void setDebugParentUnderMouse(bool debugParentUnderMouse);
    // Debug lines of the nearest table at or above the actor under the first pointer, in the mode given; none
    // clears the debug flags of the whole tree. True is the mode all, false none.
    void setDebugTableUnderMouse(TableDebug debugTableUnderMouse);
    void setDebugTableUnderMouse(bool debugTableUnderMouse);

    // Releases all focus and the tree; disposes the batch only when the stage made it.
    void dispose() override;

private:
    Ref<Actor> fireEnterAndExit(Actor *overLast, int screenX, int screenY, int pointer);
    bool setFocus(Ref<Actor> &focus, Actor *actor, bool keyboard);
    void setDebugSwitch(bool &debugSwitch, bool enabled);
    void drawDebug();
    static void checkPointer(int pointer);

    Ref<Viewport> viewport_;
    Ref<Batch> batch_;
    bool ownsBatch_ = false;
    Ref<Group> root_;
    Vector2 tempCoords_;
    std::array<Ref<Actor>, MAX_POINTERS> pointerOverActors_{};
    std::array<bool, MAX_POINTERS> pointerTouched_{};
    std::array<int32_t, MAX_POINTERS> pointerScreenX_{};
    std::array<int32_t, MAX_POINTERS> pointerScreenY_{};
    int32_t mouseScreenX_ = 0, mouseScreenY_ = 0;
    Ref<Actor> mouseOverActor_;
    Ref<Actor> keyboardFocus_;
    Ref<Actor> scrollFocus_;
    SnapshotArray<Ref<TouchFocus>> touchFocuses_{true, 4};
    bool actionsRequestRendering_ = true;
    Ref<ShapeRenderer> debugShapes_;
    bool debugAll_ = false;
    bool debugUnderMouse_ = false;
    bool debugParentUnderMouse_ = false;
    TableDebug debugTableUnderMouse_ = TableDebug::none;
    Color debugColor_{0, 1, 0, 0.85f};
};

} // namespace vuz
