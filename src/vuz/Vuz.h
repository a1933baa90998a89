#pragma once
// The global service slots, filled once by the platform layer at launch (app first) and read everywhere.

#include <atomic>

namespace vuz {

class Application;
class Graphics;
class Audio;
class Input;
class Files;
class Net;
class GL20;
class GL30;

// A service slot that one thread may set while another reads it: the timer thread watches the files slot to
// notice a new application. Reads and writes look like those of a plain pointer.
template <class T> class SharedSlot {
public:
    SharedSlot() = default;
    SharedSlot(const SharedSlot &) = delete;
    SharedSlot &operator=(const SharedSlot &) = delete;
    SharedSlot &operator=(T *value) noexcept {
        value_.store(value);
        return *this;
    }
    operator T *() const noexcept { return value_.load(); }
    T *operator->() const noexcept { return value_.load(); }
    T &operator*() const noexcept { return *value_.load(); }

private:
    std::atomic<T *> value_{nullptr};
};

class Vuz {
public:
    Vuz() = delete;
    static inline Application *app = nullptr;
    static inline Graphics *graphics = nullptr;
    static inline Audio *audio = nullptr;
    static inline Input *input = nullptr;
    static inline SharedSlot<Files> files;
    static inline Net *net = nullptr;
    static inline GL20 *gl = nullptr;
    static inline GL20 *gl20 = nullptr;
    static inline GL30 *gl30 = nullptr;
};

} // namespace vuz
