#pragma once
// Internal to the GameKit stand-ins: the local game service in place of the online one. It signs in one local
// player with an outcome chosen by ZEREL_GAME_CENTER ("signed-in", the default; "sign-in" to show a sign-in
// view first; "fails"), keeps achievements and scores in "gamecenter.plist" of the Local file folder
// (HOME/Library/local) and answers every request on its own thread, as the online service does. The titles of
// the game's leaderboards and achievements come from the game's configuration of the service, as the online
// service takes them from its own: "data/gamecenter.plist" in the bundle.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSMutableDictionary.h"

namespace platform {

class GameCenterService {
public:
    enum class SignIn { SignedIn, NeedsSignInView, Fails };

    static GameCenterService &shared();
    // Tests: the outcome of the next sign-ins, and a signed-out player.
    void configure(SignIn outcome);
    SignIn outcome();
    bool authenticated();
    void setAuthenticated(bool authenticated);
    // The store file.
    std::string storePath() const;

    // On the service's thread: the stored achievements ("achievement/" + id: percent) and scores
    // ("score/" + leaderboard: the latest value); empty when there is no store yet. A store that was read and is
    // damaged is moved aside to "gamecenter.plist.bad" (numbered when that is taken: ".bad.1", ...), with a log
    // line, and reads as empty. One that cannot be read (a folder, a pipe, no permission, ...) reads as empty and
    // is left as it is, with a log line giving the system's reason the first time. Entries it does not keep
    // (dates, data, containers, scores or achievements held as texts) are left out, with one log line naming
    // those not told of before; the next write drops them.
    NSMutableDictionary readStore();
    // Null, or the error to report, which gives the system's reason; a failure is logged with it too. While the
    // last read left the file in place, unread, nothing is written over it and the error gives the read's reason.
    NSErrorRef writeStore(const NSMutableDictionary &store);
    // On the service's thread: the titles, under kind + "/" + identifier + "/" + language keys
    // ("leaderboard/FLEECE/ru", "achievement/ACH_WIN_NEW/pt_BR"); empty when the game configures none.
    NSMutableDictionary readTitles();
    // The title of a leaderboard or an achievement (kind "leaderboard" or "achievement") in the language, else
    // in English, else its identifier.
    static std::string titleOf(const NSMutableDictionary &titles, const std::string &kind,
                               const std::string &identifier, const std::string &language);
    // The error of every request made without a signed-in player.
    static NSErrorRef notAuthenticated();

    // Runs the task on the service's thread, after those queued before it.
    void async(std::function<void()> task);
    // Waits until every queued task has run; for tests.
    void drain();

private:
    GameCenterService();
    ~GameCenterService();
    void run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool quit_ = false;
    bool authenticated_ = false;
    SignIn outcome_;
    // The dropped entries already logged, by store path; used on the service's thread only.
    std::set<std::string> reportedDrops_;
    // Why the last read of a store left its file in place unread, by store path; used on the service's thread.
    std::map<std::string, std::string> leftInPlace_;
    std::thread thread_;
};

} // namespace platform
