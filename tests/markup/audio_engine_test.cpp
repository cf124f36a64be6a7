/*
 * These tests drive AudioEngine through a fixture that plugs its own StoredSettings into the
 * engine's hooks, so a test can change a setting behind the engine or read back what the engine
 * saved. Calls go in through the shared engine, and the results are read from eng::AudioPlayer by
 * the id that the engine hands out. Ends of playback reach the engine only when the main thread
 * queue is drained, which the tests do by hand. The last test drives the same settings through the
 * items of AudioMenu.
 */
#include "markup/audio_engine.h"

#include "markup/audio_menu.h"
#include "tests/markup/xml_loader_fixture.h"

namespace {

// The player's settings as the player data would keep them.
struct StoredSettings {
    bool sound = true, music = true;
    float soundVolume = 1.0f, musicVolume = 0.3f;
};

class AudioTest : public LoaderTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since write() puts the sound files where its set-up has
        // prepared a place.
        LoaderTest::SetUp();
        write("music/a.ogg", "a");
        write("music/b.ogg", "b");
        write("sfx/click.wav", "c");
        // Each setting has a getter and a setter hook over the same field of stored, so a test can
        // set the field directly and the engine sees it at its next query.
        callback_isSoundEnabled([this] { return stored.sound; });
        callback_setSoundEnabled([this](bool on) { stored.sound = on; });
        callback_isMusicEnabled([this] { return stored.music; });
        callback_setMusicEnabled([this](bool on) { stored.music = on; });
        callback_getSoundVolume([this] { return stored.soundVolume; });
        callback_setSoundVolume([this](float v) { stored.soundVolume = v; });
        callback_getMusicVolume([this] { return stored.musicVolume; });
        callback_setMusicVolume([this](float v) { stored.musicVolume = v; });
    }
    void TearDown() override {
        LoaderTest::TearDown();
        // The hooks capture this fixture, so they must be gone before it is destroyed; otherwise
        // the shared engine would call into a dead object in a later test.
        AudioEngine::hooks() = {};
    }
    eng::AudioPlayer& player() { return eng::AudioPlayer::instance(); }

    StoredSettings stored;
};

TEST_F(AudioTest, WithoutHooksTheDefaultsApply) {
    // SetUp has already installed the hooks, so they are emptied again to reach the engine's own
    // defaults.
    AudioEngine::hooks() = {};
    auto& audio = AudioEngine::shared();
    EXPECT_TRUE(audio.isSoundEnabled());
    EXPECT_TRUE(audio.isMusicEnabled());
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.3f);
}

TEST_F(AudioTest, MusicStartsOnlyForANewNameAndMacrosAreExpanded) {
    macros::set("dir", "music/");
    auto& audio = AudioEngine::shared();
    audio.playMusic("##dir##a.ogg");
    int first = audio.getMusicId();
    ASSERT_NE(first, -1);
    // 0.3 is the stored music volume, applied as the music starts.
    EXPECT_FLOAT_EQ(player().getVolume(first), 0.3f);
    // The plain path equals the expanded macro, so the engine sees the name it already has and
    // keeps the same id.
    audio.playMusic("music/a.ogg");
    EXPECT_EQ(audio.getMusicId(), first);
    // Ended music is not restarted by the same name either.
    player().finishForTest(first);
    // The end of playback is handed over through the main thread queue; without draining it the
    // engine would still report the old id.
    eng::Platform::instance().mainThreadQueue().drain();
    EXPECT_EQ(audio.getMusicId(), -1);
    audio.playMusic("music/a.ogg");
    EXPECT_EQ(audio.getMusicId(), -1);
    // A missing file keeps the old music playing but records the name.
    audio.playMusic("music/b.ogg");
    // A new name does start music although the previous one has ended, which gives the id the next
    // steps compare with.
    int second = audio.getMusicId();
    audio.playMusic("music/missing.ogg");
    EXPECT_EQ(audio.getMusicId(), second);
    EXPECT_EQ(player().getState(second), eng::AudioState::Playing);
    EXPECT_EQ(audio.getCurrentMusic(), "music/missing.ogg");
    // Another music that exists takes the place of the playing one.
    audio.playMusic("music/a.ogg");
    int third = audio.getMusicId();
    EXPECT_NE(third, second);
    EXPECT_EQ(player().getState(second), eng::AudioState::Stopped);
    audio.stopMusic();
    EXPECT_EQ(player().getState(third), eng::AudioState::Stopped);
    EXPECT_EQ(audio.getMusicId(), -1);
    // The name stays after a stop: asking for it again starts nothing.
    audio.playMusic("music/a.ogg");
    EXPECT_EQ(audio.getMusicId(), -1);
}

TEST_F(AudioTest, DisabledMusicPlaysSilentlyAndReEnablingRestoresTheSavedVolume) {
    // The fields are set before playMusic, so the music starts under the disabled setting. It
    // still gets a player id, at volume 0, and that id is what re-enabling later turns up to 0.7.
    stored.music = false;
    stored.musicVolume = 0.7f;
    auto& audio = AudioEngine::shared();
    audio.playMusic("music/a.ogg");
    int id = audio.getMusicId();
    EXPECT_FLOAT_EQ(player().getVolume(id), 0.f);
    audio.musicEnabled(true);
    EXPECT_TRUE(stored.music);
    EXPECT_FLOAT_EQ(player().getVolume(id), 0.7f);
}

TEST_F(AudioTest, EffectsAreTrackedUntilTheyEndAndFollowTheSoundSettings) {
    auto& audio = AudioEngine::shared();
    // A file that cannot be played gives -1 and must not enter the list of effects, which the list
    // comparison below confirms.
    EXPECT_EQ(audio.playEffect("sfx/missing.wav"), -1);
    audio.soundEnabled(false);
    int silent = audio.playEffect2("sfx/click.wav");
    ASSERT_NE(silent, -1);
    EXPECT_FLOAT_EQ(player().getVolume(silent), 0.f);
    int looped = audio.playEffect("sfx/click.wav", true, 0.5f);
    // Order matters here: effects are listed in the order they were started, and silent ones are
    // tracked like the others.
    EXPECT_EQ(audio.getEffects(), (std::list<int>{silent, looped}));
    audio.soundEnabled(true);
    // Enabling sound sets running effects to the stored volume of 1.0, not to the 0.5 that this
    // one was started with.
    EXPECT_FLOAT_EQ(player().getVolume(looped), 1.0f);
    audio.setSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(player().getVolume(silent), 0.5f);
    EXPECT_FLOAT_EQ(stored.soundVolume, 0.5f);
    // Only the effect that ended leaves the list, again after the queue is drained; the looped one
    // stays until stopAllEffects.
    player().finishForTest(silent);
    eng::Platform::instance().mainThreadQueue().drain();
    EXPECT_EQ(audio.getEffects(), (std::list<int>{looped}));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.getEffects().empty());
    EXPECT_EQ(player().getState(looped), eng::AudioState::Stopped);
}

TEST_F(AudioTest, PausingEverythingKeepsTheMusicAsItWas) {
    auto& audio = AudioEngine::shared();
    audio.playMusic("music/a.ogg");
    int music = audio.getMusicId();
    int effect = audio.playEffect2("sfx/click.wav");
    audio.pauseAllEffects();
    EXPECT_EQ(player().getState(effect), eng::AudioState::Paused);
    EXPECT_EQ(player().getState(music), eng::AudioState::Playing);
    // Going to the background pauses the music too; coming back resumes both.
    audio.pauseBackgroundMusic();
    // Resuming the effects leaves the music paused, so the two pause states are independent and
    // each needs its own resume call.
    audio.resumeAllEffects();
    EXPECT_EQ(player().getState(effect), eng::AudioState::Playing);
    EXPECT_EQ(player().getState(music), eng::AudioState::Paused);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(player().getState(music), eng::AudioState::Playing);
}

TEST_F(AudioTest, TheAudioMenuTogglesTheSettingsAndShowsTheMatchingItems) {
    auto menu = AudioMenu::create();
    ASSERT_TRUE(menu);
    // The stored sound setting starts as true, so the "on" item is the one shown.
    EXPECT_TRUE(menu->getSoundOnItem()->isVisible());
    EXPECT_FALSE(menu->getSoundOffItem()->isVisible());
    // Activating the visible "on" item switches the sound off and swaps the two items.
    menu->getSoundOnItem()->activate();
    EXPECT_FALSE(stored.sound);
    EXPECT_FALSE(menu->getSoundOnItem()->isVisible());
    EXPECT_TRUE(menu->getSoundOffItem()->isVisible());
    // Off and on again: the setting must end as true with the "on" item shown.
    menu->getMusicOnItem()->activate();
    menu->getMusicOffItem()->activate();
    EXPECT_TRUE(stored.music);
    EXPECT_TRUE(menu->getMusicOnItem()->isVisible());
}

}  // namespace
