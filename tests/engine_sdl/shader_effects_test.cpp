// What shaders would do, done on the CPU: grey copies, captures into render targets and
// their blur.
#include <gtest/gtest.h>

#include "engine/render_target.h"
#include "engine/shader.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace {

// Checks that shader programs change the drawn picture although the pixels come from the software
// renderer. The first test draws a sprite plainly and then with the grayscale program. The second
// draws a node into a render target outside the scene, reads the captured pixels directly, then
// shows the target's sprite in the scene with and without a blur.
TEST_F(OffscreenTest, GrayscaleProgramDrawsAGreyCopyOfTheTexture) {
    std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto sprite = eng::Sprite::createWithTexture(eng::Texture::create(2, 2, red).get());
    sprite->setScale(20);
    sprite->setPosition(50, 50);
    scene().addChild(sprite.get());
    frame();
    EXPECT_EQ(at(50, 50), kRed);
    sprite->setShaderProgram(eng::ShaderLibrary::instance().builtin("grayscale"));
    frame();
    // Pure red becomes 76, not the plain average 255 / 3 = 85, so the channels are weighted.
    EXPECT_EQ(at(50, 50), (Rgb{76, 76, 76}));
}

TEST_F(OffscreenTest, RenderTargetCapturesAndABlurProgramSoftensTheCapture) {
    auto target = eng::RenderTarget::create(60, 60);
    auto red = QuadNode::create({20, 20, 20, 20}, {255, 0, 0});
    target->beginWithClear(0, 0, 1, 1);
    red->visit(director().renderer(), eng::AffineTransform::identity(), 0);
    target->end();
    eng::Texture* captured = target->getTexture();
    ASSERT_TRUE(captured->hasPixels());
    auto texel = [&](int x, int yUp) {
        // Texture rows run top down with four bytes a pixel: (30, 45) is row 14, at byte (14 * 60
        // + 30) * 4 = 3480.
        const uint8_t* p = captured->pixels().data() + (size_t(59 - yUp) * 60 + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(texel(30, 30), kRed);
    EXPECT_EQ(texel(5, 5), kBlue);  // the clear colour
    EXPECT_EQ(texel(30, 45), kBlue);

    eng::Sprite* shown = target->getSprite();
    shown->setAnchorPoint({0, 0});
    scene().addChild(shown);
    frame();
    EXPECT_EQ(at(30, 30), kRed);
    EXPECT_EQ(at(30, 45), kBlue);
    auto blurProgram = eng::make<eng::ShaderProgram>("shaders/blur", eng::ShaderProgram::Builtin::None);
    blurProgram->setUniform("radius", 9);
    shown->setShaderProgram(blurProgram.get());
    frame();
    Rgb edge = at(30, 40);  // on the red square's top edge
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, 215);
    EXPECT_GT(edge.b, 40);
    EXPECT_EQ(at(5, 5), kBlue);  // far from the square
    // The target goes at the end of this test, before TearDown drops the scene, so its sprite
    // leaves the scene first.
    shown->removeFromParent();
}

}  // namespace
