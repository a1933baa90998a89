/*
 * Registers two item types of the select box, strings and object references, as subclasses of
 * SelectBoxBase, compiles them and fetches their style from the skin.
 */
#include "vuz/scenes/scene2d/ui/SelectBox.h"

#include "vuz/scenes/scene2d/ui/Skin.h"

VUZ_TYPE(vuz::SelectBox<std::string>) {
    type.base<vuz::SelectBoxBase>();
}

VUZ_TYPE(vuz::SelectBox<vuz::Ref<vuz::Object>>) {
    type.base<vuz::SelectBoxBase>();
}

namespace vuz {

Ref<SelectBoxBase::SelectBoxStyle> select_box_detail::styleOf(Skin &skin, const std::string &name) {
    return skin.get<SelectBoxBase::SelectBoxStyle>(name);
}

template class SelectBox<std::string>;
template class SelectBox<Ref<Object>>;

} // namespace vuz
