#pragma once

// The 42 pointers of a browser's host over a simulated device: data, actions and profile from the
// device, the device's directory, the real time and the libsodium test cipher. The device's data
// goes through its observed provider and performer, so the simulation's hooks see each call.

#include <functional>
#include <string>

#include "sync/impl/holder_callbacks.h"
#include "testing/cipher/test_cipher.h"
#include "testing/simulation/simulated_device.h"

namespace kurno::testing::holder_host {

struct DeviceHost {
    explicit DeviceHost(simulation::SimulatedDevice& served)
        : device(served), directory(served.directory().string()) {}

    simulation::SimulatedDevice& device;
    std::string directory;
    cipher::TestCipherContext cipher;
    // Runs at the end of each push of the remote devices, as another host call the browser may
    // use to call the holder again.
    std::function<void()> onDevicesPushed;
};

com::kurno::sync::impl::HolderCallbacks callbacksOf(DeviceHost& host);

// A new holder over those pointers, made through the table; the caller releases its handle.
void* createHolder(const com::kurno::sync::impl::HolderCallbacks& callbacks);

}  // namespace kurno::testing::holder_host
