/*
 * Draws a screen that is blurred while a modal layer covers it, and checks from counters how often
 * it is really drawn. The screen's visit goes either through the blur or straight to the content,
 * and both ways end in the content method that counts. The render target counts its own clears and
 * captures, so together they show whether a frame was drawn afresh or reused. Changes to the layer
 * stack take effect on these counts only as the director is stepped.
 */
#include "markup/layer_blur.h"

#include "engine/director.h"
#include "engine/sprite.h"
#include "tests/markup/node_ext_fixture.h"

namespace {

// A screen drawn through the blur while a modal layer covers it.
class BlurredScreen : public LayerExt, public LayerBlur {
public:
    static IntrusivePtr<BlurredScreen> create() { return createAndInit<BlurredScreen>(); }
    bool init() override { return LayerExt::init() && LayerBlur::init(); }

    // A covered layer stops running, so this single condition turns the blur on under a dialog and
    // off again when the dialog leaves.
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(eng::Renderer& renderer, const eng::AffineTransform& transform,
                      uint32_t flags) override {
        // Counts plain draws and captures alike: under the blur a rise of one means one capture.
        ++contentDraws;
        LayerExt::visit(renderer, transform, flags);
    }
    void visit(eng::Renderer& renderer, const eng::AffineTransform& transform, uint32_t flags) override {
        if (getIsUseBlur())
            visitWithBlur(renderer, transform, flags);
        else
            visitContent(renderer, transform, flags);
    }
    int contentDraws = 0;
};

class LayerBlurTest : public NodeExtTest {
protected:
    void SetUp() override {
        NodeExtTest::SetUp();
        write("shaders/bloor.vsh", "void main() {}");
        write("shaders/bloor.fsh", "void main() {}");
        Factory::shared().book<BlurredScreen>("blurred");
        screen = loadText<BlurredScreen>(R"(<s type="blurred" useblur="yes"/>)");
        scene = runScene(screen.get());
    }
    eng::RenderTarget* target() const { return screen->getRenderTarget(); }

    IntrusivePtr<BlurredScreen> screen;
    IntrusivePtr<SmartScene> scene;
};

TEST_F(LayerBlurTest, UncoveredTheLayerDrawsNormally) {
    ASSERT_TRUE(screen->getIsUseBlur());
    ASSERT_NE(target(), nullptr);
    EXPECT_EQ(target()->getWidth(), int(director().getVisibleSize().width));
    EXPECT_NE(target()->getSprite()->getShaderProgram(), nullptr);
    int before = screen->contentDraws;
    step(0.016f, 3);
    EXPECT_EQ(screen->contentDraws, before + 3);
    EXPECT_EQ(target()->captureCount(), 0);
}

TEST_F(LayerBlurTest, CoveredItIsCapturedOnceBlurredNineTimesThenStill) {
    auto dialog = LayerExt::create();
    scene->pushLayer(dialog.get(), true);
    int before = screen->contentDraws;
    step(0.016f, 15);
    EXPECT_EQ(screen->contentDraws, before + 1);  // the one capture
    EXPECT_EQ(target()->clearCount(), 1);
    EXPECT_EQ(target()->captureCount(), 10);  // the capture and nine blur passes
    // The pass number keeps rising with each covered frame, 15 steps giving 15, although captures
    // stopped at ten.
    EXPECT_EQ(screen->getPass(), 15u);

    // Uncovered and covered again: captured anew.
    dialog->removeFromParent();
    step(0.016f);
    EXPECT_EQ(screen->getPass(), 0u);
    scene->pushLayer(LayerExt::create().get(), true);
    step(0.016f, 2);
    // The count carries over from the first covering: one clear then, one now.
    EXPECT_EQ(target()->clearCount(), 2);
}

TEST_F(LayerBlurTest, BackFromTheBackgroundThreeFramesPassBeforeTheNextCapture) {
    scene->pushLayer(LayerExt::create().get(), true);
    step(0.016f, 12);
    auto& events = director().eventDispatcher();
    events.dispatchCustom("appDidEnterBackground");
    EXPECT_EQ(target(), nullptr);
    events.dispatchCustom("appWillEnterForeground");
    EXPECT_EQ(logged("!!! release render texture"), 1);
    EXPECT_EQ(logged("!!! reset render texture"), 1);
    step(0.016f, 3);
    EXPECT_EQ(target(), nullptr);
    step(0.016f);
    ASSERT_NE(target(), nullptr);
    // A count of 1, after 12 covered frames, belongs to a new target, made and captured in the
    // fourth frame.
    EXPECT_EQ(target()->clearCount(), 1);
}

TEST_F(LayerBlurTest, TurningTheBlurOffReleasesTheTarget) {
    screen->setIsUseBlur(false);
    EXPECT_EQ(target(), nullptr);
    scene->pushLayer(LayerExt::create().get(), true);
    int before = screen->contentDraws;
    step(0.016f, 2);
    // Covered, yet with the blur off each of the two steps draws the content directly.
    EXPECT_EQ(screen->contentDraws, before + 2);
}

}  // namespace
