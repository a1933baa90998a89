#include "engine/menu/MenuEvent.h"

namespace zerel {

const vuz::Ref<MenuEvent> &MenuEvent::ABANDON_GAME() {
    static const vuz::Ref<MenuEvent> abandon = vuz::make<MenuEvent>("MENU_ABANDON");
    return abandon;
}

} // namespace zerel
