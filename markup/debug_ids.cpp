/*
 * Decides whether this device is a test device and holds the test mode flag. The device id, the
 * list of test devices and the flag all live in the shared DebugIDs.
 */
#include "markup/debug_ids.h"

#include <cstdlib>
#include <string_view>

#include "markup/config.h"
#include "engine/director.h"
#include "markup/split.h"

#ifndef REDOUBT_TEST_DEVICE_IDS
#define REDOUBT_TEST_DEVICE_IDS ""
#endif

void setDeviceID(const std::string& id) {
    DebugIDs::shared().deviceID = id;
}
const std::string& getDeviceID() {
    return DebugIDs::shared().deviceID;
}
void addTestDevice(const std::string& id) {
    DebugIDs::shared().testDevices.insert(id);
}

void setTestModeActive(bool flag) {
    DebugIDs::shared().testMode = flag;
    eng::Director::instance().setStatsShown(flag);
}

bool isTestModeActive() {
    return DebugIDs::shared().testMode;
}

bool isTestDevice() {
    if (Config::shared().get<bool>("allowAllDevicesToTest")) return true;
    const auto& ids = DebugIDs::shared();
    // An unset device id does not match, even if an empty id was added to the list.
    return !ids.deviceID.empty() && ids.testDevices.count(ids.deviceID) > 0;
}

std::vector<std::string> builtInTestDevices() {
    std::vector<std::string> ids;
    // Empty pieces are dropped, so "a,,b" gives two ids.
    for (auto& id : split(REDOUBT_TEST_DEVICE_IDS, ","))
        if (!id.empty()) ids.push_back(id);
    return ids;
}

std::string desktopDeviceID(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--device-id";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == kOption && i + 1 < argc && argv[i + 1]) return argv[i + 1];
        // The '=' check keeps a longer option such as "--device-ids=7" from matching.
        // "--device-id=" returns an empty id without asking the environment.
        if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=')
            return std::string(arg.substr(kOption.size() + 1));
    }
    const char* env = std::getenv("REDOUBT_DEVICE_ID");
    return env ? env : "";
}

extern "C" void nativeSetPhoneID(const char* id) {
    setDeviceID(id ? id : "");
}
