// The one compiled copy of the common container instantiations that Array.h declares extern.

#include "vuz/utils/Array.h"

namespace vuz {

template class Array<std::string>;
template class Array<Ref<Object>>;

} // namespace vuz
