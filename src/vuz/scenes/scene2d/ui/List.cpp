#include "vuz/scenes/scene2d/ui/List.h"

#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {

Ref<ListBase::ListStyle> list_detail::styleOf(Skin &skin, const std::string &name) {
    return skin.get<ListBase::ListStyle>(name);
}

template class List<std::string>;
template class List<Ref<Object>>;

} // namespace vuz
