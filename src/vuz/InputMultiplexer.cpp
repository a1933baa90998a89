/*
 * Passes each input event along an ordered list of processors until one reports it consumed. Every
 * event method wraps its arguments in a lambda and leaves the walk to dispatch, which works on a
 * snapshot, so a handler may add, remove or replace processors while an event is under way. Such
 * changes count from the next event.
 */
#include "vuz/InputMultiplexer.h"

#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/SnapshotArray.h"

namespace vuz {

namespace {

const Ref<InputProcessor> &checkedProcessor(const Ref<InputProcessor> &processor) {
    // dispatch dereferences its entries unchecked, so null is refused here. The check runs while
    // the arguments are evaluated, before the list is touched.
    if (!processor) throw NullReferenceException("processor cannot be null");
    return processor;
}

// Offers an event to the processors in the list as it stood when the event arrived, until one consumes it.
template <class Call> bool dispatch(SnapshotArray<Ref<InputProcessor>> &processors, Call call) {
    std::span<const Ref<InputProcessor>> items = processors.begin();
    // Read together with the snapshot: the live size may change as soon as the first handler runs.
    int32_t count = processors.size;
    // Pairs begin with end on every way out, including the early return and an exception from a
    // handler.
    struct EndSnapshot {
        SnapshotArray<Ref<InputProcessor>> &list;
        ~EndSnapshot() { list.end(); }
    } ending{processors};
    // Lower indices go first. If the second of three processors returns true, the third never sees
    // the event.
    for (int32_t i = 0; i < count; i++)
        if (call(*items[i])) return true;
    // Also the answer for an empty list.
    return false;
}

} // namespace

InputMultiplexer::InputMultiplexer() : processors_(make<SnapshotArray<Ref<InputProcessor>>>(4)) {}

// Delegates first, so the list exists before the body adds to it in the order given.
InputMultiplexer::InputMultiplexer(std::initializer_list<Ref<InputProcessor>> processors) : InputMultiplexer() {
    for (const Ref<InputProcessor> &processor : processors)
        processors_->add(processor);
}

InputMultiplexer::~InputMultiplexer() = default;

void InputMultiplexer::addProcessor(int32_t index, const Ref<InputProcessor> &processor) {
    processors_->insert(index, checkedProcessor(processor));
}

void InputMultiplexer::removeProcessor(int32_t index) {
    processors_->removeIndex(index);
}

void InputMultiplexer::addProcessor(const Ref<InputProcessor> &processor) {
    processors_->add(checkedProcessor(processor));
}

void InputMultiplexer::removeProcessor(const Ref<InputProcessor> &processor) {
    processors_->removeValue(processor, true);
}

int32_t InputMultiplexer::size() {
    return processors_->size;
}

void InputMultiplexer::clear() {
    processors_->clear();
}

void InputMultiplexer::setProcessors(std::span<const Ref<InputProcessor>> processors) {
    // Copied first, so that the multiplexer's own list (or part of it) may be passed in.
    std::vector<Ref<InputProcessor>> given(processors.begin(), processors.end());
    // An event being dispatched still finishes with the old processors.
    processors_->clear();
    for (Ref<InputProcessor> &processor : given)
        processors_->add(std::move(processor));
}

void InputMultiplexer::setProcessors(const Array<Ref<InputProcessor>> &processors) {
    // The view covers just the first size elements of the array's storage.
    setProcessors(std::span<const Ref<InputProcessor>>(processors.items.data(), processors.size));
}

// Hands out the live list, not a copy, so changes made through it affect later events.
SnapshotArray<Ref<InputProcessor>> &InputMultiplexer::getProcessors() {
    return *processors_;
}

bool InputMultiplexer::keyDown(int keycode) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.keyDown(keycode); });
}
bool InputMultiplexer::keyUp(int keycode) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.keyUp(keycode); });
}
bool InputMultiplexer::keyTyped(char16_t character) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.keyTyped(character); });
}
bool InputMultiplexer::touchDown(int x, int y, int pointer, int button) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.touchDown(x, y, pointer, button); });
}
bool InputMultiplexer::touchUp(int x, int y, int pointer, int button) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.touchUp(x, y, pointer, button); });
}
bool InputMultiplexer::touchDragged(int x, int y, int pointer) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.touchDragged(x, y, pointer); });
}
bool InputMultiplexer::mouseMoved(int x, int y) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.mouseMoved(x, y); });
}
bool InputMultiplexer::scrolled(float amountX, float amountY) {
    return dispatch(*processors_, [&](InputProcessor &p) { return p.scrolled(amountX, amountY); });
}

} // namespace vuz
