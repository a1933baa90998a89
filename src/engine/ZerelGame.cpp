#include "engine/ZerelGame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/ZerelScreen.h"
#include "engine/common/KillPoint.h"
#include "engine/common/L.h"
#include "engine/common/StoreFile.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/RunEnd.h"
#include "engine/world/World.h"
#include "game/mode/ScoreList.h"
#include "game/upgrades/Choice.h"
#include "vuz/Application.h"
#include "vuz/Files.h"
#include "vuz/Graphics.h"
#include "vuz/Input.h"
#include "vuz/Preferences.h"
#include "vuz/Screen.h"
#include "vuz/Vuz.h"
#include "vuz/files/File.h"
#include "vuz/files/FileHandle.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace zerel {

using vuz::Ref;

namespace {

bool contains(const std::string &text, const char *part) {
    return text.find(part) != std::string::npos;
}

// Renames one of the saved run's files; a rename that fails leaves one error line with the system's reason.
bool renameSavedRun(const ZerelGame *game, const vuz::FileHandle &from, const vuz::FileHandle &to) {
    if (from.file().renameTo(to.file())) return true;
    const int error = errno;
    L::error(game, "could not rename " + from.name() + " to " + to.name() + ": " + std::strerror(error));
    return false;
}

// A small file's text, or nothing when it cannot be read (a pipe or a device under its name included).
std::string readSmallFile(const vuz::FileHandle &file) {
    std::string text, failure;
    return StoreFile::read(file, text, failure) ? text : "";
}

// The count the loading file holds; one for a file that holds none (an older version's, or one cut short).
int32_t unfinishedLoads(const vuz::FileHandle &loading) {
    const std::string text = readSmallFile(loading);
    int32_t count = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || count > 1000) break;
        count = count * 10 + (c - '0');
    }
    return std::max(count, 1);
}

// The run set aside, then its count of loads let go: a kill between the two leaves no run to count.
std::string setRunAside(const vuz::FileHandle &file, const vuz::FileHandle &loading) {
    std::string outcome = StoreFile::setAside(file);
    loading.delete_();
    StoreFile::syncFolder(file);
    return outcome;
}

std::string keepRun(const vuz::FileHandle &loading) {
    loading.delete_();
    return "the run is kept";
}

// Whether the error or one of its causes is a failed read or write of a file.
bool causedByInputOutput(std::exception_ptr error) {
    while (error) {
        try {
            std::rethrow_exception(error);
        } catch (const vuz::IOException &) {
            return true;
        } catch (const std::system_error &) {
            // The standard streams' and file system's failures (a folder where a file should be).
            return true;
        } catch (const vuz::Exception &e) {
            error = e.getCause();
        } catch (...) {
            return false;
        }
    }
    return false;
}

std::array<ZerelGame::ScreenMaker, 6> &screenMakers() {
    static std::array<ZerelGame::ScreenMaker, 6> makers;
    return makers;
}

std::array<ZerelGame::ModeMaker, 2> &modeMakers() {
    static std::array<ZerelGame::ModeMaker, 2> makers;
    return makers;
}

const char *nameOf(ZerelGame::ScreenKind kind) {
    static const char *const names[] = {"MAIN_MENU", "OPTIONS", "CREDITS", "DEBUG", "ACHIEVEMENTS", "GAME"};
    return names[static_cast<int>(kind)];
}

std::string describe(const Ref<vuz::Screen> &screen) {
    if (!screen) return "null";
    if (auto *object = dynamic_cast<vuz::Object *>(screen.get())) return object->toString();
    return vuz::typeNameOf(*screen);
}

// The trailer of a saved run: an optional "-" and decimal digits, within 32 bits.
std::optional<int32_t> parseCheck(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// An error's message on one line, as every log entry is: a serialization error lists its trace below it.
std::string oneLine(std::string text) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, at > 0 && text[at - 1] == ':' ? " " : "; ");
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.remove_suffix(1);
    return text;
}

} // namespace

// Construction

ZerelGame::ZerelGame() {
    instance_ = this;
}

ZerelGame::ZerelGame(Ref<ZerelBackend> backend) : backend(std::move(backend)) {
    instance_ = this;
}

ZerelGame::~ZerelGame() {
    if (instance_ == this) instance_ = nullptr;
}

ZerelGame &ZerelGame::getInstance() {
    if (!instance_) throw vuz::StateException("ZG INSTANCE is null");
    return *instance_;
}

// Lifecycle

void ZerelGame::create() {
    vuz::Application &app = *vuz::Vuz::app;
    app.setLogLevel(vuz::Application::LOG_DEBUG);
    L::debug(this, "create");

    VERSION = backend ? backend->getVersionCode() : 0;
    VERSION_STRING = backend ? backend->getVersionString() : "";
    beta = contains(VERSION_STRING, "BETA");
    alpha = contains(VERSION_STRING, "ALPHA");
    std::string platform = backend ? backend->getPlatform() : "";
    iosLayout = contains(platform, "ios") || contains(platform, "html");
    challengeModeOnly = contains(platform, "html");
    isAndroid = contains(platform, "android");
    allowLegacyGraphics = true;
    allowSATiles = !challengeModeOnly;

    debug = app.getType() == vuz::Application::ApplicationType::Desktop;
    if (!debug) app.setLogLevel(vuz::Application::LOG_ERROR);
    if (!iosLayout && vuz::Vuz::input) vuz::Vuz::input->setCatchBackKey(true);

    prefs = app.getPreferences(".tavrino");
    int32_t last = prefs->getInteger("lastVersion", -1);
    if (prefs->contains("fistVersion")) {
        firstVersion = prefs->getInteger("fistVersion", 0);
    } else {
        // No stored first version: a first install, or an update from a build that did not store it.
        firstVersion = last == -1 ? VERSION : OLDEST_TRACKED_VERSION;
        prefs->putInteger("fistVersion", firstVersion);
        prefs->flush();
    }
    // Players updating from the oldest builds start with sound and music off, once; -1 (a first install) is
    // not among them.
    if (static_cast<uint32_t>(last) <= static_cast<uint32_t>(OLDEST_TRACKED_VERSION)) {
        prefs->putBoolean("soundEnabled", false);
        prefs->putBoolean("musicEnabled", false);
        prefs->flush();
    }
    if (challengeModeOnly) {
        soundEnabled_ = musicEnabled_ = saTiles_ = false;
    } else {
        soundEnabled_ = prefs->getBoolean("soundEnabled", true);
        musicEnabled_ = prefs->getBoolean("musicEnabled", true);
        saTiles_ = allowSATiles && prefs->getBoolean("saTiles", true);
    }
    wakeLockEnabled_ = prefs->getBoolean("wakeLockEnabled", true);
    swipeEnabled_ = prefs->getBoolean("swipeEnabled", false);
    confirmActionsEnabled_ = prefs->getBoolean("safeMoveEnabled", false);
    showPrayerIcons_ = prefs->getBoolean("showPrayerIcons", true);

    MM::INSTANCE().init(this);
    HUD::create(this);
    // The upgrade catalogue is built now, before any run: building it reseeds the shared generator, which in the
    // middle of a seeded level would give that seed another board than it gives once the catalogue exists.
    Choice::values();
    prefs->putInteger("lastVersion", VERSION);
    prefs->flush();

    // A write cut short (a kill, a power cut) may have left the score list's temporary file; it holds nothing
    // to keep. (The run's is removed as the run is read.)
    ScoreList(vuz::Vuz::files->local(ScoreList::DESCENT_FILE)).removeLeftover();
    // A run on disk means a returning player, whatever the settings hold: settings lost or set aside as
    // damaged must not start the tutorial, whose first save would replace the run.
    bool returning = prefs->getBoolean("doneFirstPlay", false);
    if (!returning && (vuz::Vuz::files->local(SAVE_FILE)->exists() ||
                       vuz::Vuz::files->local(std::string(SAVE_FILE) + LOADING_SUFFIX)->exists())) {
        putBoolean("doneFirstPlay", true);
        returning = true;
    }
    if (returning || challengeModeOnly)
        loadFromFile();
    else
        firstPlay();
}

void ZerelGame::firstPlay() {
    L::debug(this, "first play");
    // Stored before the tutorial shows: a player who quits during it is not sent there again.
    putBoolean("doneFirstPlay", true);
    auto world = World::create(modeMaker(ModeKind::TUTORIAL));
    if (world->mode) world->mode->handle(2001);
}

void ZerelGame::render() {
    if (!firstFrameRendered_) {
        firstFrameRendered_ = true;
        paused_ = false;
        MM::INSTANCE().updateMusicPlaying();
        if (iosLayout && backend) backend->beginUserInitiatedSignIn();
    }
    // Window managers send many sizes while a window is dragged: the last one of the frame counts. A fade or a
    // switch under way runs to its end on the display it began on, its callback with it.
    HUD *hud = HUD::getInstanceOrNull();
    if (resized_ && hud && !switching_ && !hud->fadeScreenQuad->hasActions() && !hud->fadeWorldQuad->hasActions()) {
        resized_ = false;
        relayout();
    }
    Game::render();
}

void ZerelGame::resize(int width, int height) {
    Game::resize(width, height);
    resized_ = true;
}

void ZerelGame::setScreen(const Ref<vuz::Screen> &next) {
    switching_ = false;
    Game::setScreen(next);
}

void ZerelGame::relayout() {
    int width = vuz::Vuz::graphics->getWidth(), height = vuz::Vuz::graphics->getHeight();
    if (width <= 0 || height <= 0 || HUD::getInstance().fitsSize(width, height)) return;
    L::debug(this, "new HUD for " + vuz::toText(width) + "x" + vuz::toText(height));
    HUD::rebuild(this);
    Ref<vuz::Screen> current = getScreen();
    auto *own = dynamic_cast<ZerelScreen *>(current.get());
    Ref<vuz::Screen> fresh = own ? own->remadeForNewHud() : nullptr;
    if (!fresh) {
        if (current) current->resize(width, height);
        return;
    }
    setScreen(fresh);
    if (auto *shown = dynamic_cast<ZerelScreen *>(fresh.get())) shown->replaces(*current);
    // Nothing shows the old screen again; its GL buffers go now.
    current->dispose();
}

void ZerelGame::pause() {
    paused_ = true;
    MM::INSTANCE().updateMusicPlaying();
    Game::pause();
}

void ZerelGame::resume() {
    paused_ = false;
    if (World::isInstanceMidGame() && World::getNotNullInstance().mode) World::getNotNullInstance().mode->resume();
    Game::resume();
    MM::INSTANCE().updateMusicPlaying();
}

void ZerelGame::dispose() {
    // A run that ended during the fade still records its end (its score and streaks) before the game goes.
    if (World::I) World::I->finishGameOver();
    MM::INSTANCE().dispose();
    Game::dispose();
    // The world draws with GL objects of its own: it goes while the context is still there.
    World::I = nullptr;
}

std::array<float, 2> ZerelGame::getInsets() {
    if (!insetsKnown_) {
        insets_ = backend ? backend->getInsets() : std::array<float, 2>{0, 0};
        insetsKnown_ = true;
    }
    return insets_;
}

void ZerelGame::mailTo(const std::string &to, const std::string &subject, const std::string &body) {
    if (backend) backend->mailTo(to, subject, body);
}

// Options

void ZerelGame::putBoolean(const char *key, bool value) {
    if (!prefs) return;
    prefs->putBoolean(key, value);
    prefs->flush();
}

void ZerelGame::setSwipeEnabled(bool on) {
    swipeEnabled_ = on;
    putBoolean("swipeEnabled", on);
}

void ZerelGame::setConfimActionsEnabled(bool on) {
    confirmActionsEnabled_ = on;
    putBoolean("safeMoveEnabled", on);
}

void ZerelGame::setMusicEnabled(bool on) {
    musicEnabled_ = on;
    putBoolean("musicEnabled", on);
    MM::INSTANCE().updateMusicPlaying();
}

void ZerelGame::setSoundEnabled(bool on) {
    soundEnabled_ = on;
    putBoolean("soundEnabled", on);
}

void ZerelGame::setWakeLockEnabled(bool on) {
    wakeLockEnabled_ = on;
    putBoolean("wakeLockEnabled", on);
}

void ZerelGame::setShowPrayerIcons(bool show) {
    showPrayerIcons_ = show;
    putBoolean("showPrayerIcons", show);
    if (!World::isInstanceMidGame()) return;
    if (auto *hud = HUD::getInstanceOrNull()) hud->clearIcons();
    World &world = World::getNotNullInstance();
    if (world.mode) world.mode->showPrayerIcons();
    if (world.player) world.player->updateResourceBar();
}

void ZerelGame::setSaTiles(bool on) {
    bool midGame = World::isInstanceMidGame();
    if (midGame) saveWorldToFile();
    saTiles_ = on;
    putBoolean("saTiles", on);
    HUD::create(this);
    // The list in the new art stands where the player left it, so the next tap lands on the row it aims at.
    Ref<vuz::Screen> old = getScreen();
    Ref<vuz::Screen> options = newScreen(ScreenKind::OPTIONS);
    switchScreen(options, true);
    if (auto *shown = dynamic_cast<ZerelScreen *>(options.get()); shown && old) shown->replaces(*old);
    // The board is rebuilt in the new art from the file just written; showing it fades back to the board.
    if (midGame) loadFromFile();
}

// Screens and game-level events

void ZerelGame::ScreenSwitchTask::run() {
    L::debug(game, "hide complete");
    game->setScreen(screen);
}

void ZerelGame::switchScreen(const Ref<vuz::Screen> &screen, bool immediate) {
    L::debug(this, "switch screen to:" + describe(screen));
    Ref<vuz::Screen> current = getScreen();
    auto *fading = dynamic_cast<ZerelScreen *>(current.get());
    if (!immediate && fading) {
        switching_ = true;
        fading->startHiding(ScreenSwitchTask(this, screen));
    } else
        setScreen(screen);
    auto *asked = dynamic_cast<ZerelScreen *>(screen.get());
    if (backend) backend->setWakeLock(wakeLockEnabled_ && asked && asked->keepsAwake());
}

const char *ZerelGame::nameOf(ZerelGameEvent event) {
    static const char *const names[] = {
        "BEGIN_GAME",          "END_GAME",          "SCREEN_OPTIONS",  "SCREEN_CREDITS", "SCREEN_DEBUG",
        "SCREEN_ACHIEVEMENTS", "EXIT_TO_MAIN_MENU", "TUTORIAL_EMBARK", "UPDATE_SAVE",    "EXIT_GAME",
        "DEBUG_CRASH",         "DEBUG_CRASH2",      "DEBUG_LOAD"};
    return names[static_cast<int>(event)];
}

void ZerelGame::handle(ZerelGameEvent event) {
    L::debug(this, std::string("system event: ") + nameOf(event));
    switch (event) {
    case ZerelGameEvent::BEGIN_GAME:
        break;
    case ZerelGameEvent::END_GAME:
        if (auto &mode = World::getNotNullInstance().mode) mode->showLobby();
        break;
    case ZerelGameEvent::SCREEN_OPTIONS:
        switchScreen(newScreen(ScreenKind::OPTIONS), false);
        break;
    case ZerelGameEvent::SCREEN_CREDITS:
        switchScreen(newScreen(ScreenKind::CREDITS), false);
        break;
    case ZerelGameEvent::SCREEN_DEBUG:
        switchScreen(newScreen(ScreenKind::DEBUG), false);
        break;
    case ZerelGameEvent::SCREEN_ACHIEVEMENTS:
        switchScreen(newScreen(ScreenKind::ACHIEVEMENTS), false);
        break;
    case ZerelGameEvent::EXIT_TO_MAIN_MENU:
        exitToMainMenu();
        break;
    case ZerelGameEvent::TUTORIAL_EMBARK: {
        World::getNotNullInstance();
        World::abandonInstance();
        auto world = World::create(modeMaker(ModeKind::DESCENT));
        if (world->mode) {
            world->mode->beginGame(-1);
            world->mode->showWorld();
        }
        break;
    }
    case ZerelGameEvent::UPDATE_SAVE:
        saveWorldToFile();
        break;
    case ZerelGameEvent::EXIT_GAME:
        L::debug(this, "exit");
        vuz::Vuz::app->exit();
        break;
    // The developers' crash tests act only in a debug game, where their menu entries are offered.
    case ZerelGameEvent::DEBUG_CRASH:
        if (debug) throw vuz::StateException("Debug exception");
        break;
    case ZerelGameEvent::DEBUG_CRASH2:
        if (debug) World::getNotNullInstance().debugCrash = true;
        break;
    case ZerelGameEvent::DEBUG_LOAD:
        loadFromFile();
        break;
    }
}

void ZerelGame::goToLobby(const std::type_info &type, const ModeMaker &maker) {
    L::debug(this, "set mode to type: " + vuz::typeNameOf(type));
    auto world = World::create(maker);
    if (world->mode) world->mode->showLobby();
}

void ZerelGame::exitToMainMenu() {
    World::abandonInstance();
    switchScreen(newScreen(ScreenKind::MAIN_MENU), false);
}

Ref<vuz::Screen> ZerelGame::newScreen(ScreenKind kind) {
    auto &maker = screenMakers()[static_cast<size_t>(kind)];
    if (!maker) throw vuz::StateException(std::string("no screen registered for ") + zerel::nameOf(kind));
    return maker(*this);
}

void ZerelGame::setScreenMaker(ScreenKind kind, ScreenMaker maker) {
    screenMakers()[static_cast<size_t>(kind)] = std::move(maker);
}

void ZerelGame::setModeMaker(ModeKind kind, ModeMaker maker) {
    modeMakers()[static_cast<size_t>(kind)] = std::move(maker);
}

ZerelGame::ModeMaker ZerelGame::modeMaker(ModeKind kind) {
    auto &maker = modeMakers()[static_cast<size_t>(kind)];
    if (!maker)
        throw vuz::StateException(std::string("no way to play registered for ") +
                                  (kind == ModeKind::TUTORIAL ? "TUTORIAL" : "DESCENT"));
    return maker;
}

// The saved run

int32_t ZerelGame::checkValue(const std::string &body) {
    return vuz::stringHash(std::string_view(body));
}

std::string ZerelGame::checkedBody(const std::string &content) {
    size_t close = content.rfind('}');
    size_t cut = close == std::string::npos ? 0 : close + 1;
    std::string_view head(content.data(), cut);
    auto check = parseCheck(trimmed(std::string_view(content).substr(cut)));
    // A content of just "0" passes its check with an empty head, which no world can be made of.
    if (!check || head.empty() || *check != checkValue(std::string(head))) return "";
    return std::string(head);
}

std::string ZerelGame::worldSaveText() {
    return World::getNotNullInstance().saveToString();
}

void ZerelGame::restoreWorld(const std::string &text) {
    // The world writes the run again as it loads; showing it switches to a new board screen.
    auto world = World::load(text);
    if (world->mode) world->mode->showWorld();
}

void ZerelGame::saveWorldToFile() {
    std::string text = worldSaveText();
    // While a store has yet to take its part of an earlier run's end, the file holds that end with the run.
    if (pendingEnd_) {
        RunEnd with = *pendingEnd_;
        with.run = std::move(text);
        text = with.toText();
    }
    sb_.clear();
    sb_.append(text).append(vuz::toText(checkValue(text)));
    // Written beside the file, flushed and renamed over it, so a failed write or a power cut never leaves half a
    // run. A write that fails keeps the last run and the game goes on: a full or read-only disk must not end
    // the frame.
    try {
        StoreFile::replace(*vuz::Vuz::files->local(SAVE_FILE), sb_, TEMPORARY_SUFFIX);
    } catch (const std::exception &e) {
        L::error(this, std::string("could not write the saved run: ") + e.what());
    }
}

void ZerelGame::deleteSaveFile() {
    // A run that could not be read stays: it may be the player's, out of reach for now.
    bool deleted = StoreFile::remove(*vuz::Vuz::files->local(SAVE_FILE));
    L::debug(this, std::string("deleted = ") + (deleted ? "true" : "false"));
}

void ZerelGame::endRun(Mode *mode, bool victory, const std::string &cause) {
    RunEnd end;
    if (mode) mode->gatherEnd(end, victory, cause);
    recordRunEnd(end);
}

void ZerelGame::recordRunEnd(const RunEnd &given) {
    // An earlier end a store has yet to take is carried again with this one.
    const RunEnd end = pendingEnd_ ? pendingEnd_->followedBy(given) : given;
    if (end.empty()) {
        deleteSaveFile();
        return;
    }
    auto file = vuz::Vuz::files->local(SAVE_FILE);
    ZEREL_KILL_POINT(file->name(), "ending");
    // The end replaces the run in one step, before any store changes: from here a start carries it, and it no
    // longer plays the run.
    const std::string body = end.toText();
    writeRunEnd(body);
    ZEREL_KILL_POINT(file->name(), "ended");
    keepWhatIsLeft(pendingEnd_ ? end.carryAgain() : end.carry(), body);
    StoreFile::syncFolder(*file);
}

void ZerelGame::writeRunEnd(const std::string &body) {
    try {
        StoreFile::replace(*vuz::Vuz::files->local(SAVE_FILE), body + vuz::toText(checkValue(body)), TEMPORARY_SUFFIX);
    } catch (const std::exception &e) {
        // Carried all the same: a disk that refused the end may still take the stores' own writes.
        L::error(this, std::string("could not write the run's end: ") + e.what());
    }
}

void ZerelGame::keepWhatIsLeft(const RunEnd &left, const std::string &written) {
    pendingEnd_ = left.empty() ? nullptr : vuz::make<RunEnd>(left);
    if (left.empty()) {
        deleteSaveFile();
    } else {
        // Only the parts a store did not take are carried at the next start: a store that took its own is not
        // given the same values again over what later runs set.
        const std::string body = left.toText();
        if (body != written) writeRunEnd(body);
    }
}

void ZerelGame::loadFromFile() {
    const std::string loadingName = std::string(SAVE_FILE) + LOADING_SUFFIX;
    // A write cut short (a kill, a power cut) may have left its temporary files; they hold nothing to keep.
    vuz::Vuz::files->local(std::string(SAVE_FILE) + TEMPORARY_SUFFIX)->delete_();
    vuz::Vuz::files->local(loadingName + TEMPORARY_SUFFIX)->delete_();
    auto file = vuz::Vuz::files->local(SAVE_FILE);
    auto loading = vuz::Vuz::files->local(loadingName);
    // Earlier versions kept the run itself under the loading name while it loaded: one cut short there is the run.
    if (!file->exists() && loading->exists() && !checkedBody(readSmallFile(*loading)).empty())
        renameSavedRun(this, *loading, *file);
    // The loading file counts the loads of the run begun and not finished: each a start cut short (a kill, a
    // power cut, a close) or a crash as the run loaded.
    const int32_t unfinished = loading->exists() ? unfinishedLoads(*loading) : 0;
    if (!file->exists()) {
        loading->delete_();
        L::debug(this, "no save file to load");
        exitToMainMenu();
        return;
    }
    // One interrupted start never costs the run; a run whose loads failed more than once would bring the game
    // down at every start, so it is set aside.
    if (unfinished >= 2) {
        L::error(this, "the saved run brought the game down as it loaded; " + setRunAside(*file, *loading));
        exitToMainMenu();
        return;
    }
    // Every run whose own file cannot be restored is set aside for diagnosis with one error line, and the player
    // starts afresh on the main menu.
    // A run out of reach for now (a permission, a folder, a disk error) is not damaged: it stays under its name,
    // and no save writes over it while it cannot be read.
    std::string content, failure;
    if (!StoreFile::read(*file, content, failure)) {
        if (failure.empty())
            L::debug(this, "no save file to load");
        else
            L::error(this, "could not read the saved run " + file->path() + ": " + failure + "; left as it is");
        exitToMainMenu();
        return;
    }
    std::string body = checkedBody(content);
    if (body.empty()) {
        L::error(this, "the saved run does not match its check; " + setRunAside(*file, *loading));
        exitToMainMenu();
        return;
    }
    // Counted before the run is rebuilt (which writes it again, replacing the file whole): the file stays the
    // run throughout, and the count tells the next start of a load that never finished.
    try {
        StoreFile::replace(*loading, vuz::toText(unfinished + 1), TEMPORARY_SUFFIX);
    } catch (const std::exception &e) {
        L::error(this, std::string("could not count the load of the saved run: ") + e.what());
    }
    if (RunEnd::isEnd(body)) {
        // A run's end that a kill cut short, or whose stores did not all take it: carried again (each store changes
        // once), and the run is over.
        RunEnd end;
        try {
            end = RunEnd::parse(body);
        } catch (const vuz::SerializationException &e) {
            L::error(this,
                     "the end of the saved run is damaged: " + oneLine(e.what()) + "; " + setRunAside(*file, *loading));
            exitToMainMenu();
            return;
        }
        RunEnd left = end.carryAgain();
        if (left.empty()) L::debug(this, "recorded the end of the last run");
        if (end.run.empty()) {
            keepWhatIsLeft(left, body);
            loading->delete_();
            StoreFile::syncFolder(*file);
            exitToMainMenu();
            return;
        }
        // A run begun while a store had yet to take the end plays on; its file keeps what is left of the end.
        if (!left.empty()) pendingEnd_ = vuz::make<RunEnd>(left);
        body = end.run;
    }
    try {
        restoreWorld(body);
    } catch (const std::exception &e) {
        // A store of the game's own that failed while the run was rebuilt is no fault of the run, which stays.
        const bool ownFault = !causedByInputOutput(std::current_exception());
        L::error(this, "could not restore the saved run: " + oneLine(e.what()) + "; " +
                           (ownFault ? setRunAside(*file, *loading) : keepRun(*loading)));
        exitToMainMenu();
        return;
    }
    ZEREL_KILL_POINT(file->name(), "restored");
    loading->delete_();
    StoreFile::syncFolder(*file);
}

// The online game service

void ZerelGame::setOnlineGameServiceStatus(ZerelBackend::SigninStatus status) {
    L::debug(this, "online game service enabled = " + std::string(ZerelBackend::nameOf(status)));
    bool signedIn = onlineGameServiceStatus_ != ZerelBackend::SigninStatus::LOGGED_IN &&
                    status == ZerelBackend::SigninStatus::LOGGED_IN;
    onlineGameServiceStatus_ = status;
    if (signedIn) syncGameService();
    refreshSignInLine();
}

void ZerelGame::refreshSignInLine() {
    if (auto *screen = dynamic_cast<ZerelScreen *>(getScreen().get())) screen->signInChanged();
}

void ZerelGame::syncGameService() {
    if (!backend) return;
    backend->syncUnlocks();
    backend->syncChallengeProgress();
}

void ZerelGame::syncAchievementState(const std::string &id, int32_t percent) {
    if (auto achievement = Achievements::getAchievement(id)) achievement->sync(percent);
}

void ZerelGame::unlockAchievementOnline(const std::string &id) {
    if (isOnlineGameServiceReady() && backend) backend->unlockAchievement(id);
}

void ZerelGame::setProgressAchievementOnline(const std::string &id, int32_t percent, int32_t max) {
    if (isOnlineGameServiceReady() && backend) backend->setProgressAchievement(id, percent, max);
}

void ZerelGame::submitChallengeProgress(int64_t) {
    if (isOnlineGameServiceReady() && backend) backend->syncChallengeProgress();
}

void ZerelGame::submitScoreOnline(int32_t score, const std::string &leaderboardId) {
    if (!debug && backend) backend->submitToLeaderboard(score, leaderboardId);
}

void ZerelGame::reportEvent(const std::string &name) {
    if (backend) backend->reportEvent(std::nullopt, name, std::nullopt);
}

void ZerelGame::viewAllLeaderboards() {
    if (backend) backend->viewAllLeaderboards();
}

void ZerelGame::resetAchievements() {
    if (backend) backend->resetAchievements();
}

void ZerelGame::setUserRequestedOnlineEnabled(bool on) {
    if (backend) {
        if (on)
            backend->beginUserInitiatedSignIn();
        else
            backend->signOut();
    }
    refreshSignInLine();
}

} // namespace zerel
