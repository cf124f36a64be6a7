/*
 * Checks what the audio player answers and remembers about a play: its id, state, volume, finish
 * callback and the list of recorded calls. The fixture writes one small file, and the tests play
 * it through the shared AudioPlayer::instance(), then read back state and records. The exact
 * record counts hold only when a test starts with an empty list. A finish that is reported stays
 * pending until drainMainThread() delivers it, so a test must drain before it can see the
 * callback.
 */
#include "engine/audio.h"

#include <fstream>
#include <thread>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class AudioTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        boom = tmp() + "/boom.mp3";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test plays it.
        std::ofstream(boom) << "sound";
    }
    AudioPlayer& audio() { return AudioPlayer::instance(); }
    std::string boom;
};

TEST_F(AudioTest, PlayAnswersAnIdOrMinusOneForAMissingFile) {
    EXPECT_EQ(audio().play(tmp() + "/none.mp3"), kInvalidAudioId);
    EXPECT_EQ(audio().play(""), kInvalidAudioId);
    EXPECT_TRUE(logged("none.mp3"));
    AudioId a = audio().play(boom, true, 0.5f);
    AudioId b = audio().play(boom);
    EXPECT_NE(a, kInvalidAudioId);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio().getState(a), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getVolume(a), 0.5f);
    // The two failed plays above leave no record, so only a and b count. The size is asserted
    // because the next check indexes the list.
    ASSERT_EQ(audio().records().size(), 2u);
    EXPECT_EQ(audio().records()[0],
              (AudioPlayer::Record{AudioPlayer::Record::Kind::Play, a, boom, true, 0.5f}));
}

TEST_F(AudioTest, TheBookOfCallsKeepsOnlyTheRecentOnes) {
    AudioId last = kInvalidAudioId;
    // Each round makes two calls, a play and a stop, so the loop goes well past the limit.
    for (size_t i = 0; i < 3 * AudioPlayer::kMaxRecords; ++i) {
        last = audio().play(boom);
        audio().stop(last);
    }
    ASSERT_LE(audio().records().size(), AudioPlayer::kMaxRecords);
    EXPECT_EQ(audio().records().back().id, last);
}

TEST_F(AudioTest, VolumePauseResumeAndStop) {
    AudioId id = audio().play(boom);
    audio().setVolume(id, 3.0f);
    EXPECT_FLOAT_EQ(audio().getVolume(id), 1.0f);
    audio().pause(id);
    EXPECT_EQ(audio().getState(id), AudioState::Paused);
    audio().pause(id);  // a second pause changes nothing and records nothing
    audio().resume(id);
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    audio().stop(id);
    EXPECT_EQ(audio().getState(id), AudioState::Stopped);
    audio().setVolume(id, 0.2f);  // a stopped play is gone
    using K = AudioPlayer::Record::Kind;
    std::vector<K> kinds;
    for (const auto& r : audio().records()) kinds.push_back(r.kind);
    // Five entries for eight calls: the second pause, the late setVolume and the getters leave
    // nothing.
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Volume, K::Pause, K::Resume, K::Stop}));
}

TEST_F(AudioTest, PauseAllAndResumeAllTouchEveryPlay) {
    AudioId a = audio().play(boom), b = audio().play(boom);
    // b is already paused on its own when pauseAll() comes, yet resumeAll() wakes it too: an
    // earlier single pause is not kept apart.
    audio().pause(b);
    audio().pauseAll();
    EXPECT_EQ(audio().getState(a), AudioState::Paused);
    audio().resumeAll();
    EXPECT_EQ(audio().getState(a), AudioState::Playing);
    EXPECT_EQ(audio().getState(b), AudioState::Playing);
    audio().stopAll();
    EXPECT_EQ(audio().activeCount(), 0u);
}

TEST_F(AudioTest, TheFinishCallbackRunsOnTheMainThreadAtTheNextDrain) {
    AudioId id = audio().play(boom);
    std::vector<AudioId> finished;
    audio().setFinishCallback(id, [&](AudioId done, const std::string& path) {
        EXPECT_TRUE(Platform::instance().isMainThread());
        EXPECT_EQ(path, boom);
        finished.push_back(done);
    });
    // The end is reported from another thread, as a mixer does.
    std::thread([id] { AudioPlayer::instance().notifyFinished(id); }).join();
    // The join above means the report has already been made, so the empty list shows that delivery
    // waits for the drain and not that the thread was slow.
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    drainMainThread();
    EXPECT_EQ(finished, std::vector<AudioId>{id});
    EXPECT_EQ(audio().getState(id), AudioState::Stopped);
}

TEST_F(AudioTest, AStoppedPlayCallsNoFinishCallback) {
    AudioId id = audio().play(boom);
    bool called = false;
    audio().setFinishCallback(id, [&](AudioId, const std::string&) { called = true; });
    audio().finishForTest(id);
    // The stop comes between the report and its delivery, and it wins: the pending end must not
    // reach the callback.
    audio().stop(id);  // before the end was delivered
    drainMainThread();
    EXPECT_FALSE(called);
}

// A backend that plays nothing and says so, as a mixer does with a file it cannot decode.
struct RefusingBackend : AudioBackend {
    // The false answer is what play() turns into kInvalidAudioId, even though the file exists.
    bool start(AudioId, const std::string&, bool, float) override { return false; }
    void setVolume(AudioId, float) override {}
    void pause(AudioId) override {}
    void resume(AudioId) override {}
    void stop(AudioId) override {}
};

TEST_F(AudioTest, APlayTheBackendRefusesIsInvalid) {
    audio().setBackend(std::make_unique<RefusingBackend>());
    EXPECT_EQ(audio().play(boom), kInvalidAudioId);
    EXPECT_TRUE(audio().records().empty());
}

}  // namespace
}  // namespace eng
