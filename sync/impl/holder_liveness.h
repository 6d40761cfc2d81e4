#pragma once

#include <atomic>
#include <memory>

namespace com::kurno::sync::impl {

// Whether the holder that installed a thread's logger, clock and remote devices listener still
// exists. They can outlive the holder on their thread, but the host's functions and user data may
// go with it; every copy shares one flag, and the holder may end on any thread.
class HolderLiveness {
public:
    bool alive() const noexcept { return alive_->load(std::memory_order_acquire); }
    void end() noexcept { alive_->store(false, std::memory_order_release); }

private:
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace com::kurno::sync::impl
