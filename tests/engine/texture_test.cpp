/*
 * Puts the texture cache through its two ways of loading: one returns the texture at once, the
 * other hands it to a callback that waits in the main-thread queue. The cache tests share a
 * fixture that resets the engine and supplies an empty temporary folder, so counts start at zero
 * and file names can repeat between tests. In the background tests, waiting for the worker and
 * draining the queue are separate steps, which lets them look at the state between finished work
 * and delivery. The last test leaves the cache out and checks the texture's own rules on pixel
 * data.
 */
#include "engine/texture.h"

#include <fstream>

#include "engine/director.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class TextureCacheTest : public test::MediaTest {
protected:
    TextureCache& cache() { return TextureCache::instance(); }
};

TEST_F(TextureCacheTest, ASynchronousLoadTakesItsSizeFromTheHeaderAndIsCachedByPath) {
    std::string path = test::writePng(tmp(), "a.png", 12, 7);
    Texture* t = cache().addImage(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getContentSize(), Size(12, 7));
    EXPECT_FALSE(t->hasPixels());  // headless: the header is enough
    EXPECT_TRUE(cache().isCached(path));
    // The path is the key: a second request returns the same object and the count below stays at
    // 1.
    EXPECT_EQ(cache().addImage(path), t);
    EXPECT_EQ(cache().cachedCount(), 1u);
}

TEST_F(TextureCacheTest, HeadlessSizesNeedOnlyTheStartOfALargeFile) {
    // A real header followed by 100 KB that no decoder could read: the size still comes out.
    auto header = test::readFixture("tiny_sheet.png").substr(0, 33);
    // The 33 bytes in `header` are the 8-byte PNG signature and the 25-byte IHDR chunk, which
    // holds the width and height. No image data follows them.
    std::string path = tmp() + "/large.png";
    std::ofstream(path, std::ios::binary) << header << std::string(100 * 1024, 'x');
    Texture* t = cache().addImage(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getContentSize(), Size(64, 32));
    // Garbage longer than the prefix is read whole before it is refused.
    std::ofstream(tmp() + "/junk.png", std::ios::binary) << std::string(100 * 1024, 'x');
    EXPECT_FALSE(cache().addImage(tmp() + "/junk.png"));
    EXPECT_TRUE(logged("junk.png\" is not an image"));
}

TEST_F(TextureCacheTest, DecodingIsOnlyDoneWhenAsked) {
    cache().setDecodePixels(true);
    Texture* t = cache().addImage(test::writePng(tmp(), "red.png", 2, 2, {255, 0, 0, 255}));
    ASSERT_TRUE(t);
    // 2 x 2 pixels at 4 bytes each make 16; the first pixel starts with red 255 and green 0.
    ASSERT_EQ(t->pixels().size(), 16u);
    EXPECT_EQ(t->pixels()[0], 255);
    EXPECT_EQ(t->pixels()[1], 0);
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndALogLine) {
    EXPECT_EQ(cache().addImage(tmp() + "/none.png"), nullptr);
    EXPECT_TRUE(logged("none.png"));
    std::string broken = tmp() + "/broken.png";
    std::ofstream(broken) << "not a png";
    EXPECT_EQ(cache().addImage(broken), nullptr);
    EXPECT_TRUE(logged("broken.png"));
    // Neither failure may leave an entry behind, or a later request could be answered with it.
    EXPECT_EQ(cache().cachedCount(), 0u);
}

TEST_F(TextureCacheTest, TheDefaultPixelFormatIsRecordedOnNewTextures) {
    cache().setDefaultPixelFormat(PixelFormat::RGBA4444);
    Texture* t = cache().addImage(test::writePng(tmp(), "a.png", 4, 4));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelFormat(), PixelFormat::RGBA4444);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds) {
    RefPtr<Texture> held = cache().addImage(test::writePng(tmp(), "held.png", 4, 4));
    // The returned pointer is dropped, so nothing outside the cache holds this texture and the
    // sweep may take it.
    cache().addImage(test::writePng(tmp(), "loose.png", 4, 4));
    EXPECT_EQ(cache().removeUnusedTextures(), 1u);
    EXPECT_TRUE(cache().isCached(tmp() + "/held.png"));
    EXPECT_FALSE(cache().isCached(tmp() + "/loose.png"));
    // Dropping the last outside reference makes this one unused too, and a second sweep empties
    // the cache.
    held.reset();
    EXPECT_EQ(cache().removeUnusedTextures(), 1u);
    EXPECT_EQ(cache().cachedCount(), 0u);
}

TEST_F(TextureCacheTest, ABackgroundLoadCompletesOnALaterFrameNotInsideTheCall) {
    std::string path = test::writePng(tmp(), "bg.png", 9, 5);
    Texture* got = nullptr;
    int calls = 0;
    // The callback writes to locals by reference, so it has to be delivered while this test body
    // is still running.
    cache().addImageAsync(path, [&](Texture* t) {
        got = t;
        ++calls;
        EXPECT_TRUE(Platform::instance().isMainThread());
    });
    EXPECT_EQ(calls, 0);
    // This ends the worker's part only. The cache entry appears with the delivery, so the path is
    // still uncached until the drain.
    cache().waitForBackgroundLoads();
    EXPECT_EQ(calls, 0);  // done on the worker, not yet delivered
    EXPECT_FALSE(cache().isCached(path));
    drainMainThread();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getContentSize(), Size(9, 5));
    EXPECT_EQ(cache().getTextureForKey(path), got);
    EXPECT_EQ(cache().pendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, TheDirectorDeliversABackgroundLoadAtTheStartOfALaterFrame) {
    Director& director = Director::instance();
    // This step comes before the request and has nothing of it to deliver; the second step does.
    director.step(1.0f / 60);
    bool done = false;
    cache().addImageAsync(test::writePng(tmp(), "frame.png", 2, 2), [&](Texture* t) { done = t != nullptr; });
    cache().waitForBackgroundLoads();
    EXPECT_FALSE(done);
    director.step(1.0f / 60);
    EXPECT_TRUE(done);
}

TEST_F(TextureCacheTest, ABackgroundLoadOfACachedTextureStillWaitsForTheNextFrame) {
    std::string path = test::writePng(tmp(), "cached.png", 3, 3);
    Texture* t = cache().addImage(path);
    Texture* got = nullptr;
    // No wait for the worker is needed here: the texture is cached already, and the drain alone
    // delivers the same pointer.
    cache().addImageAsync(path, [&](Texture* x) { got = x; });
    EXPECT_EQ(got, nullptr);
    drainMainThread();
    EXPECT_EQ(got, t);

    // Removed between the call and the delivery: it is loaded again, not reported missing.
    got = nullptr;
    cache().addImageAsync(path, [&](Texture* x) { got = x; });
    // The cache held the only lasting reference to `t`, so `t` must not be used from here on. The
    // reload has to be complete when the drain returns.
    cache().removeAllTextures();
    drainMainThread();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getContentSize(), Size(3, 3));
}

TEST_F(TextureCacheTest, CancelledCompletionsAreNeverCalled) {
    std::string a = test::writePng(tmp(), "a.png", 3, 3);
    std::string b = test::writePng(tmp(), "b.png", 3, 3);
    int calls = 0;
    auto count = [&](Texture*) { ++calls; };
    auto ticket = cache().addImageAsync(a, count);
    cache().addImageAsync(b, count);
    cache().addImageAsync(b, count);
    // A ticket cancels one request, while unbinding goes by path and drops both requests for `b`.
    // Pending falls from 3 to 0 at once, before any drain.
    cache().cancelAsync(ticket);
    cache().unbindImageAsync(b);
    EXPECT_EQ(cache().pendingAsyncCount(), 0u);
    cache().waitForBackgroundLoads();
    drainMainThread();
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, ABackgroundLoadOfAMissingFileCompletesWithNull) {
    bool called = false;
    // A non-null marker that is never dereferenced: `got` can become null only if the callback
    // sets it.
    Texture* got = reinterpret_cast<Texture*>(1);
    cache().addImageAsync(tmp() + "/missing.png", [&](Texture* t) {
        called = true;
        got = t;
    });
    cache().waitForBackgroundLoads();
    drainMainThread();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
}

TEST_F(TextureCacheTest, LoadsOfOnePathShareOneTexture) {
    std::string path = test::writePng(tmp(), "shared.png", 3, 3);
    std::vector<Texture*> got;
    // All three requests are made before the queue is drained, so none of them can rely on an
    // entry left by another's delivery. Each still gets its own callback.
    for (int i = 0; i < 3; ++i) cache().addImageAsync(path, [&](Texture* t) { got.push_back(t); });
    cache().waitForBackgroundLoads();
    drainMainThread();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[1], got[2]);
    EXPECT_EQ(cache().cachedCount(), 1u);
}

TEST_F(TextureCacheTest, ACompletionCancelledAfterTheWorkerFinishedIsDropped) {
    std::string path = test::writePng(tmp(), "late.png", 3, 3);
    bool called = false;
    cache().addImageAsync(path, [&](Texture*) { called = true; });
    cache().waitForBackgroundLoads();  // the completion waits in the queue now
    // Cancelling must also reach a completion that is already queued, so the drain finds nothing
    // to call.
    cache().unbindAllImageAsync();
    drainMainThread();
    EXPECT_FALSE(called);
}

TEST(Texture, RefusesPixelsThatDoNotMatchItsSize) {
    // 2 x 2 pixels need 16 bytes, so 15 are refused; a width of zero is refused as well.
    EXPECT_FALSE(Texture::create(2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(Texture::create(0, 2));
    auto t = Texture::create(2, 2);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->setPixels(std::vector<uint8_t>(3)));
    // Read after the refused call, so the step of one belongs to the accepted 16 bytes alone.
    uint32_t before = t->revision();
    EXPECT_TRUE(t->setPixels(std::vector<uint8_t>(16, 7)));
    EXPECT_EQ(t->revision(), before + 1);
    t->setTexParams(TexParams::nearestRepeat());
    EXPECT_EQ(t->texParams().wrapS, TextureWrap::Repeat);
}

}  // namespace
}  // namespace eng
