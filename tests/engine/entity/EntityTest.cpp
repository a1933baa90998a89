/*
 * Tests how an entity on a board moves its picture, takes a tile, is hit, carries statuses and
 * passives, and dies. Each test gets its own board and one sprite-only entity on (4,5), calls the
 * entity's methods directly and passes time with update(). Turn ends are played by hand too,
 * through updateStatus(), deadCheck() or checkTurnComplete(), so a status keeps its turns until
 * the test makes that call. Results are read from the entity, its tile and its sprite, and from
 * the board's records of sounds and mode calls.
 */
#include "engine/entity/Entity.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ai/SmartMind.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/component/Passive.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "support/game/Raised.h"

namespace zerel {
namespace {

using vuz::Ref;
using TweenType = Tween::TweenType;

class EntityTest : public ::testing::Test {
protected:
    // A thing with a sprite only: no body, so it never blocks.
    Ref<Entity> thing(int r, int s) { return board.place(vuz::make<Entity>(), r, s); }
    float x() { return moving->graphic->x; }
    float y() { return moving->graphic->y; }

    // Declared before moving: members are initialised in this order, and thing() already places on
    // the board.
    test::Board board;
    Ref<Entity> moving = thing(4, 5);
    int heard = 0;
    EntityListener count = [this](Entity &) { heard++; };
};

TEST_F(EntityTest, LinearStepIsHalfWayAtHalfTimeAndExactAtTheEnd) {
    Tile *from = board.at(4, 5), *to = board.at(4, 6);
    // One tile takes 0.2 s, so the first 0.1 s brings the sprite half way and the second ends the
    // tween. The end is compared with EXPECT_EQ, not EXPECT_FLOAT_EQ: the sprite must sit on the
    // tile's own coordinates, with no rounding left over from the interpolation.
    ASSERT_TRUE(moving->setAndTweenToTile(to, TweenType::LINEAR, count));
    EXPECT_EQ(moving->tile, to); // the tile changes at once, the picture follows
    EXPECT_FLOAT_EQ(moving->tweenTime, 0.2f);
    moving->update(0.1f);
    EXPECT_FLOAT_EQ(y(), from->getY() + (to->getY() - from->getY()) * 0.5f);
    EXPECT_EQ(heard, 0);
    moving->update(0.1f);
    EXPECT_EQ(y(), to->getY());
    EXPECT_EQ(x(), to->getX());
    EXPECT_FALSE(moving->isTweening());
    EXPECT_EQ(heard, 1);
    moving->update(0.1f);
    EXPECT_EQ(heard, 1);
}

TEST_F(EntityTest, BumpCallsItsListenerOnceAtHalfWayAndEndsWhereItStarted) {
    Tile *from = board.at(4, 5), *to = board.at(4, 6);
    // This call moves the picture alone, so moving->tile stays (4,5). The updates add up to 0.09,
    // 0.11, 0.16 and 0.21 s: the listener is heard between the first two, and the tween is over
    // after the last.
    moving->tweenBetweenTiles(from, to, TweenType::BUMP, count);
    moving->update(0.09f);
    EXPECT_EQ(heard, 0);
    moving->update(0.02f);
    EXPECT_EQ(heard, 1);
    EXPECT_GT(y(), from->getY());
    moving->update(0.05f);
    moving->update(0.05f);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(moving->isTweening());
    EXPECT_EQ(y(), from->getY());
    EXPECT_EQ(moving->tile, from);
}

// A resize that picks other tile sizes moves every tile: a walk and a blow under way end on their tiles' new
// places, where a board laid out at that size draws them.
TEST_F(EntityTest, TweensUnderWayWhenTheTilesMoveEndOnTheTilesNewPlaces) {
    Tile *to = board.at(4, 6), *home = board.at(6, 5), *target = board.at(6, 6);
    auto striker = thing(6, 5);
    ASSERT_TRUE(moving->setAndTweenToTile(to, TweenType::LINEAR));
    striker->tweenBetweenTiles(home, target, TweenType::BUMP);
    moving->update(0.1f);
    striker->update(0.05f);
    // Kept to prove that the resize really moved this tile. Without that, the checks below would
    // pass even for tweens that hold on to old coordinates.
    float oldX = to->getX(), oldY = to->getY();
    Tile::resize(true);
    board.world().resize();
    ASSERT_TRUE(to->getX() != oldX || to->getY() != oldY) << "the large tiles lie elsewhere";
    moving->update(0.1f);
    striker->update(0.2f);
    EXPECT_FALSE(moving->isTweening());
    EXPECT_FALSE(striker->isTweening());
    EXPECT_EQ(x(), to->getX());
    EXPECT_EQ(y(), to->getY());
    // A bump ends where it began, so the striker is expected on home, not on target.
    EXPECT_EQ(striker->graphic->x, home->getX());
    EXPECT_EQ(striker->graphic->y, home->getY());
    // The tile size is set through a static call, not through this board, so it is put back before
    // other tests lay out their tiles.
    Tile::resize(false);
    board.world().resize();
}

TEST_F(EntityTest, ArcRisesAboveTheLineAtHalfTime) {
    Tile *from = board.at(4, 5), *to = board.at(4, 7);
    auto walker = thing(4, 5);
    walker->tweenBetweenTiles(from, to, TweenType::LINEAR);
    moving->tweenBetweenTiles(from, to, TweenType::ARC);
    EXPECT_FLOAT_EQ(moving->tweenTime, 0.2f); // half a tile per tile
    moving->update(0.1f);
    walker->update(0.2f); // the walk is twice as long
    // Both are at the middle of the same line, the arc after 0.1 of 0.2 s and the walk after 0.2
    // of 0.4 s. The line's own rise cancels out and the height of the arc remains.
    EXPECT_FLOAT_EQ(y() - walker->graphic->y, 6.5f);
}

TEST_F(EntityTest, HomingWithoutATargetFliesStraight) {
    // No blocker stands on (4,9), so there is no sprite to follow and the state becomes LINEAR.
    // The time is still half that of a walk: 4 tiles * 0.2 s * 0.5 = 0.4 s.
    moving->tweenBetweenTiles(board.at(4, 5), board.at(4, 9), TweenType::HOMING);
    EXPECT_EQ(moving->tweenState, TweenType::LINEAR);
    EXPECT_FLOAT_EQ(moving->tweenTime, 0.5f * 4 * 0.2f);
    // With a blocker there it follows the blocker's sprite.
    auto target = board.place(test::monster(), 4, 8);
    auto arrow = thing(4, 5);
    arrow->tweenBetweenTiles(board.at(4, 5), board.at(4, 8), TweenType::HOMING);
    EXPECT_EQ(arrow->tweenState, TweenType::HOMING);
    // Moves the target's sprite after the flight was set up. At half time the arrow must be half
    // way to y = 300, which shows that the end point is read during the flight and not fixed at
    // the start.
    target->setXY(0, 300);
    arrow->update(arrow->tweenTime / 2);
    EXPECT_FLOAT_EQ(arrow->graphic->y, board.at(4, 5)->getY() + (300 - board.at(4, 5)->getY()) * 0.5f);
    arrow->update(arrow->tweenTime);
    EXPECT_FALSE(arrow->isTweening());
    EXPECT_EQ(arrow->graphic->y, 300); // it caught up with the sprite it followed
}

TEST_F(EntityTest, TweenBetweenHiddenTilesCompletesWithinTheCall) {
    // With both ends hidden the sprite is put on the last tile and the listener runs inside the
    // call, without an update(). A caller must be ready for its listener to run before
    // tweenBetweenTiles() returns.
    board.at(4, 5)->setVisibility(false);
    board.at(4, 6)->setVisibility(false);
    moving->tweenBetweenTiles(board.at(4, 5), board.at(4, 6), TweenType::LINEAR, count);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(moving->isTweening());
    EXPECT_EQ(y(), board.at(4, 6)->getY());
}

TEST_F(EntityTest, QueuedTweensPlayInOrder) {
    std::vector<std::string> order;
    moving->tweenBetweenTiles(board.at(4, 5), board.at(4, 6), TweenType::LINEAR,
                              [&](Entity &) { order.push_back("a"); });
    moving->tweenBetweenTiles(board.at(4, 6), board.at(4, 8), TweenType::LINEAR,
                              [&](Entity &) { order.push_back("b"); });
    moving->update(0.2f);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    EXPECT_TRUE(moving->isTweening()); // the second starts from where it was asked to
    EXPECT_EQ(y(), board.at(4, 6)->getY());
    moving->update(0.4f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    // The turn's end completes a running tween and its queue at once.
    moving->tweenBetweenTiles(board.at(4, 8), board.at(4, 5), TweenType::LINEAR,
                              [&](Entity &) { order.push_back("c"); });
    moving->tweenBetweenTiles(board.at(4, 5), board.at(4, 4), TweenType::LINEAR,
                              [&](Entity &) { order.push_back("d"); });
    // Set to show that it does not hold up the turn's end: both tweens finish without an update(),
    // their listeners run in queue order, and the flag is cleared.
    moving->delayTween = true;
    moving->checkTurnComplete(false);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(moving->delayTween);
    EXPECT_EQ(y(), board.at(4, 4)->getY());
}

TEST_F(EntityTest, SetTileAsksTheNewTileFirst) {
    auto blocker = board.place(test::monster(), 4, 6);
    auto other = board.place(test::monster(), 4, 4);
    EXPECT_FALSE(other->setTile(board.at(4, 6))); // refused: nothing changed
    EXPECT_EQ(other->tile, board.at(4, 4));
    EXPECT_EQ(board.at(4, 4)->getBlocker(), other);
    EXPECT_TRUE(other->setTile(board.at(3, 4)));
    EXPECT_EQ(board.at(4, 4)->getBlocker(), nullptr);
    EXPECT_EQ(board.at(3, 4)->getBlocker(), other);
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { other->setTile(nullptr); }), "cannot set tile to null");
    // Placing on a tile leaves the holder.
    auto item = vuz::make<Entity>();
    ASSERT_TRUE(item->setOwner(board.player.get()));
    EXPECT_EQ(board.player->items.size(), 1u);
    // An entity is either held or on a tile: setTile() clears the owner and also takes the item
    // out of the holder's list.
    ASSERT_TRUE(item->setTile(board.at(2, 4)));
    EXPECT_EQ(item->getOwner(), nullptr);
    EXPECT_TRUE(board.player->items.empty());
    auto loose = vuz::make<Entity>();
    EXPECT_EQ(test::raised<vuz::RuntimeException>([&] { loose->getTile(); }),
              "no tile for Entity: " + loose->toString());
}

// What a hit of each type does to a demon that is calm, stunned or bleeding.
TEST_F(EntityTest, HitTable) {
    enum State { CALM, STUNNED, BLEEDING };
    struct Case {
        DamageType type;
        State state;
        bool critical;
        const char *outcome; // "dead", "bleeding", "stunned", "knocked 2", "knocked 1", "nothing"
    } cases[] = {
        {DamageType::SLASH, CALM, false, "bleeding"},     {DamageType::SLASH, BLEEDING, false, "bleeding"},
        {DamageType::SLASH, STUNNED, false, "dead"},      {DamageType::SLASH, CALM, true, "dead"},
        {DamageType::PIERCE, CALM, false, "bleeding"},    {DamageType::PIERCE, BLEEDING, false, "dead"},
        {DamageType::PIERCE, STUNNED, false, "dead"},     {DamageType::BLUNT, CALM, false, "stunned"},
        {DamageType::BLUNT, STUNNED, false, "knocked 1"}, {DamageType::RAW, CALM, false, "dead"},
        {DamageType::BASH, CALM, false, "knocked 2"},     {DamageType::FIRE, CALM, true, "nothing"},
        {DamageType::FROST, CALM, false, "nothing"},      {DamageType::ARCANE, CALM, false, "nothing"},
        {DamageType::PROTECT, CALM, false, "nothing"},    {DamageType::NONE, CALM, true, "nothing"},
    };
    // Stands beside the victim's tile. The amount passed is 2 in each row, yet a blunt blow pushes
    // a stunned demon one tile while a bash pushes a calm one two.
    auto hitter = board.place(test::monster("HITTER"), 4, 3);
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(dataOf(c.type).name) + " state " + std::to_string(c.state) +
                     (c.critical ? " critical" : ""));
        auto victim = board.place(test::monster(), 4, 4);
        // The stun, and the interruption read below, need a mind; this one has no abilities.
        victim->mind = vuz::make<SmartMind>(victim.get(), std::vector<Ref<Ability>>{});
        if (c.state == STUNNED) victim->stun();
        if (c.state == BLEEDING) victim->addStatus(Status::Type::BLEEDING);
        victim->hit(c.type, 2, c.critical, hitter.get());
        EXPECT_EQ(victim->getAttacker(), hitter.get());
        // The first match wins: death, then a changed tile, then a status the victim did not start
        // with. A slash on a bleeding demon adds no new status, so that row is told by the
        // interrupted mind; a pierce on the same demon already ends at "dead".
        std::string outcome = victim->isDead() ? "dead"
                              : victim->tile != board.at(4, 4)
                                  ? "knocked " + std::to_string(victim->tile->getRange(board.at(4, 4)))
                              : c.state != STUNNED && victim->isStunned()        ? "stunned"
                              : c.state != BLEEDING && victim->isBleeding()      ? "bleeding"
                              : c.state == BLEEDING && victim->mind->interrupted ? "bleeding"
                                                                                 : "nothing";
        EXPECT_EQ(outcome, c.outcome);
        // Takes the victim off the board, dead, alive or knocked away, so that the next row finds
        // (4,4) open.
        victim->free();
    }
    // Stunning needs a mind: a blunt blow on a thing without one does nothing visible.
    auto crate = board.place(test::monster(), 4, 4);
    crate->hit(DamageType::BLUNT, 1, false, hitter.get());
    EXPECT_FALSE(crate->isStunned());
    EXPECT_EQ(crate->tile, board.at(4, 4));
}

TEST_F(EntityTest, InvulnerabilityAndShieldBlockDamage) {
    auto demon = board.place(test::monster(), 4, 4);
    demon->addStatus(Status::Type::INVULN, 1);
    demon->shield();
    // Invulnerability comes before the shield: the first blow leaves both in place, the second,
    // with INVULN removed, uses up the shield, and the third kills. The two stopped blows account
    // for the two "block" sounds.
    demon->damage(1, nullptr);
    EXPECT_FALSE(demon->isDead());
    EXPECT_TRUE(demon->hasStatus(Status::Type::INVULN));
    EXPECT_TRUE(demon->isShielded());
    demon->removeStatus(Status::Type::INVULN);
    demon->damage(1, nullptr);
    EXPECT_FALSE(demon->isDead());
    EXPECT_FALSE(demon->isShielded());
    EXPECT_EQ(board.plays("block"), 2);
    demon->damage(1, nullptr);
    EXPECT_TRUE(demon->isDead());
    // A shield does not stop a knock; it is lost to it.
    auto other = board.place(test::monster(), 2, 4);
    other->shield();
    other->knockAwayfrom(nullptr, board.at(1, 4), 1);
    EXPECT_FALSE(other->isShielded());
    EXPECT_EQ(other->tile, board.at(2, 4)->getTileInDir(2).get()); // pushed on in the blow's direction
}

TEST_F(EntityTest, StatusesAddExtendAndTick) {
    auto demon = board.place(test::monster(), 4, 4);
    EXPECT_EQ(demon->addStatus(Status::Type::STUNNED, 2), nullptr); // no mind: refused
    demon->mind = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
    auto stunned = demon->addStatus(Status::Type::STUNNED, 1);
    ASSERT_TRUE(stunned);
    EXPECT_EQ(demon->addStatus(Status::Type::STUNNED, 2), stunned); // extended, not added
    EXPECT_EQ(stunned->getTurnsRemaining(), 2);
    demon->addStatus(Status::Type::STUNNED, 1);
    EXPECT_EQ(stunned->getTurnsRemaining(), 2); // the larger stays
    auto forever = demon->addStatus(Status::Type::BLEEDING);
    auto zero = demon->addStatus(Status::Type::SHIELD, 0);
    demon->setStatusImmunity(Status::Type::SLEEPING, true);
    EXPECT_EQ(demon->addStatus(Status::Type::SLEEPING, 3), nullptr);
    EXPECT_EQ(demon->statuses.size, 3);
    demon->updateStatus();
    EXPECT_TRUE(demon->isStunned());
    demon->updateStatus();
    EXPECT_FALSE(demon->isStunned());
    for (int i = 0; i < 5; i++)
        demon->updateStatus();
    EXPECT_TRUE(demon->isBleeding()); // -1 and 0 never run out by themselves
    EXPECT_TRUE(demon->isShielded());
    // A new duration makes the lasting shield count down: 2, 1, gone. Bleeding has no such limit
    // and is the one status left.
    zero->setNewDuration(2);
    demon->updateStatus();
    demon->updateStatus();
    EXPECT_FALSE(demon->isShielded());
    EXPECT_TRUE(demon->isBleeding());
    demon->removeStatus(Status::Type::INVULN); // absent: nothing
    EXPECT_EQ(demon->statuses.size, 1);
    EXPECT_EQ(test::raised<vuz::ArgumentException>([] { Status::create(Status::Type::DUMMY, 1); }),
              "cannot set type to dummy");
    EXPECT_EQ(forever->graphic->getTextureString(), "status_bleed");
}

// A status that runs out leaves the list while the others tick: each of them still ticks once per turn end.
TEST_F(EntityTest, EveryStatusTicksWhenOneRunsOut) {
    auto demon = board.place(test::monster(), 4, 4);
    demon->mind = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
    demon->addStatus(Status::Type::STUNNED, 1);
    demon->addStatus(Status::Type::BLEEDING);
    // The stun runs out in the same pass that must take this shield from 2 to 1, so the count
    // shows that the pass went on after the removal.
    auto shield = demon->addStatus(Status::Type::SHIELD, 2);
    demon->updateStatus();
    EXPECT_FALSE(demon->isStunned());
    EXPECT_EQ(shield->getTurnsRemaining(), 1);
    demon->updateStatus();
    EXPECT_FALSE(demon->isShielded()); // added with 2 turns: gone after the second turn end
    EXPECT_TRUE(demon->isBleeding());
}

class CountingKill : public KillPassive {
public:
    bool onKill(Entity &, Entity &victim) override {
        kills.push_back(victim.key);
        return false;
    }
    void onPassiveGained(Entity &) override { gained++; }
    std::vector<std::string> kills;
    int gained = 0;
};

// Lets the lookup by type be tried with a base, the exact class and a derived class.
class OtherKill : public CountingKill {};

TEST_F(EntityTest, IntrinsicsUpgradeWhenGivenAgain) {
    auto killer = board.place(test::monster("KILLER"), 4, 3);
    auto passive = vuz::make<CountingKill>();
    killer->addIntrinsic(passive);
    // Giving the same passive again is an upgrade: level and gained both reach 2, while the list
    // of kill passives still holds one entry.
    killer->addIntrinsic(passive);
    EXPECT_EQ(passive->level, 2);
    EXPECT_EQ(passive->gained, 2);
    EXPECT_EQ(killer->intrinsicKillPassives.size, 1);
    EXPECT_EQ(killer->getIntrinsicOfType<CountingKill>(), passive);
    EXPECT_EQ(killer->getIntrinsicOfType<KillPassive>(), nullptr); // exact type only
    EXPECT_EQ(killer->getIntrinsicOfType<OtherKill>(), nullptr);
    EXPECT_EQ(passive->getUpgradeDescription(), "");
    EXPECT_EQ(passive->level, 2);
    // The passive is held in two lists, passives and the one for its kind, and removal has to
    // clear both.
    killer->removeIntrinsic(passive);
    EXPECT_EQ(killer->passives.size, 0);
    EXPECT_EQ(killer->intrinsicKillPassives.size, 0);
}

// A dead demon hit again in the turn it died is not killed twice: its killer's kill passives and the mode's
// death handling run once.
TEST_F(EntityTest, DeathIsReportedOnce) {
    auto killer = board.place(test::monster("KILLER"), 4, 3);
    auto passive = vuz::make<CountingKill>();
    killer->addIntrinsic(passive);
    auto bomb = board.place(test::monster("BOMB"), 2, 3);
    bomb->creator = killer;
    auto victim = board.place(test::monster("VICTIM"), 4, 4);
    victim->hit(DamageType::RAW, 1, false, bomb.get());
    victim->hit(DamageType::RAW, 1, false, bomb.get());
    // Damage straight from the killer, after the death, must not add a kill either.
    victim->damage(1, killer.get());
    EXPECT_EQ(passive->kills, std::vector<std::string>{"VICTIM"}); // the bomb's kill counts for its creator
    EXPECT_EQ(board.mode->calls, std::vector<std::string>{"onEntityDead VICTIM"});
    EXPECT_EQ(victim->tile, board.at(4, 4)); // it stands there until the turn ends
    victim->deadCheck();
    EXPECT_FALSE(victim->hasTile());
    // A survivor forgets its attacker at the turn's end; a crush credits the killer as indirect.
    killer->setAttacker(bomb.get(), true);
    killer->deadCheck();
    EXPECT_EQ(killer->getAttacker(), nullptr);
    auto crushed = board.place(test::monster("CRUSHED"), 5, 5);
    // Unlike a hit, crush() takes the demon off its tile at once, without a deadCheck(), and still
    // reports the kill.
    crushed->crush(killer.get());
    EXPECT_TRUE(crushed->indirectAttacker);
    EXPECT_FALSE(crushed->hasTile());
    EXPECT_EQ(passive->kills, (std::vector<std::string>{"VICTIM", "CRUSHED"}));
}

TEST_F(EntityTest, PlayerMortalityLosesOnePointPerHit) {
    class OnDamage : public ManualPassive {
    public:
        bool trigger(Entity &) override {
            triggered++;
            return false;
        }
        int triggered = 0;
    };
    // A static cast is not checked at run time: it relies on the board's player having a
    // PlayerMortality.
    auto mortality = std::static_pointer_cast<PlayerMortality>(board.player->mortality);
    auto passive = vuz::make<OnDamage>();
    mortality->onTakeDamagePassive = passive;
    board.place(board.player, 4, 4);
    // From 2 points, damage of 3 takes one and leaves 1, damage of 0 takes none and plays no
    // sound, and damage of 1 takes the last.
    mortality->setHP(2);
    board.player->damage(3, nullptr);
    EXPECT_EQ(board.player->health->getValue(), 1);
    EXPECT_EQ(board.plays("hurt"), 1);
    EXPECT_EQ(passive->triggered, 1);
    board.player->damage(0, nullptr);
    EXPECT_EQ(board.player->health->getValue(), 1);
    EXPECT_EQ(board.plays("hurt"), 1);
    board.player->damage(1, nullptr);
    EXPECT_TRUE(board.player->isDead());
    EXPECT_EQ(passive->triggered, 1); // the last point kills without the passive
    EXPECT_EQ(board.mode->calls,
              (std::vector<std::string>{"onPlayerDamaged", "onPlayerDamaged", "onEntityDead PLAYER"}));
    // Any hit kills a demon, even of nothing.
    auto demon = board.place(test::monster(), 2, 4);
    demon->mortality->takeDamage(0, nullptr);
    EXPECT_TRUE(demon->isDead());
}

} // namespace
} // namespace zerel
