#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace ldg::test {

// Ends the test process with a failure when the code under it does not come
// back in time, so that a call that never returns fails the test instead of
// hanging it. The call runs where the program runs it (the window thread);
// what is being done is named with `doing`, for the failure message.
class TimeLimit {
public:
    explicit TimeLimit(std::chrono::seconds limit) : watchdog_([this, limit] { watch(limit); }) {}
    ~TimeLimit()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        watchdog_.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

    void doing(std::string what)
    {
        const std::lock_guard lock(mutex_);
        doing_ = std::move(what);
    }

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; }))
            return;
        std::fprintf(stderr, "FAILED: no answer within %lld s: %s\n", static_cast<long long>(limit.count()),
                     doing_.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string doing_;
    std::thread watchdog_;
};

}  // namespace ldg::test
