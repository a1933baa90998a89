#include "engine/HUD/HUD.h"

#include "vuz/utils/Exceptions.h"

namespace zerel {

HUD::HUD() {
    instance_ = this;
}

HUD::~HUD() {
    if (instance_ == this) instance_ = nullptr;
}

HUD &HUD::getInstance() {
    if (!instance_) throw vuz::StateException("HUD has not yet been created");
    return *instance_;
}

} // namespace zerel
