// What the SDL renderer puts on the screen: places, colours, order, clips, blends and
// textures, read back from the software renderer's pixels.
#include "engine/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include "engine/clip_node.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace {

// A texture of `columns` stripes, each `stripe` pixels wide (the software renderer places
// texels to within a pixel, so stripes are wide enough to test their middles).
eng::RefPtr<eng::Texture> striped(std::initializer_list<eng::Color4B> columns, int stripe = 1, int h = 2) {
    std::vector<uint8_t> px;
    // Four columns with a stripe of 16 make a texture 64 pixels wide.
    int w = int(columns.size()) * stripe;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Whole-number division picks the column: with a stripe of 16, x 0 to 15 give column 0
            // and x 16 to 31 column 1. Rows are alike, so their order does not matter.
            eng::Color4B c = *(columns.begin() + x / stripe);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    return eng::Texture::create(w, h, std::move(px));
}

// The quad covers x 10 to 40 and y 20 to 30. Drawn with y down it would land at y 70 to 80, and
// the first two probes would find black.
TEST_F(OffscreenTest, QuadLandsWhereTheNodeIsWithYUp) {
    add({10, 20, 30, 10}, {255, 0, 0});
    frame();
    EXPECT_EQ(at(11, 21), kRed);
    EXPECT_EQ(at(38, 28), kRed);
    EXPECT_EQ(at(11, 32), kBlack);  // above it
    EXPECT_EQ(at(42, 21), kBlack);  // right of it
}

// A 200 x 100 design fits a 400 x 100 frame at scale 1, which leaves (400 - 200) / 2 = 100 black
// pixels on either side. The probes sit just inside and outside x 100 and x 300.
TEST_F(OffscreenTest, ShowAllLetterboxesIntoTheMiddleOfAWiderFrame) {
    director().setFrameSize({400, 100});
    auto canvas = eng::OffscreenCanvas::create(400, 100);
    eng::SdlRenderer wide(canvas->renderer());
    director().setRenderer(&wide);
    add({0, 0, 200, 100}, {0, 0, 255});
    director().step(0);
    eng::PixelBuffer px = canvas->read();
    // The fixture's at() reads its own canvas, so this one needs its own reader. Here y runs down
    // from the top.
    auto rgb = [&](int x, int y) {
        eng::Color4B c = px.at(x, y);
        return Rgb{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(99, 50), kBlack);
    EXPECT_EQ(rgb(101, 50), kBlue);
    EXPECT_EQ(rgb(298, 50), kBlue);
    EXPECT_EQ(rgb(301, 50), kBlack);
    // The local renderer dies at the end of this test, so the director is given the fixture's one
    // back first.
    director().setRenderer(renderer_.get());
}

TEST_F(OffscreenTest, TransformsOfTheNodeReachThePixels) {
    // A 40x10 bar turned a quarter clockwise about its centre stands 10 wide and 40 high.
    QuadNode* bar = add({100, 50, 40, 10}, {0, 255, 0});
    // With the anchor in the middle, the position (100, 50) is the bar's centre. Turned, it covers
    // x 95 to 105 and y 30 to 70, while x 88 and 112 would be green if it had not turned.
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setRotation(90);
    frame();
    EXPECT_EQ(at(100, 66), kGreen);
    EXPECT_EQ(at(100, 34), kGreen);
    EXPECT_EQ(at(112, 50), kBlack);
    EXPECT_EQ(at(88, 50), kBlack);
}

// Red covers x 0 to 50, green 25 to 75 and blue 50 to 100, so x 30 lies in red and green, and x 55
// in green and blue.
TEST_F(OffscreenTest, GlobalZOrderWinsOverTreeOrderAndTiesKeepTreeOrder) {
    QuadNode* first = add({0, 0, 50, 50}, {255, 0, 0});
    add({25, 0, 50, 50}, {0, 255, 0});
    add({50, 0, 50, 50}, {0, 0, 255});
    frame();
    EXPECT_EQ(at(30, 10), kGreen);  // later siblings over earlier ones
    EXPECT_EQ(at(55, 10), kBlue);
    first->setGlobalZOrder(1);
    frame();
    EXPECT_EQ(at(30, 10), kRed);  // raised over everything
    EXPECT_EQ(at(55, 10), kBlue);
}

TEST_F(OffscreenTest, ClippedChildShowsOnlyInsideTheClipAndNestedClipsIntersect) {
    auto outer = eng::ClipNode::create();
    outer->setPosition(20, 20);
    outer->setContentSize({60, 60});
    scene().addChild(outer.get());
    // Moved back by the outer clip's position, this child covers the whole canvas, so what limits
    // the red is the clip, at 20 to 80 both ways.
    add({-20, -20, 200, 200}, {255, 0, 0}, outer.get());
    auto inner = eng::ClipNode::create();
    inner->setPosition(100, 0);  // overlaps the outer clip nowhere
    inner->setContentSize({50, 50});
    outer->addChild(inner.get());
    // In world space the inner clip spans x 120 to 170, and this child x 20 to 220. If the inner
    // clip replaced the outer one, blue would show at (130, 30); if it were ignored, blue would
    // cover the red at (21, 21).
    add({-100, 0, 200, 50}, {0, 0, 255}, inner.get());
    frame();
    EXPECT_EQ(at(21, 21), kRed);
    EXPECT_EQ(at(78, 78), kRed);
    EXPECT_EQ(at(19, 50), kBlack);
    EXPECT_EQ(at(50, 82), kBlack);
    EXPECT_EQ(at(130, 30), kBlack);  // the inner clip hides everything
}

TEST_F(OffscreenTest, OpacityAndColourCascadeIntoTheTint) {
    auto white = striped({{255, 255, 255, 255}});
    auto parent = eng::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({0, 255, 0});
    scene().addChild(parent.get());
    QuadNode* q = add({0, 0, 40, 40}, {255, 255, 255}, parent.get());
    // The node holds a plain pointer, so the texture must stay alive in this test until the frame
    // is drawn.
    q->texture = white.get();
    frame();
    Rgb c = at(20, 20);
    EXPECT_EQ(c.r, 0);
    // White tinted green at opacity 128 over black gives 255 * 128 / 255 = 128. The margin of 2
    // allows for rounding in the blend.
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_EQ(c.b, 0);
}

TEST_F(OffscreenTest, BlendFunctionsPickTheMatchingMode) {
    struct Case {
        eng::BlendFunc blend;
        Rgb expected;  // a half-transparent green over red
    } cases[] = {
        {eng::BlendFunc::alphaNonPremultiplied(), {127, 128, 0}},
        {eng::BlendFunc::alphaPremultiplied(), {127, 128, 0}},  // pixels are straight alpha
        {eng::BlendFunc::additive(), {255, 128, 0}},
        {eng::BlendFunc::disable(), {0, 255, 0}},
    };
    auto green = striped({{0, 255, 0, 128}});
    add({0, 0, 100, 100}, {255, 0, 0});
    QuadNode* top = add({0, 0, 100, 100}, {255, 255, 255});
    top->texture = green.get();
    // The opaque red quad is drawn first in each frame, so a case does not see the result of the
    // one before. With alpha 128, blending leaves 255 * 127 / 255 = 127 of the red, and adding
    // keeps all 255.
    for (const Case& c : cases) {
        top->blend = c.blend;
        frame();
        Rgb got = at(50, 50);
        EXPECT_NEAR(got.r, c.expected.r, 2) << int(c.blend.src) << "," << int(c.blend.dst);
        EXPECT_NEAR(got.g, c.expected.g, 2) << int(c.blend.src) << "," << int(c.blend.dst);
        EXPECT_NEAR(got.b, c.expected.b, 2);
    }
}

TEST_F(OffscreenTest, TextureRectangleAndRepeatingTextures) {
    // Columns red, green, blue, white.
    auto strip = striped({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, 16);
    // Repeating is needed for coordinates beyond 1, and nearest sampling keeps neighbouring
    // stripes from mixing, so exact colours can be compared.
    strip->setTexParams(eng::TexParams::nearestRepeat());
    QuadNode* part = add({0, 0, 40, 20}, {255, 255, 255});
    part->texture = strip.get();
    part->uv = {0.25f, 0, 0.5f, 1};  // green and blue only
    QuadNode* tiled = add({0, 50, 160, 20}, {255, 255, 255});
    tiled->texture = strip.get();
    // Two strips of four columns over 160 units make each column 20 wide. The second strip starts
    // at 80, so x 10 and x 90 are both in the middle of a red column.
    tiled->uv = {0, 0, 2, 1};  // the strip twice
    frame();
    EXPECT_EQ(at(5, 10), kGreen);
    EXPECT_EQ(at(35, 10), kBlue);
    for (float x : {10.0f, 90.0f}) {
        EXPECT_EQ(at(x, 60), kRed) << x;
        EXPECT_EQ(at(x + 20, 60), kGreen) << x;
        EXPECT_EQ(at(x + 40, 60), kBlue) << x;
    }
}

TEST_F(OffscreenTest, RotatedSheetFramesShowUpright) {
    // A picture red, green over blue, white, stored turned a quarter clockwise.
    std::vector<uint8_t> px = {0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 255, 0, 255};
    auto t = eng::Texture::create(2, 2, px);
    auto s = eng::Sprite::createWithTexture(t.get(), eng::Rect(0, 0, 2, 2), true);
    // The 2 x 2 picture becomes 40 x 40, from 30 to 70 around (50, 50), so the probes at 40 and 60
    // hit the middles of its four texels.
    s->setScale(20);
    s->setPosition(50, 50);
    scene().addChild(s.get());
    frame();
    EXPECT_EQ(at(40, 60), kRed);
    EXPECT_EQ(at(60, 60), kGreen);
    EXPECT_EQ(at(40, 40), kBlue);
    EXPECT_EQ(at(60, 40), (Rgb{255, 255, 255}));
}

TEST_F(OffscreenTest, ChangedPixelsAreUploadedAgain) {
    auto t = striped({{255, 0, 0, 255}});
    add({0, 0, 50, 50}, {255, 255, 255})->texture = t.get();
    frame();
    EXPECT_EQ(at(10, 10), kRed);
    // One column by two rows of four bytes makes 8. The loop sets the blue and alpha bytes, and
    // the rest stay zero.
    std::vector<uint8_t> blue(8);
    for (size_t i = 0; i < 8; i += 4) blue[i + 2] = blue[i + 3] = 255;
    ASSERT_TRUE(t->setPixels(blue));
    frame();
    EXPECT_EQ(at(10, 10), kBlue);
    // Uploads add up over both frames, while the texture count stays at one because the new pixels
    // belong to the same texture.
    EXPECT_EQ(renderer_->stats().uploads, 2u);
    EXPECT_EQ(renderer_->uploadedTextureCount(), 1u);
}

TEST_F(OffscreenTest, TextureWithoutPixelsDrawsItsColoursAndSaysSoOnce) {
    auto sizeOnly = eng::Texture::create(8, 8);
    add({0, 0, 50, 50}, {0, 0, 255})->texture = sizeOnly.get();
    frame();
    // The second frame is there to show that the message is not logged again.
    frame();
    EXPECT_EQ(at(10, 10), kBlue);
    int lines = 0;
    for (const auto& l : eng::Platform::instance().logLines())
        lines += l.find("no pixels") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The ten quads share a texture, a blend function and the global z of 0, so they stay next to each
// other in tree order and merge. The untextured one makes the second batch.
TEST_F(OffscreenTest, NeighboursSharingTextureAndBlendGoOutAsOneCall) {
    auto t = striped({{255, 255, 255, 255}});
    for (int i = 0; i < 10; ++i) add({float(i * 10), 0, 10, 10}, {255, 255, 255})->texture = t.get();
    add({0, 20, 10, 10}, {255, 0, 0});  // untextured: a call of its own
    frame();
    EXPECT_EQ(renderer_->stats().commands, 11u);
    EXPECT_EQ(renderer_->stats().batches, 2u);
}

// The last pair matches none of the other modes and falls back to ordinary blending.
TEST(SdlBlendMode, FactorPairsMapToTheRendererModes) {
    using F = eng::BlendFactor;
    struct Case {
        eng::BlendFunc f;
        SDL_BlendMode mode;
    } cases[] = {
        {{F::One, F::Zero}, SDL_BLENDMODE_NONE},
        {{F::SrcAlpha, F::One}, SDL_BLENDMODE_ADD},
        {{F::One, F::One}, SDL_BLENDMODE_ADD},
        {{F::DstColor, F::Zero}, SDL_BLENDMODE_MOD},
        {{F::Zero, F::SrcColor}, SDL_BLENDMODE_MOD},
        {{F::DstColor, F::OneMinusSrcAlpha}, SDL_BLENDMODE_MUL},
        {{F::One, F::OneMinusSrcAlpha}, SDL_BLENDMODE_BLEND},
        {{F::SrcAlpha, F::OneMinusSrcAlpha}, SDL_BLENDMODE_BLEND},
        {{F::OneMinusDstColor, F::DstAlpha}, SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::sdlBlendMode(c.f), c.mode) << int(c.f.src) << "," << int(c.f.dst);
}

}  // namespace
