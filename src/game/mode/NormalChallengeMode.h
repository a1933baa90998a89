#pragma once
// The numbered challenges from seed 100000 on, picked from a list.

#include "game/mode/ChallengeMode.h"

namespace zerel {

class NormalChallengeMode : public ChallengeMode {
public:
    static constexpr const char *progressKey = "challenge-1";
    std::string getKey() override { return progressKey; }
    void showLobby() override;
};

} // namespace zerel
