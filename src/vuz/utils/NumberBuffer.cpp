/*
 * Compiles the buffer template once for each of the seven element types the header declares
 * extern.
 */
#include "vuz/utils/NumberBuffer.h"

namespace vuz {

template class NumberBuffer<int8_t>;
template class NumberBuffer<int16_t>;
template class NumberBuffer<char16_t>;
template class NumberBuffer<int32_t>;
template class NumberBuffer<int64_t>;
template class NumberBuffer<float>;
template class NumberBuffer<double>;

} // namespace vuz
