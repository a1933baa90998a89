#pragma once
// Developers' tools, built only with ZEREL_DEBUG_TOOLS: version and service state, rows that unlock or lock
// the upgrade catalogue, drive achievements locally and online, sign in and send test mails, and a switch
// for the tables' debug outlines. Reached from the main menu's "Debug" entry in debug mode.

#ifdef ZEREL_DEBUG_TOOLS

#include <functional>
#include <vector>

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class Choice;

class DebugScreen : public BaseMenuScreen {
public:
    // The second test mail's body: line breaks, blanks and characters a mail address line would escape.
    static constexpr const char *AWKWARD_BODY = "with \n new lines \n\n  / \\ ?? asdf";

    // The ten upgrades of the first release, in order (bash self-knock, bash cooldown 2, bash shielding, bash
    // force 2, leap energy regeneration 2, leap maximum energy 3, throw distance 3, throw recall, throw follow,
    // agility); installed by the upgrade catalogue.
    static inline std::function<std::vector<vuz::Ref<Choice>>()> originalTen;

    explicit DebugScreen(ZerelGame *game);

private:
    void addTool(const char *caption, std::function<void()> action);
};

} // namespace zerel

#endif
