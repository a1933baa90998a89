#pragma once
// The base of entity components (bodies, locomotions, minds, mortalities, interactions).

#include "vuz/utils/Object.h"

namespace zerel {

class Component : public vuz::Object {};

} // namespace zerel
