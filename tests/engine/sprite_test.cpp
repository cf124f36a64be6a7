/*
 * Tests what a sprite shows and what it hands to the renderer. An image arrives from a file, a
 * texture or a sheet frame and sets the texture rectangle and content size; drawing turns these
 * into a quad of four corners with positions, texture coordinates and colour. Corners 0, 2 and 3
 * are the picture's bottom left, top left and top right. A headless renderer counts the draw
 * calls, and one test substitutes a renderer that keeps the command.
 */
#include "engine/sprite.h"

#include "engine/sheet.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class SpriteTest : public test::MediaTest {
protected:
    // Draws the sprite alone in its own space, so quad corners are node coordinates.
    const Vertex* drawInNodeSpace(Sprite& s) {
        s.draw(renderer, AffineTransform::identity(), 0);
        return s.quad();
    }
    HeadlessRenderer renderer;
};

TEST_F(SpriteTest, FromAFileItShowsTheWholeImage) {
    auto s = Sprite::create(test::writePng(tmp(), "a.png", 30, 20));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(Sprite::create(tmp() + "/missing.png"));
}

TEST_F(SpriteTest, AnEmptySpriteDrawsNothingUntilItGetsAnImage) {
    auto s = Sprite::create();
    EXPECT_EQ(s->getContentSize(), Size());
    renderer.beginFrame();
    s->draw(renderer, AffineTransform::identity(), 0);
    EXPECT_EQ(renderer.stats().drawCalls, 0u);
    ASSERT_TRUE(s->setTexture(test::writePng(tmp(), "a.png", 8, 6)));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 8, 6));
    EXPECT_EQ(s->getContentSize(), Size(8, 6));
    // The frame begun above is still open, so the count goes from 0 to 1 by this draw alone.
    s->draw(renderer, AffineTransform::identity(), 0);
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
    // A failed load returns false and leaves the previous image and size in place.
    EXPECT_FALSE(s->setTexture(tmp() + "/missing.png"));
    EXPECT_EQ(s->getContentSize(), Size(8, 6));
}

TEST_F(SpriteTest, ANewTextureReplacesAWholeImageButKeepsAPartRectangle) {
    Texture* small = TextureCache::instance().addImage(test::writePng(tmp(), "small.png", 8, 8));
    Texture* big = TextureCache::instance().addImage(test::writePng(tmp(), "big.png", 32, 16));
    // This sprite shows the full 8 x 8 image, so its rectangle follows the new texture to 32 x 16.
    // The one below shows a chosen part, which must survive the change.
    auto whole = Sprite::createWithTexture(small);
    whole->setTexture(big);
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));
    auto part = Sprite::createWithTexture(small, Rect(0, 0, 4, 4));
    part->setTexture(big);
    EXPECT_EQ(part->getTextureRect(), Rect(0, 0, 4, 4));
}

TEST_F(SpriteTest, ATrimmedRotatedFrameKeepsItsUntrimmedSizeAndPlacesItsQuad) {
    auto sheet = readSpriteSheet(test::dataPath("tiny_sheet.plist"));
    ASSERT_TRUE(sheet);
    // walk_02: rectangle (32,0) 16 x 24 stored rotated, offset (1,-2), untrimmed 20 x 28,
    // on a 64 x 32 texture.
    auto s = Sprite::createWithSpriteFrame(sheet->find("walk_02.png"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(20, 28));
    EXPECT_TRUE(s->isFrameDisplayed(sheet->find("walk_02.png")));
    EXPECT_FALSE(s->isFrameDisplayed(sheet->find("walk_01.png")));
    const Vertex* q = drawInNodeSpace(*s);
    // Trimming took (20 - 16) / 2 = 2 from each side and (28 - 24) / 2 = 2 from top and bottom.
    // Adding the offset (1,-2) puts the bottom left at (3,0), and 16 x 24 more puts the top right
    // at (19,24).
    EXPECT_EQ(q[0].position, Vec2(3, 0));
    EXPECT_EQ(q[3].position, Vec2(19, 24));
    // The rotated region is 24 x 16 texels: u 0.5..0.875, v 0..0.5; the picture's top left
    // is the region's top right.
    EXPECT_EQ(q[2].texCoord, Vec2(0.875f, 0));
    EXPECT_EQ(q[0].texCoord, Vec2(0.5f, 0));
    EXPECT_EQ(q[3].texCoord, Vec2(0.875f, 0.5f));
}

TEST_F(SpriteTest, ASpriteFromAFileAnswersAFrameThatShowsTheSame) {
    auto s = Sprite::create(test::writePng(tmp(), "a.png", 30, 20));
    ASSERT_TRUE(s);
    SpriteFrame* f = s->getSpriteFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getRect(), Rect(0, 0, 30, 20));
    EXPECT_TRUE(s->isFrameDisplayed(f));
    // Holds a reference of its own, so the frame stays valid whatever the sprite does with it when
    // the rectangle changes.
    RefPtr<SpriteFrame> before(f);
    s->setTextureRect(Rect(0, 0, 10, 10));
    EXPECT_FALSE(s->isFrameDisplayed(before.get()));
    s->setSpriteFrame(before.get());
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(Sprite::create()->getSpriteFrame(), nullptr);
}

TEST_F(SpriteTest, AnUnrotatedQuadFlipsItsTextureCorners) {
    // The temporary texture reference ends with this statement, so the sprite must hold its own.
    // The rectangle spans u from 16/64 to 32/64 and v from 8/32 to 16/32.
    auto s = Sprite::createWithTexture(Texture::create(64, 32).get(), Rect(16, 8, 16, 8));
    const Vertex* q = drawInNodeSpace(*s);
    EXPECT_EQ(q[0].texCoord, Vec2(0.25f, 0.5f));  // bottom left: v grows downwards
    EXPECT_EQ(q[3].texCoord, Vec2(0.5f, 0.25f));
    s->setFlippedX(true);
    // Drawn again after the flip: u at the bottom left goes from 0.25 to 0.5 while the position
    // stays, so flipping mirrors the picture and not the quad.
    q = drawInNodeSpace(*s);
    EXPECT_EQ(q[0].texCoord, Vec2(0.5f, 0.5f));
    EXPECT_EQ(q[0].position, Vec2(0, 0));
}

TEST_F(SpriteTest, ColourOpacityBlendAndProgramReachTheDrawCommand) {
    // Keeps a copy of the last command, which the checks read while the sprite and texture are
    // still alive.
    struct Capture : Renderer {
        DrawCommand last;
        void draw(const DrawCommand& cmd) override { last = cmd; }
    } capture;
    auto texture = Texture::create(4, 4);
    auto s = Sprite::createWithTexture(texture.get());
    s->setColor({10, 20, 30});
    s->setOpacity(128);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    s->setBlendFunc(BlendFunc::additive());
    s->draw(capture, AffineTransform::identity(), 0);
    EXPECT_EQ(capture.last.texture, texture.get());
    EXPECT_EQ(capture.last.blend, BlendFunc::additive());
    // Opacity goes into alpha alone; the colour is not scaled by it, in keeping with the
    // non-premultiplied default blend.
    EXPECT_EQ(capture.last.vertices[0].color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(capture.last.indexCount, 6u);
    // The parameters land on the texture itself, so other sprites sharing it are affected too.
    s->setTexParameters(TexParams::nearestRepeat());
    EXPECT_EQ(texture->texParams(), TexParams::nearestRepeat());
}

}  // namespace
}  // namespace eng
