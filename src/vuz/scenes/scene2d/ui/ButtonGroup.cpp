/*
 * Keeps the number of checked buttons within bounds by ruling on a state change before it happens.
 * canCheck records an allowed change in checkedButtons_ and lastChecked_, and undoCheck takes that
 * record back when the change is cancelled. Making room for a new button calls setChecked on the
 * last one checked, which leads back into canCheck for that button while the minimum is lifted.
 * The group shares ownership of its buttons and they point back weakly, so add needs a group
 * already held by a shared pointer.
 */
#include "vuz/scenes/scene2d/ui/ButtonGroup.h"

#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

template <class F> void ButtonGroup::withoutMinimum(F f) {
    int32_t oldMinCheckCount = minCheckCount_;
    // The old minimum is a local, so nested calls restore in the right order; a setMinCheckCount
    // made inside f is overwritten on return.
    minCheckCount_ = 0;
    try {
        f();
    } catch (...) {
        minCheckCount_ = oldMinCheckCount;
        throw;
    }
    minCheckCount_ = oldMinCheckCount;
}

void ButtonGroup::constructed() {
    // The buttons join once the group can hand itself to them.
    std::vector<Ref<Button>> buttons = std::move(pending_);
    pending_.clear();
    if (buttons.empty()) return;
    minCheckCount_ = 0;
    add(buttons);
    minCheckCount_ = 1;
}

void ButtonGroup::add(const Ref<Button> &button) {
    if (!button) throw ArgumentException("button cannot be null.");
    // Detached first, so that the group it points at has no say in the uncheck below.
    button->buttonGroup_.reset();
    // Read before the uncheck. With a minimum of 1 the first button finds 0 < 1 and gets checked;
    // the second finds 1 < 1 false and keeps its own state.
    bool shouldCheck = button->isChecked() || buttons_.size < minCheckCount_;
    button->setChecked(false);
    button->buttonGroup_ = std::static_pointer_cast<ButtonGroup>(shared_from_this());
    buttons_.add(button);
    // By now a member, the button passes through canCheck, so at a maximum of 1 it unchecks the
    // one checked before it.
    button->setChecked(shouldCheck);
}

void ButtonGroup::add(const std::vector<Ref<Button>> &buttons) {
    for (const Ref<Button> &button : buttons)
        add(button);
}

void ButtonGroup::remove(const Ref<Button> &button) {
    if (!button) throw ArgumentException("button cannot be null.");
    button->buttonGroup_.reset();
    buttons_.removeValue(button, true);
    checkedButtons_.removeValue(button, true);
    // lastChecked_ owns nothing, so it must not outlast the button's membership.
    if (lastChecked_ == button.get()) lastChecked_ = nullptr;
}

void ButtonGroup::remove(const std::vector<Ref<Button>> &buttons) {
    for (const Ref<Button> &button : buttons)
        remove(button);
}

void ButtonGroup::clear() {
    buttons_.clear();
    checkedButtons_.clear();
    lastChecked_ = nullptr;
}

void ButtonGroup::setChecked(std::string_view text) {
    const std::u16string utf16 = toUtf16(text);
    for (int32_t i = 0; i < buttons_.size; i++) {
        auto textButton = std::dynamic_pointer_cast<TextButton>(buttons_.items[i]);
        if (textButton && textButton->getLabel()->textEquals(utf16)) {
            textButton->setChecked(true);
            return;
        }
    }
}

bool ButtonGroup::canCheck(Button &button, bool newState) {
    if (button.isChecked() == newState) return false;

    // With a minimum of 1 and one button checked, 1 <= 1 refuses the uncheck, so the checked radio
    // button stays on.
    if (!newState) {
        // Keep the minimum checked.
        if (checkedButtons_.size <= minCheckCount_) return false;
        checkedButtons_.removeValue(std::static_pointer_cast<Button>(button.shared_from_this()), true);
        if (lastChecked_ == &button) lastChecked_ = nullptr;
        return true;
    }

    // Keep the maximum checked.
    if (maxCheckCount_ != -1 && checkedButtons_.size >= maxCheckCount_) {
        if (!uncheckLast_) return false;
        int32_t tries = 0;
        while (true) {
            // At a maximum of 1 with A checked, checking B unchecks A here, the count falls to 0
            // and the loop ends. If a listener cancels A's change, the count is back at 1 and the
            // loop retries, giving up in the twelfth pass.
            withoutMinimum([&] {
                if (lastChecked_) lastChecked_->setChecked(false);
            });
            // Unchecking the last one may have checked this one already.
            if (button.isChecked() == newState) return false;
            if (checkedButtons_.size < maxCheckCount_) break;
            if (tries++ > 10) return false; // the change events keep refusing to uncheck
        }
    }

    checkedButtons_.add(std::static_pointer_cast<Button>(button.shared_from_this()));
    lastChecked_ = &button;
    return true;
}

void ButtonGroup::undoCheck(Button &button, bool cancelledState) {
    Ref<Button> self = std::static_pointer_cast<Button>(button.shared_from_this());
    if (cancelledState) {
        checkedButtons_.removeValue(self, true);
        // The newest of the remaining checked buttons becomes the next one to make room.
        if (lastChecked_ == &button) lastChecked_ = checkedButtons_.size > 0 ? checkedButtons_.peek().get() : nullptr;
    } else if (!checkedButtons_.contains(self, true)) {
        checkedButtons_.add(self);
        lastChecked_ = &button;
    }
}

void ButtonGroup::uncheckAll() {
    // Otherwise canCheck would refuse once the count had fallen to the minimum.
    withoutMinimum([&] {
        for (int32_t i = 0; i < buttons_.size; i++)
            buttons_.items[i]->setChecked(false);
    });
}

Ref<Button> ButtonGroup::getChecked() const {
    return checkedButtons_.size > 0 ? checkedButtons_.first() : nullptr;
}

int32_t ButtonGroup::getCheckedIndex() const {
    if (checkedButtons_.size == 0) return -1;
    // The index counts in the order of adding, while first() picks by the order of checking.
    return buttons_.indexOf(checkedButtons_.first(), true);
}

} // namespace vuz
