#pragma once
// A preference store shared by every object of a kind, opened from the application on first use (its users
// may be made before the application exists) and forgotten by reset (tests).

#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"

namespace zerel {

class SharedStore {
public:
    explicit SharedStore(const char *name) : name_(name) {}
    vuz::Preferences &get() {
        if (!opened_) opened_ = vuz::Vuz::app->getPreferences(name_);
        return *opened_;
    }
    void reset() { opened_ = nullptr; }

private:
    const char *name_;
    vuz::Ref<vuz::Preferences> opened_;
};

} // namespace zerel
