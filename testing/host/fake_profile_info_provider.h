/*
 * Stands in for the host's profile identity in tests. Each getter counts its read and returns the
 * value the test passed to the constructor or to a later setter. The setters change only the value
 * and never the counts, so a test can rotate the token mid-run and then check how many times the
 * library read it again.
 */
#pragma once

#include <cstdint>
#include <string>

#include "sync/client/profile_info_provider.h"

namespace kurno::testing {

// The profile's identity as a test sets it, with the number of times each value was read.
class FakeProfileInfoProvider final : public com::kurno::sync::client::ProfileInfoProvider {
public:
    FakeProfileInfoProvider(int64_t profileId, std::string profileToken, std::string deviceId)
        : profileId_(profileId), profileToken_(std::move(profileToken)), deviceId_(std::move(deviceId)) {}

    std::string getDeviceId() override {
        // The count goes up before the value is returned, so a read whose result is ignored still
        // counts.
        ++deviceIdCalls_;
        return deviceId_;
    }
    int64_t getProfileId() override {
        ++profileIdCalls_;
        return profileId_;
    }
    std::string getProfileToken() override {
        ++profileTokenCalls_;
        return profileToken_;
    }

    void setDeviceId(std::string deviceId) { deviceId_ = std::move(deviceId); }
    void setProfileId(int64_t profileId) { profileId_ = profileId; }
    void setProfileToken(std::string profileToken) { profileToken_ = std::move(profileToken); }

    int deviceIdCalls() const { return deviceIdCalls_; }
    int profileIdCalls() const { return profileIdCalls_; }
    int profileTokenCalls() const { return profileTokenCalls_; }

private:
    int64_t profileId_;
    std::string profileToken_;
    std::string deviceId_;
    // The counters start at zero and only the three getters raise them. Nothing resets them.
    int deviceIdCalls_ = 0;
    int profileIdCalls_ = 0;
    int profileTokenCalls_ = 0;
};

}  // namespace kurno::testing
