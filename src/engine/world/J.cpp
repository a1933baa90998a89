/*
 * Links save tags to entity classes in both directions and reads checked numbers and tiles out of
 * parsed save data. The registrations run during static initialisation and fill both the tag map
 * and the JSON mapper, after which create builds an object from a tag and tagOf finds the tag of
 * an object. The readers throw a serialization exception when a required member is missing or a
 * value has the wrong type.
 */
#include "engine/world/J.h"

#include "engine/common/L.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "game/features/Altar.h"
#include "game/features/Bomb.h"
#include "game/features/Fleece.h"
#include "game/features/Portal.h"
#include "game/monsters/Bowman.h"
#include "game/monsters/Demolisher.h"
#include "game/monsters/Swordman.h"
#include "game/monsters/Wizard.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

// Every entity kind a run saves, here rather than beside each kind: a static library links a kind's own
// object file only when something else uses it, and the reader must know every tag regardless.
ZEREL_SAVE_TAG("PLAYER", zerel::Player)
ZEREL_SAVE_TAG("FOOTMAN", zerel::Swordman)
ZEREL_SAVE_TAG("BOWMAN", zerel::Bowman)
ZEREL_SAVE_TAG("DEMOLISHER", zerel::Demolisher)
ZEREL_SAVE_TAG("WIZARD", zerel::Wizard)
ZEREL_SAVE_TAG("LADDER", zerel::Ladder)
ZEREL_SAVE_TAG("ALTER", zerel::Altar)
ZEREL_SAVE_TAG("PORTAL", zerel::Portal)
ZEREL_SAVE_TAG("FLEECE", zerel::Fleece)
ZEREL_SAVE_TAG("BOMB", zerel::Bomb)

namespace zerel {

// The map is built on the first call, so a registration in another source file works even if its
// static initialiser runs before this file's.
std::map<std::string, J::Kind> &J::db() {
    static std::map<std::string, Kind> kinds;
    return kinds;
}

vuz::Json &J::json() {
    static const vuz::Ref<vuz::Json> mapper = vuz::make<vuz::Json>();
    return *mapper;
}

// Map and mapper must learn the tag together, or reading and writing would disagree about it.
void J::add(const std::string &tag, const vuz::Class *type, Factory make) {
    db()[tag] = Kind{type, std::move(make)};
    json().addClassTag(tag, type);
}

const vuz::Class *J::get(const std::string &tag) {
    auto found = db().find(tag);
    if (found != db().end()) return found->second.type;
    L::error("missing value for key: " + tag);
    return nullptr;
}

// Stays silent on an unknown tag, unlike get, and leaves the null for the caller to handle.
vuz::Ref<vuz::Object> J::create(const std::string &tag) {
    auto found = db().find(tag);
    return found == db().end() ? nullptr : found->second.make();
}

// Compares exact classes, so an object of an unregistered subclass gives an empty tag. If one
// class had two tags, the first in string order would be returned.
std::string J::tagOf(const vuz::Object &object) {
    const vuz::Class *type = vuz::Class::of(object);
    for (auto &[tag, kind] : db())
        if (kind.type == type) return tag;
    return "";
}

// Absence is ruled out first, so the 0 passed on is never the result of a missing member; optInt
// still rejects a value that is not a number.
int32_t J::requireInt(const vuz::JsonValue &object, const std::string &name) {
    if (!object.get(name)) throw vuz::SerializationException("Missing member: " + name);
    return optInt(object, name, 0);
}

int32_t J::requireIntIn(const vuz::JsonValue &object, const std::string &name, int32_t min, int32_t max) {
    auto node = object.get(name);
    if (!node) throw vuz::SerializationException("Missing member: " + name);
    if (!node->isNumber()) throw vuz::SerializationException("Member " + name + " is not a number");
    // Compared as written, before any narrowing: 4294967297 must not read as 1.
    bool inRange = node->isLong() ? node->asLong() >= min && node->asLong() <= max
                                  : node->asDouble() >= min && node->asDouble() <= max &&
                                        node->asDouble() == static_cast<double>(static_cast<int64_t>(node->asDouble()));
    // A fractional 2.5 fails because it differs from its truncation 2.0, while 3.0 passes. The
    // bounds are tested before the cast to int64_t, so that cast only sees values that fit.
    if (!inRange)
        throw vuz::SerializationException("Member " + name + " is out of range: " + node->toString() + " (" +
                                          vuz::toText(min) + " to " + vuz::toText(max) + ")");
    return static_cast<int32_t>(node->asLong());
}

int32_t J::optInt(const vuz::JsonValue &object, const std::string &name, int32_t fallback) {
    auto node = object.get(name);
    if (!node) return fallback;
    if (!node->isNumber()) throw vuz::SerializationException("Member " + name + " is not a number");
    return node->asInt();
}

// A save index is r * 100 + s: 307 means column 3, row 7, and on a board 9 wide 900 is refused
// because r is 9. The bounds are tested before the tile is touched, and grid cells without ground
// are refused too.
Tile *J::requireTile(Level &level, const vuz::JsonValue &index, const std::string &name) {
    if (!index.isNumber()) throw vuz::SerializationException("Member " + name + " is not a tile index");
    int64_t value = index.asLong();
    int64_t r = value / 100, s = value % 100;
    if (value < 0 || r >= level.width || s >= level.height || level.tiles[r][s]->hasNullTerrain())
        throw vuz::SerializationException("Member " + name + " names no playing tile: " + vuz::toText(value));
    return level.tiles[r][s].get();
}

} // namespace zerel
