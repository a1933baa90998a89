#include "game/mode/Modes.h"

#include "engine/ZerelGame.h"
#include "engine/entity/Player.h"
#include "engine/menu/BaseMenu.h"
#include "game/mode/ChallengeMode.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/Lobbies.h"
#include "game/mode/PuzzleMode.h"
#include "game/screens/ChallengePickerScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/ModeTypes.h"

namespace zerel {

namespace {

template <class M> vuz::Ref<Mode> make() {
    return vuz::make<M>();
}

template <class M> ModeType typeOf() {
    return ModeType{&typeid(M), make<M>};
}

} // namespace

void registerModes() {
    ZerelGame::setModeMaker(ZerelGame::ModeKind::TUTORIAL, make<PuzzleMode>);
    ZerelGame::setModeMaker(ZerelGame::ModeKind::DESCENT, make<FleeceMode>);
    // A way to play shows its board on the game screen the game object makes.
    Mode::gameScreenFactory = [] { return ZerelGame::getInstance().newScreen(ZerelGame::ScreenKind::GAME); };
    ModeTypes::puzzle = typeOf<PuzzleMode>();
    ModeTypes::fleece = typeOf<FleeceMode>();
    ModeTypes::challenge = typeOf<ChallengeMode>();
    Lobbies::lobbyScreen = [](const std::string &title, const Lobbies::Fill &fill) -> vuz::Ref<vuz::Screen> {
        return vuz::make<LobbyScreen>(&ZerelGame::getInstance(), title, fill);
    };
    Lobbies::pickerScreen = [](const std::string &title, int64_t firstSeed) -> vuz::Ref<vuz::Screen> {
        return vuz::make<ChallengePickerScreen>(&ZerelGame::getInstance(), title, firstSeed);
    };
    ChallengePickerScreen::modePreferences = [](Mode &mode) { return mode.getPreferences(); };
}

namespace {

// The seams written here are defined by the headers above, so they are set up before this runs.
const bool registered = (registerModes(), true);

} // namespace

} // namespace zerel
