#pragma once
// The scene graph's test set-up without a test framework, for tests, benchmarks and tools alike: a stage over
// the whole 640 x 480 window of a headless application, drawing into a recording batch, with a real headless GL
// behind the viewport's calls (stage point (x, y) is screen point (x, 480 - y)); and a listener that logs the
// events it hears.

#include <functional>
#include <string>
#include <vector>

#include "support/HeadlessApplication.h"
#include "support/gl/GLContext.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/EventListener.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz::test {

// Logs its tag for every event it hears, runs an optional step, and answers a fixed result.
class LoggingListener : public Object, public EventListener {
public:
    LoggingListener(std::vector<std::string> &log, std::string tag, bool result = false)
        : log_(log), tag_(std::move(tag)), result_(result) {}

    std::function<void(Event &)> during;
    bool handle(Event &event) override;

private:
    std::vector<std::string> &log_;
    std::string tag_;
    bool result_;
};

// An actor of the given bounds and name.
Ref<Actor> actorAt(float x, float y, float width, float height, std::string name = "");
Ref<Group> groupAt(float x, float y, float width, float height, std::string name = "");

class SceneSetup {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    SceneSetup();
    ~SceneSetup();
    SceneSetup(const SceneSetup &) = delete;
    SceneSetup &operator=(const SceneSetup &) = delete;

    // The platform's calls, given in stage coordinates.
    bool touchDown(float stageX, float stageY, int pointer = 0, int button = 0);
    bool touchDragged(float stageX, float stageY, int pointer = 0);
    bool touchUp(float stageX, float stageY, int pointer = 0, int button = 0);

    // What the listeners hear; it outlives the stage, whose disposal may still tell them.
    std::vector<std::string> log;
    HeadlessApplication app{nullptr, WIDTH, HEIGHT};
    GLContext gl{GLContext::ES2};
    Ref<RecordingBatch> batch = make<RecordingBatch>();
    Ref<Stage> stage;
};

} // namespace vuz::test
