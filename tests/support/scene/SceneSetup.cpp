/*
 * Puts a stage up and takes it down for a test, and turns stage points into the screen points its
 * input calls expect. The in-class initialisers build the application, the GL context and the
 * batch first, in that order, so the constructor body can make the stage over them.
 */
#include "support/scene/SceneSetup.h"

#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz::test {

// The tag goes in before the step runs, so whatever the step logs comes after it.
bool LoggingListener::handle(Event &event) {
    log_.push_back(tag_);
    if (during) during(event);
    return result_;
}

Ref<Actor> actorAt(float x, float y, float width, float height, std::string name) {
    Ref<Actor> actor = make<Actor>();
    actor->setBounds(x, y, width, height);
    actor->setName(std::move(name));
    return actor;
}

Ref<Group> groupAt(float x, float y, float width, float height, std::string name) {
    Ref<Group> group = make<Group>();
    group->setBounds(x, y, width, height);
    group->setName(std::move(name));
    return group;
}

SceneSetup::SceneSetup() {
    Stage::debug = false;
    stage = make<Stage>(make<ScreenViewport>(), batch);
}

SceneSetup::~SceneSetup() {
    stage->dispose();
}

// Fractions are cut before the flip: stage point (10.7, 20.9) becomes screen point (10, 480 - 20)
// = (10, 460).
bool SceneSetup::touchDown(float stageX, float stageY, int pointer, int button) {
    return stage->touchDown(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer, button);
}

bool SceneSetup::touchDragged(float stageX, float stageY, int pointer) {
    return stage->touchDragged(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer);
}

bool SceneSetup::touchUp(float stageX, float stageY, int pointer, int button) {
    return stage->touchUp(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer, button);
}

} // namespace vuz::test
