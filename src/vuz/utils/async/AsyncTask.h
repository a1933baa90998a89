#pragma once

namespace vuz {

// Work for an AsyncExecutor: call() runs on a worker thread, returns the result and may fail.
template <class T> class AsyncTask {
public:
    virtual ~AsyncTask() = default;
    virtual T call() = 0;
};

} // namespace vuz
