#pragma once
// Hears the focus events the stage fires when keyboard or scroll focus moves. It never marks an event
// handled; cancelling one keeps the focus where it was.

#include <array>
#include <string_view>

#include "vuz/scenes/scene2d/Event.h"
#include "vuz/scenes/scene2d/EventListener.h"
#include "vuz/utils/EnumNames.h"

namespace vuz {

class FocusListener : public Object, public EventListener {
public:
    // Fired at the actor that loses focus (focused false) and then at the one that gains it (true).
    class FocusEvent : public Event {
    public:
        enum class Type { keyboard, scroll };

        bool isFocused() const { return focused_; }
        void setFocused(bool focused) { focused_ = focused; }
        Type getType() const { return type_; }
        void setType(Type type) { type_ = type; }
        // The other actor of the change.
        Actor *getRelatedActor() const { return relatedActor_; }
        void setRelatedActor(Actor *relatedActor) { relatedActor_ = relatedActor; }
        // Clears the related actor; type and focused keep their values.
        void reset() override;

    private:
        bool focused_ = false;
        Type type_ = Type::keyboard;
        Actor *relatedActor_ = nullptr;
    };

    bool handle(Event &event) override;
    // Hooks, doing nothing; actor is the event's target.
    virtual void keyboardFocusChanged(FocusEvent &event, Actor *actor, bool focused);
    virtual void scrollFocusChanged(FocusEvent &event, Actor *actor, bool focused);
};

template <> struct EnumNames<FocusListener::FocusEvent::Type> {
    static constexpr std::string_view type = "vuz::FocusListener::FocusEvent::Type";
    static constexpr std::array<std::string_view, 2> names{"keyboard", "scroll"};
};

} // namespace vuz
