#pragma once
// Windows over a running scene: a 1024 x 768 screen, sound settings the audio engine
// keeps between calls, and a press of a window's button by its description.
#include "markup/audio_engine.h"
#include "markup/layer_ext.h"
#include "markup/user_data.h"

#include "tests/markup/node_ext_fixture.h"

class DialogTest : public NodeExtTest {
protected:
    // The sound settings the audio engine reads back.
    struct Settings {
        bool sound = true, music = true;
        float soundVolume = 1.0f, musicVolume = 0.3f;
    };

    void SetUp() override {
        NodeExtTest::SetUp();
        director().setFrameSize({1024, 768});
        director().setDesignResolution({1024, 768}, eng::ResolutionPolicy::ShowAll);
        static Settings settings;
        settings = Settings();
        callback_isSoundEnabled([] { return settings.sound; });
        callback_setSoundEnabled([](bool on) { settings.sound = on; });
        callback_isMusicEnabled([] { return settings.music; });
        callback_setMusicEnabled([](bool on) { settings.music = on; });
        callback_getSoundVolume([] { return settings.soundVolume; });
        callback_setSoundVolume([](float v) { settings.soundVolume = v; });
        callback_getMusicVolume([] { return settings.musicVolume; });
        callback_setMusicVolume([](float v) { settings.musicVolume = v; });
    }
    void TearDown() override {
        callback_isSoundEnabled(nullptr);
        callback_setSoundEnabled(nullptr);
        callback_isMusicEnabled(nullptr);
        callback_setMusicEnabled(nullptr);
        callback_getSoundVolume(nullptr);
        callback_setSoundVolume(nullptr);
        callback_getMusicVolume(nullptr);
        callback_setMusicVolume(nullptr);
        NodeExtTest::TearDown();
    }
    static void press(LayerExt* layer, const std::string& description, eng::Ref* sender = nullptr) {
        MenuCallback callback = layer->get_callback_by_description(description);
        ASSERT_TRUE(callback) << description;
        callback(sender ? sender : layer);
    }
};
