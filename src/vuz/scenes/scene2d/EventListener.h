#pragma once
// Receives the events fired at the actors it is attached to.

namespace vuz {

class Event;

class EventListener {
public:
    virtual ~EventListener() = default;
    // True when the listener took the event (the event is then marked handled). The event must not be kept.
    virtual bool handle(Event &event) = 0;
};

} // namespace vuz
