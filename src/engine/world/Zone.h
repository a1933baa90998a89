#pragma once
// The frame the ways to play generate their levels in: an attempt builds a level from the base layout and
// places what it needs; generateLevel retries failed attempts (each from a fresh level and a cleared entity
// registry) up to MAX_ATTEMPTS, then starts the last level built. Every draw goes through the shared seeded
// generator, so a seeded zone repeats its levels when it makes the same draws in the same order.
//
//     class Caves : public Zone {
//         bool attemptGeneration() override {
//             world->level = Level::createAndSetLayout(world, baseLayout().get());
//             world->level->addLakes(2, 4, primaryFlyable());
//             return world->level->hasWalkablePath(world->level->startTile, world->level->exitTile);
//         }
//     };

#include <cstdint>

#include "vuz/utils/Object.h"

namespace zerel {

class LevelLayout;
class Terrain;
class World;

class Zone : public vuz::Object {
public:
    static constexpr int32_t MAX_ATTEMPTS = 100;
    static Terrain &primaryWalkable();
    // The terrain of lakes.
    static Terrain &primaryFlyable();
    // Start (4, 1) with its six neighbours kept free of placements, exit (4, 9), every other cell available.
    static const vuz::Ref<LevelLayout> &baseLayout();

    // Takes the running world: a state error "world does not exist" without one.
    Zone();

    // Builds a level, retrying failed attempts, and starts it.
    virtual void generateLevel();
    // One attempt: builds the world's level and places what it needs; false when the result is unacceptable.
    // It must not start the level.
    virtual bool attemptGeneration() = 0;

    World *world;
};

} // namespace zerel
