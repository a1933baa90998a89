#pragma once
// The handle of work submitted to an AsyncExecutor: poll isDone() each frame, then collect the value.

#include <chrono>
#include <future>
#include <utility>

#include "vuz/utils/Object.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

template <class T> class AsyncResult : public Object {
public:
    explicit AsyncResult(std::shared_future<T> future) : future(std::move(future)) {}

    // The task has ended, normally or by failure.
    virtual bool isDone() const { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Waits for the end and returns the result; a failure of the task is raised as VuzRuntimeException with
    // the task's own failure as cause.
    virtual T get() const {
        future.wait();
        try {
            return future.get();
        } catch (...) {
            throw VuzRuntimeException(std::current_exception());
        }
    }

private:
    const std::shared_future<T> future;
};

} // namespace vuz
