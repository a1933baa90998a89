#pragma once
// The scene event the stage makes from raw input: touches, mouse movement, enter and exit, scrolling and
// keys, with the position in stage coordinates.

#include <array>
#include <cstdint>
#include <string_view>

#include "vuz/scenes/scene2d/Event.h"
#include "vuz/utils/EnumNames.h"

namespace vuz {

class Vector2;

class InputEvent : public Event {
public:
    enum class Type { touchDown, touchUp, touchDragged, mouseMoved, enter, exit, scrolled, keyDown, keyUp, keyTyped };

    InputEvent() = default;

    // Queries
    Type getType() const { return type_; }
    float getStageX() const { return stageX_; }
    float getStageY() const { return stageY_; }
    float getScrollAmountX() const { return scrollAmountX_; }
    float getScrollAmountY() const { return scrollAmountY_; }
    // 0..19 for touches, -1 for the mouse pointer.
    int getPointer() const { return pointer_; }
    // -1 when not set.
    int getButton() const { return button_; }
    int getKeyCode() const { return keyCode_; }
    char16_t getCharacter() const { return character_; }
    // For enter, the actor the pointer came from; for exit, the actor it went to.
    Actor *getRelatedActor() const { return relatedActor_; }
    // Whether a listener that accepts a touch down may take the pointer's touch focus.
    bool getTouchFocus() const { return touchFocus_; }
    // Whether this is the touch up the stage sends when it takes a touch focus away.
    bool isTouchFocusCancel() const;
    // Sets the vector to the stage position converted into the actor's coordinates.
    Vector2 &toCoordinates(Actor &actor, Vector2 &actorCoords) const;

    // Changes
    void setType(Type type) { type_ = type; }
    void setStageX(float stageX) { stageX_ = stageX; }
    void setStageY(float stageY) { stageY_ = stageY; }
    void setScrollAmountX(float amount) { scrollAmountX_ = amount; }
    void setScrollAmountY(float amount) { scrollAmountY_ = amount; }
    void setPointer(int pointer) { pointer_ = pointer; }
    void setButton(int button) { button_ = button; }
    void setKeyCode(int keyCode) { keyCode_ = keyCode; }
    void setCharacter(char16_t character) { character_ = character; }
    void setRelatedActor(Actor *relatedActor) { relatedActor_ = relatedActor; }
    void setTouchFocus(bool touchFocus) { touchFocus_ = touchFocus; }

    // Clears the related actor and the button; the fields of each kind are set anew by every sender.
    void reset() override;
    // The name of the type.
    std::string toString() const override;

private:
    Type type_ = Type::touchDown;
    float stageX_ = 0, stageY_ = 0;
    float scrollAmountX_ = 0, scrollAmountY_ = 0;
    int pointer_ = 0;
    int button_ = 0;
    int keyCode_ = 0;
    char16_t character_ = 0;
    Actor *relatedActor_ = nullptr;
    bool touchFocus_ = true;
};

template <> struct EnumNames<InputEvent::Type> {
    static constexpr std::string_view type = "vuz::InputEvent::Type";
    static constexpr std::array<std::string_view, 10> names{"touchDown", "touchUp", "touchDragged", "mouseMoved",
                                                            "enter",     "exit",    "scrolled",     "keyDown",
                                                            "keyUp",     "keyTyped"};
};

} // namespace vuz
