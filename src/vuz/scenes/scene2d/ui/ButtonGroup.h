#pragma once
// Links buttons so that between a minimum and a maximum of them are checked (one of them, radio style, by
// default): checking one more unchecks the last one checked, or is refused.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ButtonGroup : public Object {
public:
    // Construction: empty; or with buttons, none of them forced on (of several checked ones only the last
    // added stays checked under the default maximum).
    ButtonGroup() = default;
    explicit ButtonGroup(std::vector<Ref<Button>> buttons) : pending_(std::move(buttons)) {}
    ButtonGroup(std::initializer_list<Ref<Button>> buttons) : pending_(buttons) {}
    void constructed() override;

    // Membership. A button added ends checked when it was, or while the group has fewer than the minimum.
    virtual void add(const Ref<Button> &button);
    virtual void add(const std::vector<Ref<Button>> &buttons);
    // The button's state stays.
    virtual void remove(const Ref<Button> &button);
    virtual void remove(const std::vector<Ref<Button>> &buttons);
    // Forgets every button; they keep their state and still point at the group.
    virtual void clear();

    // Checks the first text button showing exactly this text.
    virtual void setChecked(std::string_view text);
    // Whether the button may take the state, making room or recording it; called before the state changes.
    virtual bool canCheck(Button &button, bool newState);
    virtual void uncheckAll();
    virtual Ref<Button> getChecked() const;
    // The position of the first checked button, or -1.
    virtual int32_t getCheckedIndex() const;
    virtual Array<Ref<Button>> &getAllChecked() { return checkedButtons_; }
    virtual Array<Ref<Button>> &getButtons() { return buttons_; }
    virtual void setMinCheckCount(int32_t minCheckCount) { minCheckCount_ = minCheckCount; }
    // 0 means no limit.
    virtual void setMaxCheckCount(int32_t maxCheckCount) { maxCheckCount_ = maxCheckCount == 0 ? -1 : maxCheckCount; }
    virtual void setUncheckLast(bool uncheckLast) { uncheckLast_ = uncheckLast; }

private:
    friend class Button;

    // Takes back what canCheck recorded when the change it allowed was cancelled.
    void undoCheck(Button &button, bool cancelledState);
    // Runs f with the minimum at 0.
    template <class F> void withoutMinimum(F f);

    Array<Ref<Button>> buttons_;
    Array<Ref<Button>> checkedButtons_{true, 1};
    int32_t maxCheckCount_ = 1;
    int32_t minCheckCount_ = 1;
    bool uncheckLast_ = true;
    Button *lastChecked_ = nullptr;
    std::vector<Ref<Button>> pending_;
};

} // namespace vuz
