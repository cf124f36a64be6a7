/*
 * Launches the game on small configuration files and checks what reaches Config, the macros, the
 * device checks and the statistics display. A test that needs a configuration writes
 * ini/config.xml first and then calls launch(), because the launch is what reads it; a file
 * written later would come too late. The fixture resets the process state around its tests, so the
 * shared Config starts afresh. The last test needs no launch and calls desktopDeviceID on
 * hand-made argument lists.
 */
#include "markup/config.h"

#include "engine/platform.h"
#include "launch_fixture.h"
#include "markup/debug_ids.h"
#include "markup/macros.h"

namespace {

using ConfigTest = LaunchTest;

TEST_F(ConfigTest, FileValuesWinOverDefaultsAndAndroidOverridesWin) {
    // useAds is "yes" in the general part and "no" under android, so reading "no" proves that the
    // android block goes on top. speedRate stays 3 because the ios value 9 does not apply here,
    // and of the two custom elements the later one wins.
    writeData("ini/config.xml", R"(<config>
        <speedRate>3</speedRate>
        <useAds>yes</useAds>
        <useFuel></useFuel>
        <custom>first</custom>
        <custom>second</custom>
        <platforms><android><useAds>no</useAds><onlyAndroid>1</onlyAndroid></android>
                   <ios><speedRate>9</speedRate></ios></platforms>
    </config>)");
    launch();
    auto& config = Config::shared();
    EXPECT_EQ(config.get("speedRate"), "3");
    EXPECT_EQ(config.get("useAds"), "no");
    EXPECT_EQ(config.get("onlyAndroid"), "1");
    EXPECT_EQ(config.get("custom"), "second");
    // Present but empty: the default "yes" does not replace it.
    EXPECT_TRUE(config.values().isExist("useFuel"));
    EXPECT_EQ(config.get("useFuel"), "");
    // Empty text reads as false, so an empty element switches off a feature that is on by default.
    EXPECT_FALSE(config.get<bool>("useFuel"));
    EXPECT_EQ(config.get("maxTowersLevel"), "5");
}

TEST_F(ConfigTest, MissingFileLeavesEveryDefault) {
    launch();
    auto& config = Config::shared();
    for (const auto& d : Config::defaults()) EXPECT_EQ(config.get(d.key), d.value) << d.key;
    // Equal sizes show that the launch leaves no value in the table beyond the defaults compared
    // above.
    EXPECT_EQ(config.values().size(), Config::defaults().size());
    EXPECT_EQ(config.get("useHeroRoom"), "");
    EXPECT_FALSE(config.get<bool>("useHeroRoom"));
    EXPECT_EQ(config.get<int>("heroesCount"), 0);
    EXPECT_EQ(config.get<float>("online_frequencyGameUpdate"), 0.5f);
}

TEST_F(ConfigTest, UnparsableFileAppliesNothing) {
    writeData("ini/config.xml", "<config><speedRate>3</speedRate");
    launch();
    EXPECT_EQ(Config::shared().get("speedRate"), "2");
}

TEST_F(ConfigTest, ATruncatedFileIsReportedInOneLineWithItsNameAndTheReason) {
    // The file breaks off inside the second end tag. Counting from 0, the name in "</use" starts
    // at byte 44, which is the position the message gives.
    writeData("ini/config.xml", "<config><speedRate>3</speedRate><useAds>no</use");
    launch();
    std::vector<std::string> aboutTheFile;
    for (const auto& line : eng::Platform::instance().logLines())
        if (line.find("ini/config.xml") != std::string::npos) aboutTheFile.push_back(line);
    // Stops the test here when no line was found, since the next check reads element 0.
    ASSERT_EQ(aboutTheFile.size(), 1u);
    EXPECT_EQ(aboutTheFile[0],
              "XML file \"ini/config.xml\" is malformed: Start-end tags mismatch at byte 44");
    // "no" stood in the file before the break, yet the default remains: a broken file is dropped
    // as a whole.
    EXPECT_EQ(Config::shared().get("useAds"), "yes");
}

TEST_F(ConfigTest, ValuesAreMacroExpandedAndEveryKeyBecomesAMacro) {
    // Set before the launch so that ##folder## has a value when the configuration is expanded.
    macros::set("folder", "images/");
    writeData("ini/config.xml",
              "<config><resourceGameSceneFolder>##folder##battle/</resourceGameSceneFolder></config>");
    launch();
    EXPECT_EQ(Config::shared().get("resourceGameSceneFolder"), "images/battle/");
    EXPECT_EQ(macros::parse("##resourceGameSceneFolder##"), "images/battle/");
    // speedRate is not in this file, so its default 2 became a macro as well.
    EXPECT_EQ(macros::parse("##speedRate##x"), "2x");
    EXPECT_EQ(macros::parse("##use_fuel##/##unuse_fuel##"), "yes/no");
}

TEST_F(ConfigTest, SetDefaultValueNeverOverwrites) {
    auto& config = Config::shared();
    config.setDefaultValue("k", "one");
    config.setDefaultValue("k", "two");
    EXPECT_EQ(config.get("k"), "one");
}

TEST_F(ConfigTest, TestDevicesAreOffByDefault) {
    // No identifier is built in unless the build names some.
    EXPECT_TRUE(builtInTestDevices().empty());
    launch();
    EXPECT_FALSE(isTestDevice());
    setDeviceID("a1b2c3d4e5f60718");
    EXPECT_FALSE(isTestDevice());
    // Naming the device is not enough; it counts once the same identifier is also on the list.
    addTestDevice("a1b2c3d4e5f60718");
    EXPECT_TRUE(isTestDevice());
}

TEST_F(ConfigTest, ConfigurationCanOpenTheDeveloperMenusToAllDevices) {
    writeData("ini/config.xml", "<config><allowAllDevicesToTest>yes</allowAllDevicesToTest></config>");
    launch();
    EXPECT_TRUE(isTestDevice());
}

TEST_F(ConfigTest, AnUnnamedDeviceIsNeverATestDevice) {
    GameApplication::isTestDevice = true;
    launch();
    // The launch registered the (empty) identifier; an empty one never counts.
    EXPECT_EQ(getDeviceID(), "");
    EXPECT_FALSE(isTestDevice());
}

TEST_F(ConfigTest, StartInTestModeSwitchesTheStatisticsDisplay) {
    writeData("ini/config.xml", "<config><startInTestMode>yes</startInTestMode></config>");
    launch();
    EXPECT_TRUE(isTestModeActive());
    EXPECT_TRUE(eng::Director::instance().isStatsShown());
    setTestModeActive(false);
    EXPECT_FALSE(eng::Director::instance().isStatsShown());
}

TEST(DesktopDeviceID, FromTheCommandLineOrTheEnvironment) {
    const char* withOption[] = {"redoubt", "--device-id", "cafe0001"};
    const char* withEquals[] = {"redoubt", "--device-id=cafe0002"};
    const char* without[] = {"redoubt", "--fullscreen"};
    ::unsetenv("REDOUBT_DEVICE_ID");
    // The variable is cleared first, so a value from the surrounding shell cannot answer the third
    // check.
    EXPECT_EQ(desktopDeviceID(3, withOption), "cafe0001");
    EXPECT_EQ(desktopDeviceID(2, withEquals), "cafe0002");
    EXPECT_EQ(desktopDeviceID(2, without), "");
    ::setenv("REDOUBT_DEVICE_ID", "cafe0003", 1);
    EXPECT_EQ(desktopDeviceID(2, without), "cafe0003");
    // With both sources present the command line wins over the environment.
    EXPECT_EQ(desktopDeviceID(3, withOption), "cafe0001");
    ::unsetenv("REDOUBT_DEVICE_ID");
}

}  // namespace
