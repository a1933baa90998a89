#pragma once
// An application listener that writes each call into a list ("create", "resize 390x844", "render", "pause",
// "resume", "dispose") and can run a test's code on create and render.

#include <functional>
#include <string>
#include <vector>

#include "vuz/ApplicationListener.h"
#include "vuz/utils/Object.h"

namespace vuz::test {

class RecordingListener : public Object, public ApplicationListener {
public:
    void create() override;
    void resize(int width, int height) override;
    void render() override;
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void dispose() override { calls.push_back("dispose"); }

    std::vector<std::string> calls;
    std::function<void()> onCreate;
    std::function<void()> onRender;
    std::function<void(int width, int height)> onResize;
    // Takes the calls so far and empties the list.
    std::vector<std::string> take();
};

} // namespace vuz::test
