#pragma once
// An input processor that offers each event to a list of processors in order until one consumes it. Handlers
// may change the list while it dispatches: every change applies from the next event on.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "vuz/InputProcessor.h"
#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class Array;
template <class T> class SnapshotArray;

class InputMultiplexer : public Object, public InputProcessor {
public:
    // Construction
    InputMultiplexer();
    // The given processors in the given order.
    InputMultiplexer(std::initializer_list<Ref<InputProcessor>> processors);
    ~InputMultiplexer() override;

    // The list
    // A null processor is refused with "processor cannot be null"; an index beyond the size is an index error.
    virtual void addProcessor(int32_t index, const Ref<InputProcessor> &processor);
    virtual void removeProcessor(int32_t index);
    virtual void addProcessor(const Ref<InputProcessor> &processor);
    // Removes the first occurrence of that very object; nothing when it is absent.
    virtual void removeProcessor(const Ref<InputProcessor> &processor);
    virtual int32_t size();
    virtual void clear();
    // Replaces the list with the given processors, in order.
    virtual void setProcessors(std::span<const Ref<InputProcessor>> processors);
    virtual void setProcessors(const Array<Ref<InputProcessor>> &processors);
    // The live list itself.
    virtual SnapshotArray<Ref<InputProcessor>> &getProcessors();

    // Dispatch
    bool keyDown(int keycode) override;
    bool keyUp(int keycode) override;
    bool keyTyped(char16_t character) override;
    bool touchDown(int x, int y, int pointer, int button) override;
    bool touchUp(int x, int y, int pointer, int button) override;
    bool touchDragged(int x, int y, int pointer) override;
    bool mouseMoved(int x, int y) override;
    bool scrolled(float amountX, float amountY) override;

private:
    const Ref<SnapshotArray<Ref<InputProcessor>>> processors_;
};

} // namespace vuz
