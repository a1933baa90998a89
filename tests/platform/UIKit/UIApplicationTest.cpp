#include "platform/UIKit/UIApplication.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/ios/IOSUIViewController.h"
#include "platform/GameKit/GKGameCenterViewController.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "platform/UIKit/UIAlertController.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "support/ios/SystemViews.h"
#include "support/ios/VirtualDisplay.h"

// After the views' headers: Xlib names a macro None.
#include <X11/Xlib.h>

namespace vuz {
namespace {

// The X protocol errors of every connection of the process while it lives, in place of Xlib's default handler
// (which ends the process); the handler before it comes back after.
class XErrors {
public:
    XErrors() : previous_(XSetErrorHandler(record)) {}
    ~XErrors() { XSetErrorHandler(previous_); }
    XErrors(const XErrors &) = delete;
    XErrors &operator=(const XErrors &) = delete;

    static std::vector<std::string> take() {
        std::lock_guard guard(lock());
        return std::exchange(seen(), {});
    }

private:
    static int record(Display *, XErrorEvent *error) {
        std::lock_guard guard(lock());
        seen().push_back("error " + std::to_string(error->error_code) + " of request " +
                         std::to_string(error->request_code) + " on " + std::to_string(error->resourceid));
        return 0;
    }
    static std::mutex &lock() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string> &seen() {
        static std::vector<std::string> errors;
        return errors;
    }

    XErrorHandler previous_;
};

// The system's own views, each in a window of its own while shown.
const std::vector<std::function<std::shared_ptr<platform::UIViewController>()>> &systemViews() {
    static const std::vector<std::function<std::shared_ptr<platform::UIViewController>()>> views{
        [] {
            auto alert = std::make_shared<platform::UIAlertController>("Title", "A message",
                                                                       platform::UIAlertControllerStyle::Alert);
            alert->addAction(platform::UIAlertAction{"Ok", platform::UIAlertActionStyle::Default, nullptr});
            return alert;
        },
        [] {
            auto board = std::make_shared<platform::GKGameCenterViewController>();
            board->viewState = platform::GKGameCenterViewControllerState::Leaderboards;
            return board;
        },
        [] { return platform::MFMailComposeViewController::composerForAddress("mailto:someone@example.com"); },
    };
    return views;
}

// The application's own main loop on a desktop with a window manager opens and closes the system's views (their
// windows made and destroyed) while other threads wake it many times a frame: none of its X requests fails (any
// would end the game in Xlib's error handler), and it ends when asked.
TEST(UIApplicationTest, ViewsOpenAndCloseWhileOtherThreadsWakeTheMainLoop) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
    if (!test::VirtualDisplay::shared().managed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
    XErrors errors;
    constexpr int kCycles = 300;
    int shownViews = 0, status = -1;
    {
        auto listener = make<test::RecordingListener>();
        test::IOSHarness harness(listener, make<IOSApplicationConfiguration>(), platform::SimulatedDevice(), "x11");
        int frame = 0;
        listener->onRender = [&] {
            // A view made on one frame, closed on the next.
            IOSUIViewController &controller = harness.viewController();
            if (controller.presentedViewController() != nullptr) {
                controller.dismissViewController(false, nullptr);
            } else if (frame / 2 < kCycles) {
                controller.presentViewController(systemViews()[(frame / 2) % systemViews().size()](), false, nullptr);
                shownViews += test::systemview::shown() != nullptr;
            } else {
                harness.system().quit();
            }
            frame++;
        };
        std::atomic<bool> stop{false};
        // One processor, as on a busy machine: a thread in the middle of its wake gives way to the main thread
        // and to a busy one, which come before it, and may finish it only after the main thread has gone on.
        cpu_set_t all, one;
        sched_getaffinity(0, sizeof all, &all);
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
        std::vector<std::thread> wakers;
        for (int i = 0; i < 4; i++)
            wakers.emplace_back([&, i] {
                sched_param lowest{};
                pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
                while (!stop.load()) {
                    harness.system().wake();
                    std::this_thread::sleep_for(std::chrono::microseconds(100 * (i + 1)));
                }
            });
        std::thread busy([&] {
            while (!stop.load()) {
            }
        });
        status = harness.system().run();
        stop = true;
        busy.join();
        for (std::thread &waker : wakers)
            waker.join();
        sched_setaffinity(0, sizeof all, &all);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shownViews, kCycles);
    // The last errors come in when the application closes its connections.
    EXPECT_EQ(XErrors::take(), std::vector<std::string>{});
}

} // namespace
} // namespace vuz
