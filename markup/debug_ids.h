#pragma once
// The device identifier and the test devices that get the developer menus.
#include <set>
#include <string>
#include <vector>

#include "markup/singlton.h"

class DebugIDs : public Singlton<DebugIDs> {
public:
    // Empty until the host (or the desktop command line) names the device, so it is never a
    // registered test device.
    std::string deviceID;
    std::set<std::string> testDevices;
    bool testMode = false;
};

void setDeviceID(const std::string& id);
const std::string& getDeviceID();
void addTestDevice(const std::string& id);
// Stores the flag and shows or hides the engine's on-screen statistics with it.
void setTestModeActive(bool flag);
bool isTestModeActive();
// True for every device when "allowAllDevicesToTest" is set, else only for a non-empty
// identifier that is registered.
bool isTestDevice();

// The test devices built into this build: the comma-separated build setting
// REDOUBT_TEST_DEVICE_IDS, empty by default.
std::vector<std::string> builtInTestDevices();

// The desktop device identifier: "--device-id ID" (or "--device-id=ID") on the command
// line, else the environment variable REDOUBT_DEVICE_ID, else "".
std::string desktopDeviceID(int argc, const char* const* argv);

// What the host calls with the device identifier.
extern "C" void nativeSetPhoneID(const char* id);
