#pragma once

#include "vuz/ApplicationListener.h"
#include "vuz/utils/Object.h"

namespace vuz {

// An application listener that does nothing, for listeners that care about a few of the calls.
class ApplicationAdapter : public Object, public ApplicationListener {
public:
    void create() override {}
    void resize(int, int) override {}
    void render() override {}
    void pause() override {}
    void resume() override {}
    void dispose() override {}
};

} // namespace vuz
