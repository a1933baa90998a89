#pragma once
// Developers' tools, built only with ZEREL_DEBUG_TOOLS: version and service state, rows that unlock or lock
// the upgrade catalogue, drive achievements locally and online, sign in and send test mails, and a switch
// for the tables' debug outlines. Reached from the main menu's "Debug" entry in debug mode.

#ifdef ZEREL_DEBUG_TOOLS

#include <functional>

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class DebugScreen : public BaseMenuScreen {
public:
    // The second test mail's body: line breaks, blanks and characters a mail address line would escape.
    static constexpr const char *AWKWARD_BODY = "with \n new lines \n\n  / \\ ?? asdf";

    explicit DebugScreen(ZerelGame *game);

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<DebugScreen>(game); }

private:
    void addTool(const char *caption, std::function<void()> action);
};

} // namespace zerel

#endif
