#pragma once
// A change listener for widget tests: counts the change events it hears and cancels them while told to.

#include "vuz/scenes/scene2d/utils/ChangeListener.h"

namespace vuz::test {

class Changes : public ChangeListener {
public:
    int count = 0;
    bool cancel = false;
    void changed(ChangeEvent &event, Actor *) override {
        count++;
        if (cancel) event.cancel();
    }
};

} // namespace vuz::test
