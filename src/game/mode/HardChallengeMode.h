#pragma once
// The numbered hard challenges from seed 0 on: a richer build against many more monsters.

#include "game/mode/ChallengeMode.h"

namespace zerel {

class HardChallengeMode : public ChallengeMode {
public:
    static constexpr const char *progressKey = "challenge-2";
    std::string getKey() override { return progressKey; }
    void showLobby() override;
};

} // namespace zerel
