#pragma once
// The ways to play that the front end enters, as "mode types" for the game's goToLobby: the mode's type and a
// maker of a new one. Each mode installs its entry where it is built in; until then a button leading there
// does nothing.

#include <functional>
#include <typeinfo>

#include "vuz/utils/Object.h"

namespace zerel {

class Mode;

struct ModeType {
    const std::type_info *type = nullptr;
    std::function<vuz::Ref<Mode>()> maker;
    explicit operator bool() const { return type != nullptr && maker != nullptr; }
};

struct ModeTypes {
    // The tutorial, the descent and the challenge lobby.
    static inline ModeType puzzle, fleece, challenge;
};

} // namespace zerel
