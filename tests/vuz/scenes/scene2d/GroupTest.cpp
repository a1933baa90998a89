/*
 * Checks how a group draws, hit tests, orders, searches and acts its children, and what becomes of
 * them when it goes. Drawing is observed through a recording batch: the probes note their final
 * position and alpha in it, so a moved transform and shifted children can be compared in the same
 * coordinates. The hit tests place actors so that a wrong order, a stale turn or scale, or an
 * unconverted point would give a different actor. Lists are mostly checked through the group's
 * text form, which shows the children in drawing order.
 */
#include "vuz/scenes/scene2d/Group.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/RecordingBatch.h"
#include "support/scene/SceneFixture.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/RunnableAction.h"

namespace vuz {
namespace {

using test::actorAt;
using test::groupAt;
using test::RecordingBatch;

// Notes where it is drawn (its position in the coordinates the batch's transform starts from) and its hooks.
class Probe : public Actor {
public:
    int positionChanges = 0;

    void draw(Batch &batch, float parentAlpha) override {
        // The cast is unchecked, so a probe may be drawn only with a RecordingBatch.
        auto &recording = static_cast<RecordingBatch &>(batch);
        Vector3 at(getX(), getY(), 0);
        // Applies the batch's current transform, so the noted place is right whether a group moved
        // the transform or the child itself.
        at.mul(recording.getTransformMatrix());
        // Coordinates are cut to whole numbers, while std::to_string gives alpha six decimals,
        // hence texts such as "alpha 0.500000".
        recording.note(getName() + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                       std::to_string(static_cast<int>(at.y)) + " alpha " + std::to_string(parentAlpha));
    }

protected:
    void positionChanged() override { positionChanges++; }
};

Ref<Probe> probeAt(float x, float y, float width, float height, std::string name) {
    Ref<Probe> probe = make<Probe>();
    probe->setBounds(x, y, width, height);
    probe->setName(std::move(name));
    // setBounds may already have called the hook; starting from zero leaves only the changes made
    // by the test itself.
    probe->positionChanges = 0;
    return probe;
}

// Counts the children-changed hook.
class CountingGroup : public Group {
public:
    int changes = 0;

protected:
    void childrenChanged() override { changes++; }
};

TEST(GroupTest, WithoutTransformChildrenAreDrawnOffsetAndPutBack) {
    Ref<Group> outer = groupAt(10, 20, 100, 100);
    Ref<Group> inner = groupAt(1, 2, 50, 50);
    outer->setTransform(false);
    inner->setTransform(false);
    // Halves the alpha handed down to everything below, through the inner group to the child.
    outer->getColor().a = 0.5f;
    Ref<Probe> child = probeAt(5, 5, 1, 1, "child");
    outer->addActor(inner);
    inner->addActor(child);
    auto batch = make<RecordingBatch>();
    // The child ends up at x 10 + 1 + 5 = 16 and y 20 + 2 + 5 = 27.
    outer->draw(*batch, 1);
    // Offsets add up through nested groups without transform; the batch's transform is never touched.
    EXPECT_EQ(batch->names(), (std::vector<std::string>{"child at 16,27 alpha 0.500000"}));
    EXPECT_EQ(child->getX(), 5);
    EXPECT_EQ(child->getY(), 5);
    EXPECT_EQ(outer->getX(), 10);
    // The child reads the shifted position from its own getters while it draws, but the shift and
    // its undoing go past the hook, so layout code hanging on positionChanged is not woken by
    // drawing.
    EXPECT_EQ(child->positionChanges, 0);
}

TEST(GroupTest, TransformRotatesAboutTheOrigin) {
    Ref<Group> root = groupAt(0, 0, 500, 500);
    Ref<Group> group = groupAt(100, 0, 100, 100);
    root->addActor(group);
    // The turning point is (100 + 50, 0 + 50) = (150, 50) in the root. Child a sits on it and
    // stays there; b, ten above it, swings to ten left of it, (140, 50).
    group->setOrigin(50, 50);
    group->setRotation(90);
    Ref<Probe> a = probeAt(50, 50, 1, 1, "a");
    Ref<Probe> b = probeAt(50, 60, 1, 1, "b");
    group->addActor(a);
    group->addActor(b);
    auto batch = make<RecordingBatch>();
    root->draw(*batch, 1);
    // Root and group each set the transform before their children are drawn and put the old one
    // back afterwards, in reverse order, which makes two notes on either side of the children.
    EXPECT_EQ(batch->names(), (std::vector<std::string>{"transform", "transform", "a at 150,50 alpha 1.000000",
                                                        "b at 140,50 alpha 1.000000", "transform", "transform"}));
    // Once the outermost group has finished, the batch must be back at the identity it started
    // from, or whatever is drawn next would be displaced.
    const float *transform = batch->getTransformMatrix().val;
    Matrix4 identity;
    EXPECT_EQ(std::vector<float>(transform, transform + 16), std::vector<float>(identity.val, identity.val + 16));
}

TEST(GroupTest, CullingAreaKeepsChildrenTouchingItsEdges) {
    Ref<Group> group = groupAt(0, 0, 200, 200);
    group->setTransform(false);
    Rectangle area(0, 0, 100, 100);
    group->setCullingArea(&area);
    // Its left edge at 100 meets the area's right edge, which still counts; one unit further, at
    // 101, it is dropped. On the other side -10 + 10 = 0 just reaches the area.
    group->addActor(probeAt(100, 50, 10, 10, "touching"));
    group->addActor(probeAt(101, 50, 10, 10, "outside"));
    group->addActor(probeAt(-10, 0, 10, 10, "left edge"));
    // Lies well inside the area, so only its visibility keeps it from being drawn.
    Ref<Probe> hidden = probeAt(0, 0, 10, 10, "hidden");
    hidden->setVisible(false);
    group->addActor(hidden);
    auto batch = make<RecordingBatch>();
    group->draw(*batch, 1);
    EXPECT_EQ(batch->names(),
              (std::vector<std::string>{"touching at 100,50 alpha 1.000000", "left edge at -10,0 alpha 1.000000"}));
}

TEST(GroupTest, HitFindsTheTopmostChildAndHonoursChildrenOnly) {
    Ref<Group> group = groupAt(0, 0, 100, 100);
    Ref<Actor> bottom = actorAt(0, 0, 50, 50, "bottom");
    Ref<Actor> top = actorAt(25, 25, 50, 50, "top");
    group->addActor(bottom);
    group->addActor(top);
    // (30, 30) lies in both children, 0..50 and 25..75; the one added later is drawn on top and
    // wins. (10, 10) is in the lower one alone, and (90, 10) in neither, so it falls to the group.
    EXPECT_EQ(group->hit(30, 30, true), top.get());
    EXPECT_EQ(group->hit(10, 10, true), bottom.get());
    EXPECT_EQ(group->hit(90, 10, true), group.get());
    group->setTouchable(Touchable::childrenOnly);
    EXPECT_EQ(group->hit(30, 30, true), top.get());
    EXPECT_EQ(group->hit(90, 10, true), nullptr);
    EXPECT_EQ(group->hit(90, 10, false), group.get());
    // Unlike childrenOnly, disabled closes the whole subtree: the children are not found either.
    group->setTouchable(Touchable::disabled);
    EXPECT_EQ(group->hit(30, 30, true), nullptr);

    // Scaled and rotated children convert the point fully: 10 x 10 at (60, 60) scaled twice reaches (80, 80);
    // turned a quarter about its corner at (40, 90) it covers x 30..40, y 90..100.
    group->setTouchable(Touchable::enabled);
    Ref<Actor> scaled = actorAt(60, 60, 10, 10, "scaled");
    scaled->setScale(2);
    Ref<Actor> turned = actorAt(40, 90, 10, 10, "turned");
    turned->setRotation(90);
    group->addActor(scaled);
    group->addActor(turned);
    // (75, 75) is 15 from the corner, halved by the scale to 7.5 and so inside 10; without the
    // scale the actor would end at 70.
    EXPECT_EQ(group->hit(75, 75, true), scaled.get());
    // (-5, 5) from the corner, turned back a quarter, is (5, 5) and inside.
    EXPECT_EQ(group->hit(35, 95, true), turned.get());
    // This point is inside the bounds as they were before the turn. Turned back, its offset (5, 5)
    // becomes (5, -5), which misses.
    EXPECT_EQ(group->hit(45, 95, true), group.get());
}

// A child with a hit test of its own is asked, however plain its bounds: here a ring that is hit only near its
// edge, and an actor that is hit outside its bounds too.
TEST(GroupTest, HitAsksChildrenThatTestHitsTheirOwnWay) {
    class Ring : public Actor {
    public:
        Actor *hit(float x, float y, bool touchable) override {
            Actor *inside = Actor::hit(x, y, touchable);
            // Keeps the base test's answer only within 2 units of an edge; for the 20 x 20 ring
            // that leaves a hole from 2 up to 18 in both directions.
            return inside && (x < 2 || y < 2 || x >= getWidth() - 2 || y >= getHeight() - 2) ? inside : nullptr;
        }
    };
    class Halo : public Actor {
    public:
        Actor *hit(float x, float y, bool) override {
            return x >= -5 && x < getWidth() + 5 && y >= -5 && y < getHeight() + 5 ? this : nullptr;
        }
    };
    Ref<Group> group = groupAt(0, 0, 100, 100);
    Ref<Actor> ring = make<Ring>(), halo = make<Halo>(), plain = actorAt(0, 0, 100, 100, "plain");
    ring->setBounds(10, 10, 20, 20);
    halo->setBounds(60, 60, 10, 10);
    // Fills the group and is added first, so it lies underneath and catches the points the other
    // two refuse.
    group->addActor(plain);
    group->addActor(ring);
    group->addActor(halo);
    EXPECT_EQ(group->hit(11, 11, true), ring.get());
    // (10, 10) inside the ring is in its hole, so the search must go on to the child below instead
    // of stopping at the ring's bounds.
    EXPECT_EQ(group->hit(20, 20, true), plain.get());
    // (-3, -3) from the halo's corner: outside its bounds but within the margin of 5.
    EXPECT_EQ(group->hit(57, 57, true), halo.get());
    EXPECT_EQ(group->hit(50, 50, true), plain.get());
}

// Through groups nested in groups, each offset from its parent, the topmost actor under the point wins; hidden
// and untouchable children are passed over; actors turned or scaled and then set back, after they joined the
// tree, are tested as plain ones again, and an actor still scaled is tested through its scale.
TEST(GroupTest, HitWalksNestedGroupsTopmostFirst) {
    class Halo : public Actor {
    public:
        Actor *hit(float x, float y, bool) override {
            return x >= -5 && x < getWidth() + 5 && y >= -5 && y < getHeight() + 5 ? this : nullptr;
        }
    };
    // Stage coordinates in the comments.
    Ref<Group> root = groupAt(0, 0, 100, 100, "root");
    // Size 0 on purpose: outer and inner can never be hit themselves, so a miss falls to the root,
    // and children are found although they lie outside their group's bounds.
    Ref<Group> outer = groupAt(10, 10, 0, 0, "outer");
    Ref<Group> inner = groupAt(20, 0, 0, 0, "inner"); // at (30, 10)
    Ref<Actor> a = actorAt(0, 0, 10, 10, "a");        // 10..20 x 10..20
    Ref<Actor> b = actorAt(5, 5, 10, 10, "b");        // 15..25, over a
    Ref<Actor> hidden = actorAt(0, 0, 10, 10, "hidden");
    Ref<Actor> off = actorAt(0, 0, 10, 10, "off");
    Ref<Actor> c = actorAt(0, 0, 10, 10, "c");             // 30..40, scaled twice: 30..50
    Ref<Actor> turned = actorAt(0, 20, 5, 5, "turned");    // 30..35 x 30..35 once turned back
    Ref<Actor> resized = actorAt(10, 20, 5, 5, "resized"); // 40..45 x 30..35 once scaled back
    Ref<Actor> halo = make<Halo>();                        // 60..70 x 10..20, hit from 55 to 75
    halo->setName("halo");
    halo->setBounds(30, 0, 10, 10);
    Ref<Actor> corner = actorAt(0, 0, 5, 5, "corner"); // 0..5, drawn last
    outer->addActor(a);
    outer->addActor(b);
    // This one and the next cover a completely and are added after it, so (12, 12) gives "a" only
    // if both are passed over.
    outer->addActor(hidden);
    outer->addActor(off);
    inner->addActor(c);
    inner->addActor(turned);
    inner->addActor(resized);
    inner->addActor(halo);
    outer->addActor(inner);
    root->addActor(outer);
    root->addActor(corner);
    hidden->setVisible(false);
    off->setTouchable(Touchable::disabled);
    c->setScale(2);
    turned->setRotation(90);
    // 90 + 270 = 360 comes back to 0, so the actor has to count as unturned again.
    turned->rotateBy(270); // a full turn
    resized->scaleBy(1);
    // The steps add up: 1 + 1 = 2, then 2 - 1 = 1.
    resized->scaleBy(-1, -1);

    struct Case {
        float x, y;
        const char *hit;
    };
    // (49, 29) is (19, 19) from c's corner, halved to 9.5 and inside. (36, 31) and (46, 31) lie
    // just past the actors set back, and the second would be hit if the scale of 2 had stuck. (-1,
    // 50) is outside the root as well, so nothing is found.
    for (Case test : {Case{12, 12, "a"}, Case{16, 16, "b"}, Case{24, 24, "b"}, Case{26, 26, "root"},
                      Case{2, 2, "corner"}, Case{31, 11, "c"}, Case{49, 29, "c"}, Case{31, 31, "turned"},
                      Case{36, 31, "root"}, Case{41, 31, "resized"}, Case{46, 31, "root"}, Case{56, 11, "halo"},
                      Case{74, 19, "halo"}, Case{76, 19, "root"}, Case{-1, 50, "none"}}) {
        SCOPED_TRACE(testing::Message() << test.x << ", " << test.y);
        Actor *hit = root->hit(test.x, test.y, true);
        EXPECT_EQ(hit ? hit->getName() : "none", test.hit);
    }
    // The untouchable one is found when touchability does not count.
    EXPECT_EQ(root->hit(12, 12, false), off.get());
}

// Every way of turning or scaling a child already in the group counts for the hit, and so does every way back.
TEST(GroupTest, HitFollowsEveryTurnAndScaleOfAChild) {
    // x, y, s and b: setScaleX, setScaleY, setScale and scaleBy; r and t: setRotation and rotateBy.
    struct Step {
        char change;
        float value;
    };
    struct Case {
        std::vector<Step> steps;
        float x, y; // in the group, whose child sits at (10, 10), 10 x 10, turning about its corner
        bool hit;
    };
    for (const Case &test : {
             // A scale of 2 stretches the child from 10..20 to 10..30, so 25 is hit only while
             // scaled. A quarter turn about its corner moves it to x 0..10, y 10..20, so (5, 15)
             // is hit while turned and (15, 15) once it is back.
             Case{{{'x', 2}}, 25, 15, true},
             Case{{{'y', 2}}, 15, 25, true},
             Case{{{'s', 2}}, 25, 25, true},
             Case{{{'b', 1}}, 25, 25, true},
             Case{{{'r', 90}}, 5, 15, true},
             Case{{{'r', 90}}, 15, 15, false},
             Case{{{'t', 90}}, 5, 15, true},
             Case{{{'r', 90}, {'r', 0}}, 5, 15, false},
             Case{{{'r', 90}, {'r', 0}}, 15, 15, true},
             Case{{{'t', 180}, {'t', 180}}, 15, 15, true},
             Case{{{'x', 2}, {'x', 1}}, 25, 15, false},
             Case{{{'y', 2}, {'y', 1}}, 15, 25, false},
             Case{{{'s', 2}, {'s', 1}}, 25, 25, false},
             Case{{{'b', 1}, {'b', -1}}, 25, 25, false},
             Case{{{'b', 1}, {'b', -1}}, 15, 15, true},
         }) {
        // The point goes straight to this group's hit and is in its own coordinates, so the
        // group's place (5, 5) plays no part; its size 0 keeps it from answering itself.
        Ref<Group> group = groupAt(5, 5, 0, 0);
        Ref<Actor> child = actorAt(10, 10, 10, 10);
        // Added before the steps run: the group has to notice changes made to a child it already
        // holds.
        group->addActor(child);
        testing::Message steps;
        for (Step step : test.steps) {
            steps << step.change << step.value << ' ';
            switch (step.change) {
            case 'x':
                child->setScaleX(step.value);
                break;
            case 'y':
                child->setScaleY(step.value);
                break;
            case 's':
                child->setScale(step.value);
                break;
            case 'b':
                child->scaleBy(step.value);
                break;
            case 'r':
                child->setRotation(step.value);
                break;
            case 't':
                child->rotateBy(step.value);
                break;
            }
        }
        // Names the failing case by its steps, for example "r90 r0 at 5, 15".
        SCOPED_TRACE(steps << "at " << test.x << ", " << test.y);
        EXPECT_EQ(group->hit(test.x, test.y, true), test.hit ? child.get() : nullptr);
    }
}

TEST(GroupTest, ChildListChanges) {
    Ref<CountingGroup> group = make<CountingGroup>();
    Ref<Actor> a = actorAt(0, 0, 1, 1, "a"), b = actorAt(0, 0, 1, 1, "b"), c = actorAt(0, 0, 1, 1, "c");
    group->addActor(a);
    group->addActor(a); // already a child: nothing at all
    EXPECT_EQ(group->changes, 1);
    group->addActorAfter(c.get(), b); // c is no child: appended
    // The children are now a, b; c goes in front of b, which makes a, c, b and the third change.
    group->addActorBefore(b.get(), c);
    EXPECT_EQ(group->toString(), "CountingGroup\n|  a\n|  c\n|  b");
    EXPECT_FALSE(group->removeActor(make<Actor>().get()));
    EXPECT_EQ(group->changes, 3);
    // Swapping trades places without calling the hook: the count is still 3 below.
    EXPECT_TRUE(group->swapActor(a.get(), b.get()));
    // Index 3 is one past the last of three children, so the swap is refused and the order stays.
    EXPECT_FALSE(group->swapActor(0, 3));
    EXPECT_EQ(group->toString(), "CountingGroup\n|  b\n|  c\n|  a");
    EXPECT_EQ(group->changes, 3);
    // addActorAfter appends when its reference actor is no child, but addActorBefore throws.
    EXPECT_THROW(group->addActorBefore(make<Actor>().get(), make<Actor>()), IndexException);

    Ref<Group> other = make<Group>();
    // An actor has one parent at a time, so joining the new group takes it out of the old one,
    // which counts there as the fourth change.
    other->addActor(a); // moved
    EXPECT_EQ(a->getParent(), other.get());
    EXPECT_EQ(group->getChildren().size, 2);
    EXPECT_EQ(group->changes, 4);
}

TEST(GroupTest, FindActorPrefersADirectChild) {
    Ref<Group> root = groupAt(0, 0, 1, 1, "root");
    Ref<Group> first = groupAt(0, 0, 1, 1, "first");
    first->addActor(actorAt(0, 0, 1, 1, "x"));
    root->addActor(first);
    Ref<Actor> direct = actorAt(0, 0, 1, 1, "x");
    root->addActor(direct);
    // The "x" inside first comes earlier in the tree, but a group looks through its own children
    // before it goes down into them.
    EXPECT_EQ(root->findActor("x"), direct.get());
    EXPECT_EQ(root->findActor("missing"), nullptr);
}

TEST(GroupTest, TextFormIndentsTheSubtree) {
    Ref<Group> root = groupAt(0, 0, 1, 1, "root");
    Ref<Group> g = groupAt(0, 0, 1, 1, "g");
    root->addActor(actorAt(0, 0, 1, 1, "a"));
    root->addActor(g);
    g->addActor(actorAt(0, 0, 1, 1, "b"));
    EXPECT_EQ(root->toString(), "root\n|  a\n|  g\n|  |  b");
}

TEST(GroupTest, DescendantCoordinatesAndTheirError) {
    Ref<Group> root = groupAt(0, 0, 100, 100);
    Ref<Group> middle = groupAt(10, 10, 50, 50);
    Ref<Actor> leaf = actorAt(5, 5, 5, 5, "leaf");
    root->addActor(middle);
    middle->addActor(leaf);
    Vector2 point(20, 20);
    // Takes off one position per level: 20 - 10 - 5 = 5.
    root->localToDescendantCoordinates(*leaf, point);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 5);
    // The stray actor has no parent, so the way up from it never meets root.
    EXPECT_EQ(test::errorMessageOf([&] { root->localToDescendantCoordinates(*actorAt(0, 0, 1, 1, "stray"), point); }),
              "Child is not a descendant: stray");
}

TEST(GroupTest, ChildrenOutlivingTheirGroupForgetIt) {
    // This reference keeps the child alive past its group, which therefore has to clear the
    // child's parent pointer when it is destroyed; otherwise the pointer would dangle.
    Ref<Actor> child = make<Actor>();
    {
        Ref<Group> group = make<Group>();
        group->addActor(child);
        EXPECT_TRUE(child->hasParent());
    }
    EXPECT_FALSE(child->hasParent());
}

TEST(GroupTest, ActsTheChildrenPresentWhenThePassBegan) {
    Ref<Group> group = make<Group>();
    std::vector<std::string> log;
    Ref<Actor> late = actorAt(0, 0, 1, 1, "late");
    late->addAction(Actions::run([&] { log.push_back("late"); }));
    Ref<Actor> first = actorAt(0, 0, 1, 1, "first");
    first->addAction(Actions::run([&] {
        log.push_back("first");
        group->addActor(late);
        // The children are first, second, late by now, so index 1 is second, whose turn has not
        // come yet.
        group->removeActor(group->getChild(1));
    }));
    Ref<Actor> second = actorAt(0, 0, 1, 1, "second");
    second->addAction(Actions::run([&] { log.push_back("second"); }));
    group->addActor(first);
    group->addActor(second);
    group->act(0);
    // The removed child still has its turn, and the added one waits for the next act.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace vuz
