/*
 * Registers both list types under ListBase and compiles their templates once for the whole
 * program.
 */
#include "vuz/scenes/scene2d/ui/List.h"

#include "vuz/scenes/scene2d/ui/Skin.h"

VUZ_TYPE(vuz::List<std::string>) {
    type.base<vuz::ListBase>();
}

VUZ_TYPE(vuz::List<vuz::Ref<vuz::Object>>) {
    type.base<vuz::ListBase>();
}

namespace vuz {

// Defined here because the header knows Skin just by a forward declaration.
Ref<ListBase::ListStyle> list_detail::styleOf(Skin &skin, const std::string &name) {
    return skin.get<ListBase::ListStyle>(name);
}

template class List<std::string>;
template class List<Ref<Object>>;

} // namespace vuz
