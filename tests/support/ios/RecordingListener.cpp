/*
 * Each override adds its entry to the list before running the test's callback, so a callback
 * already finds its own call recorded.
 */
#include "support/ios/RecordingListener.h"

namespace vuz::test {

void RecordingListener::create() {
    calls.push_back("create");
    if (onCreate) onCreate();
}

void RecordingListener::resize(int width, int height) {
    calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    if (onResize) onResize(width, height);
}

void RecordingListener::render() {
    calls.push_back("render");
    if (onRender) onRender();
}

std::vector<std::string> RecordingListener::take() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands over the entries and leaves the member empty.
    out.swap(calls);
    return out;
}

} // namespace vuz::test
