/*
 * Runs queued requests one at a time on a worker thread and keeps achievements and scores in a
 * property list that is read and written whole. A task passed to async() is run by run(); one that
 * changes the store calls readStore(), edits the dictionary and hands it to writeStore(). lock_
 * guards the queue, its flags and the sign-in state, while leftInPlace_ and reportedDrops_ have no
 * lock and rely on use from the worker thread alone. A read that leaves an unreadable file in
 * place is remembered, so that the following write does not replace it.
 */
#include "platform/GameKit/GameCenterService.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSLog.h"

namespace platform {

namespace {

// An unset variable and any value not listed here both give SignedIn.
GameCenterService::SignIn outcomeFromEnvironment() {
    const char *named = std::getenv("ZEREL_GAME_CENTER");
    std::string_view text = named != nullptr ? named : "";
    if (text == "sign-in") return GameCenterService::SignIn::NeedsSignInView;
    if (text == "fails") return GameCenterService::SignIn::Fails;
    return GameCenterService::SignIn::SignedIn;
}

// The full stop is added here, so the reason comes without one: "disk full" ends the text as
// "saved: disk full.".
NSErrorRef saveError(const std::string &reason) {
    return std::make_shared<NSError>(NSError{
        "NSCocoaErrorDomain", 512, "The file \u201cgamecenter.plist\u201d couldn\u2019t be saved: " + reason + "."});
}

} // namespace

GameCenterService &GameCenterService::shared() {
    static GameCenterService service;
    return service;
}

GameCenterService::GameCenterService() : outcome_(outcomeFromEnvironment()) {
    // Started in the body, when all members are built, since run() uses the lock, the queue and
    // the flags at once.
    thread_ = std::thread([this] { run(); });
}

GameCenterService::~GameCenterService() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
    }
    changed_.notify_all();
    // Tasks still queued run before this returns, because run() leaves only when quit_ is set and
    // the queue is empty.
    thread_.join();
}

void GameCenterService::configure(SignIn outcome) {
    std::lock_guard guard(lock_);
    outcome_ = outcome;
    authenticated_ = false;
}

GameCenterService::SignIn GameCenterService::outcome() {
    std::lock_guard guard(lock_);
    return outcome_;
}

bool GameCenterService::authenticated() {
    std::lock_guard guard(lock_);
    return authenticated_;
}

void GameCenterService::setAuthenticated(bool authenticated) {
    std::lock_guard guard(lock_);
    authenticated_ = authenticated;
}

std::string GameCenterService::storePath() const {
    const char *home = std::getenv("HOME");
    // An unset or empty HOME gives a path under the working directory:
    // "./Library/local/gamecenter.plist".
    return std::string(home != nullptr && *home != 0 ? home : ".") + "/Library/local/gamecenter.plist";
}

NSMutableDictionary GameCenterService::readStore() {
    std::string path = storePath();
    std::vector<std::string> skipped;
    NSMutableDictionary::OpenedStore opened = NSMutableDictionary::openStore(path, &skipped);
    NSMutableDictionary &store = opened.store;
    // Every request reads the store again: a file out of reach is told of once, not at every request.
    auto held = leftInPlace_.find(path);
    // Only the same failure at the same path counts as told; a different reason is logged again.
    bool told = held != leftInPlace_.end() && held->second == opened.failure;
    if (!opened.failure.empty() && !told) NSLog("GameCenterService: cannot read the store " + path + opened.failure);
    if (opened.leftInPlace)
        leftInPlace_.insert_or_assign(path, opened.failure);
    else
        leftInPlace_.erase(path);
    // Achievements and scores are numbers: one held as a text (a hand-edited file) is of no use to any request
    // and goes with the next write, as entries the property-list reader skips do. Each is told once.
    std::vector<std::string> dropped;
    // Keys are collected first and removed in a second loop, so the store does not change while
    // its entries are walked.
    for (const auto &[key, value] : store.entries())
        if (std::holds_alternative<std::string>(value) &&
            (key.starts_with("achievement/") || key.starts_with("score/")))
            dropped.push_back(key);
    for (const std::string &key : dropped) {
        store.removeObjectForKey(key);
        skipped.push_back(key + " (text)");
    }
    std::string unreported;
    // The path is part of what is remembered, so the same key in another store is still reported.
    // insert() gives true only for an entry not seen before.
    for (const std::string &entry : skipped)
        if (reportedDrops_.insert(path + "\n" + entry).second) unreported += (unreported.empty() ? "" : ", ") + entry;
    if (!unreported.empty())
        NSLog("GameCenterService: the store " + path +
              " holds entries of kinds it does not keep, dropped at the next "
              "write: " +
              unreported);
    return store;
}

NSErrorRef GameCenterService::writeStore(const NSMutableDictionary &store) {
    std::string path = storePath(), reason;
    std::error_code missing;
    // Writing is refused only while something is still at the path. Once the file has been
    // removed, the mark is cleared and a new store is written. symlink_status() looks at a link
    // itself, so a link to a missing file still counts as present.
    if (auto held = leftInPlace_.find(path); held != leftInPlace_.end()) {
        // Written over, the player's achievements and scores in the file that could not be read would be lost.
        if (std::filesystem::symlink_status(path, missing).type() != std::filesystem::file_type::not_found)
            return saveError("it could not be read" + held->second);
        leftInPlace_.erase(held);
    }
    if (store.writeToFile(path, &reason)) return nullptr;
    NSLog("GameCenterService: cannot write the store " + path + ": " + reason);
    return saveError(reason);
}

NSMutableDictionary GameCenterService::readTitles() {
    return NSMutableDictionary::dictionaryWithContentsOfFile(NSBundle::mainBundle().bundlePath() +
                                                             "/data/gamecenter.plist")
        .value_or(NSMutableDictionary());
}

std::string GameCenterService::titleOf(const NSMutableDictionary &titles, const std::string &kind,
                                       const std::string &identifier, const std::string &language) {
    // For "leaderboard", "FLEECE" and "ru" the keys tried are "leaderboard/FLEECE/ru" and
    // "leaderboard/FLEECE/en", then "FLEECE" itself is returned. An empty title counts as missing.
    for (const std::string &spoken : {language, std::string("en")}) {
        const NSMutableDictionary::Value *title = titles.objectForKey(kind + "/" + identifier + "/" + spoken);
        if (const std::string *text = title != nullptr ? std::get_if<std::string>(title) : nullptr;
            text != nullptr && !text->empty())
            return *text;
    }
    return identifier;
}

NSErrorRef GameCenterService::notAuthenticated() {
    return std::make_shared<NSError>(
        NSError{"GKErrorDomain", 6,
                "The requested operation could not be completed because local player has not been "
                "authenticated."});
}

void GameCenterService::async(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    // run() and drain() wait on the same condition, so waking just one waiter could wake drain()
    // and leave the task waiting.
    changed_.notify_all();
}

void GameCenterService::drain() {
    std::unique_lock guard(lock_);
    // The running task has already left the queue, so busy_ is checked too. A task must not call
    // this: busy_ stays true until the task returns, and the wait would never end.
    changed_.wait(guard, [this] { return tasks_.empty() && !busy_; });
}

void GameCenterService::run() {
    std::unique_lock guard(lock_);
    while (true) {
        changed_.wait(guard, [this] { return quit_ || !tasks_.empty(); });
        if (quit_ && tasks_.empty()) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // Unlocked during the task, which may itself call async() or authenticated(), and both
        // take this lock.
        guard.unlock();
        task();
        // Destroys what the task captured, such as a completion, while the lock is free and before
        // drain() can see the service idle.
        task = nullptr;
        guard.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace platform
