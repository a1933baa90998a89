#include "vuz/scenes/scene2d/ui/SelectBox.h"

#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {

Ref<SelectBoxBase::SelectBoxStyle> select_box_detail::styleOf(Skin &skin, const std::string &name) {
    return skin.get<SelectBoxBase::SelectBoxStyle>(name);
}

template class SelectBox<std::string>;
template class SelectBox<Ref<Object>>;

} // namespace vuz
