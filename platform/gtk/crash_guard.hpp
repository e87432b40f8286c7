#pragma once

#include <cstdint>

namespace shell::gtk {

// Decides whether a crashed web process gets its page reloaded: once per crash, but not
// more than kMaxReloads times within kWindowMicros, so a page that crashes the web process
// every time it loads does not spin forever.
class CrashGuard {
public:
    static constexpr int kMaxReloads = 3;
    static constexpr std::int64_t kWindowMicros = 60'000'000;

    bool should_reload(std::int64_t now_micros) {
        if (now_micros - window_start_ > kWindowMicros) {
            window_start_ = now_micros;
            reloads_ = 0;
        }
        if (reloads_ >= kMaxReloads) return false;
        ++reloads_;
        return true;
    }

private:
    std::int64_t window_start_ = INT64_MIN / 2;
    int reloads_ = 0;
};

}  // namespace shell::gtk
