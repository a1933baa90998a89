#pragma once
// A widget that can be switched off: it ignores the user and shows its disabled look.

namespace vuz {

class Disableable {
public:
    virtual ~Disableable() = default;
    virtual void setDisabled(bool isDisabled) = 0;
    virtual bool isDisabled() const = 0;
};

} // namespace vuz
