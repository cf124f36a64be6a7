/*
 * Checks how SmartScene stacks layers in groups, where the top group runs and the groups beneath
 * are stopped. An exclusive push opens a new group with a shade under it, and another push joins
 * the top group. A layer is closed by removing it from its parent, which the scene notices,
 * dropping the group once it is empty and letting the one beneath run again. Shades fade over
 * several frames, and a deferred push waits for a fade to finish, so tests call settle() before
 * they check what follows from it.
 */
#include "markup/smart_scene.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "markup/singlton.h"

namespace {

class SmartSceneTest : public ::testing::Test {
protected:
    // The shade opacity is static and would carry over from a test that changes it, so it is set
    // anew here. The zero-length step lets the director bring the scene in without advancing time.
    void SetUp() override {
        eng::resetProcessState();
        eng::FileService::instance().setResourceRoot(std::string(REDOUBT_CONTENT_DIR) + "/");
        SmartScene::setOpacityBackLayer(204);
        main = eng::Layer::create();
        scene = SmartScene::create(main.get());
        director().runWithScene(scene);
        step(0);
    }
    // The scene reference goes first, so that the scene is not kept alive past the reset of the
    // process state.
    void TearDown() override {
        scene.reset();
        eng::resetProcessState();
    }
    static eng::Director& director() { return eng::Director::instance(); }
    static void step(float dt) { director().step(dt); }
    // Lets every shade finish its fade.
    void settle() {
        // 30 frames make half a second, well over the 0.2 s fade.
        for (int i = 0; i < 30; ++i) step(1.0f / 60);
    }
    static eng::RefPtr<eng::Layer> layer() { return eng::Layer::create(); }
    // Counts the sprites really among the children, whereas getShadowCount() reports the scene's
    // own record. Comparing both shows that a closed shade has also left the scene.
    size_t shadesInScene() const {
        size_t n = 0;
        for (auto& child : scene->getChildren()) n += child->getName() == "shadow";
        return n;
    }

    eng::RefPtr<eng::Layer> main;
    IntrusivePtr<SmartScene> scene;
};

TEST_F(SmartSceneTest, TwoExclusiveDialogsRunOnlyTheTopAndRestoreInTurn) {
    auto first = layer(), second = layer();
    scene->pushLayer(first.get(), true, false, false);
    scene->pushLayer(second.get(), true, false, false);
    settle();

    EXPECT_EQ(main->getLocalZOrder(), 0);
    // Layers are two apart in z order, which leaves the odd numbers for shades: main 0, shade 1,
    // first 2, shade 3, second 4.
    EXPECT_EQ(first->getLocalZOrder(), 2);
    EXPECT_EQ(second->getLocalZOrder(), 4);
    ASSERT_EQ(scene->getShadowCount(), 2u);
    // Each shade sits between its group and the layer beneath, so it darkens what it covers.
    EXPECT_EQ(scene->getTopShadow()->getLocalZOrder(), 3);
    EXPECT_EQ(scene->getGroupCount(), 3u);
    EXPECT_FALSE(main->isRunning());
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());

    // Removing the layer from its parent is the whole closing step; no call to the scene is
    // needed.
    second->removeFromParent();
    settle();
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getShadowCount(), 1u);
    EXPECT_EQ(shadesInScene(), 1u);
    EXPECT_EQ(scene->getTopShadow()->getLocalZOrder(), 1);
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(main->isRunning());

    first->removeFromParent();
    settle();
    EXPECT_EQ(scene->getGroupCount(), 1u);
    EXPECT_EQ(scene->getShadowCount(), 0u);
    EXPECT_EQ(shadesInScene(), 0u);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(SmartSceneTest, ANonExclusivePushJoinsTheTopGroupWithoutAShade) {
    auto dialog = layer(), hint = layer();
    scene->pushLayer(dialog.get(), true, false, false);
    scene->pushLayer(hint.get(), false, false, false);
    settle();
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getStack().back().size(), 2u);
    EXPECT_EQ(scene->getShadowCount(), 1u);
    // The z order still grows by two from the dialog's 2, although no shade takes the 3.
    EXPECT_EQ(hint->getLocalZOrder(), 4);
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_TRUE(hint->isRunning());

    // The group stays open while one of its layers remains.
    hint->removeFromParent();
    // Main must stay stopped here, because the dialog still holds the upper group open.
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_FALSE(main->isRunning());
}

TEST_F(SmartSceneTest, PushModesOverrideTheCallersChoice) {
    struct Case {
        int mode;
        bool exclusive;
        size_t groups;
    };
    // The group count includes the base layer's own group: 2 means the push was treated as
    // exclusive, 1 that it joined the base. The two forcing modes give the same result for both
    // values asked.
    const Case cases[] = {
        {SmartScene::kPushAsAsked, true, 2},       {SmartScene::kPushAsAsked, false, 1},
        {SmartScene::kPushAllExclusive, false, 2}, {SmartScene::kPushAllExclusive, true, 2},
        {SmartScene::kPushNoneExclusive, true, 1}, {SmartScene::kPushNoneExclusive, false, 1}};
    // A new scene for each case keeps groups of earlier cases out of the counts. None of these
    // scenes runs, so pushing has to work without one.
    for (const auto& c : cases) {
        auto base = layer();
        auto fresh = SmartScene::create(base.get());
        fresh->setPushMode(c.mode);
        auto pushed = layer();
        fresh->pushLayer(pushed.get(), c.exclusive, false, false);
        EXPECT_EQ(fresh->getGroupCount(), c.groups) << "mode " << c.mode << " exclusive " << c.exclusive;
        EXPECT_EQ(fresh->getShadowCount(), c.groups - 1) << "mode " << c.mode;
    }
}

TEST_F(SmartSceneTest, TheShadeCoversTheScreenAndFadesToTheConfiguredOpacity) {
    // Opacity and colour are set before the push, since the shade is created by it.
    SmartScene::setOpacityBackLayer(150);
    scene->setColorShadow({10, 20, 30});
    scene->pushLayer(layer().get(), true, false, false);
    eng::Sprite* shade = scene->getTopShadow();
    ASSERT_NE(shade, nullptr);
    eng::Size visible = director().getVisibleSize();
    EXPECT_EQ(shade->getName(), "shadow");
    EXPECT_EQ(shade->getParent(), scene.get());
    // The scale is the screen size itself, so the shade fits the screen when its image measures
    // one point each way.
    EXPECT_FLOAT_EQ(shade->getScaleX(), visible.width);
    EXPECT_FLOAT_EQ(shade->getScaleY(), visible.height);
    EXPECT_EQ(shade->getColor(), (eng::Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(shade->getPosition().x, visible.width / 2);
    EXPECT_FLOAT_EQ(shade->getPosition().y, visible.height / 2);
    EXPECT_EQ(shade->getOpacity(), 0);

    // This is halfway through the 0.2 s fade, so the opacity must lie strictly between its start
    // and its target.
    step(0.1f);
    EXPECT_GT(shade->getOpacity(), 0);
    EXPECT_LT(shade->getOpacity(), 150);
    settle();
    EXPECT_EQ(shade->getOpacity(), 150);
    EXPECT_EQ(scene->getShadowResource(), "images/square.png");
    EXPECT_FLOAT_EQ(scene->getDurationShadowFade(), 0.2f);
}

TEST_F(SmartSceneTest, AMissingLayerIsIgnored) {
    scene->pushLayer(nullptr, true, false, false);
    // The deferred path needs its own check: a null layer must leave neither a placeholder nor a
    // shade waiting for it.
    scene->pushLayer(nullptr, true, true, false);
    settle();
    EXPECT_EQ(scene->getGroupCount(), 1u);
    EXPECT_EQ(scene->getShadowCount(), 0u);
    EXPECT_EQ(scene->getPendingLayer(), nullptr);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(SmartSceneTest, ALayerAlreadyShownIsNotPushedTwice) {
    auto dialog = layer();
    scene->pushLayer(dialog.get(), true, false, false);
    // The repeated push must be dropped as a whole, since a second group would list a layer that
    // has one place in the scene.
    scene->pushLayer(dialog.get(), true, false, false);
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getShadowCount(), 1u);
}

TEST_F(SmartSceneTest, ADeferredPushWaitsForItsShadeBehindAPlaceholder) {
    auto dialog = layer();
    // The placeholder opens the new group at once, so main stops while the dialog itself has no
    // parent yet. When the shade has faded in, the dialog takes the placeholder's place in the
    // same group, which is why the group count stays 2 throughout.
    scene->pushLayer(dialog.get(), true, true, false);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(scene->getPendingLayer(), dialog.get());
    ASSERT_EQ(scene->getGroupCount(), 2u);
    EXPECT_NE(scene->getStack().back().front().get(), dialog.get());  // the placeholder
    EXPECT_EQ(scene->getShadowCount(), 1u);
    EXPECT_FALSE(main->isRunning());

    settle();
    EXPECT_EQ(dialog->getParent(), scene.get());
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_FALSE(main->isRunning());
    EXPECT_EQ(scene->getPendingLayer(), nullptr);
    ASSERT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getStack().back().front().get(), dialog.get());
    // The placeholder's shade now belongs to the dialog.
    EXPECT_EQ(scene->getShadowCount(), 1u);
    EXPECT_EQ(scene->getChildrenCount(), 3u);  // main, shade, dialog

    dialog->removeFromParent();
    settle();
    EXPECT_EQ(scene->getShadowCount(), 0u);
    EXPECT_TRUE(main->isRunning());
}

TEST_F(SmartSceneTest, ClosingThePlaceholderOfAWaitingPushRemovesNoShade) {
    auto dialog = layer();
    scene->pushLayer(dialog.get(), true, true, false);
    // This reference keeps the placeholder alive while the scene removes it from its stack.
    auto placeholder = scene->getStack().back().front();
    placeholder->removeFromParent();
    // Group and shade counts differ here on purpose: the shade must survive its group, as the end
    // of its fade is what brings in the waiting dialog.
    EXPECT_EQ(scene->getShadowCount(), 1u);
    EXPECT_EQ(scene->getGroupCount(), 1u);
    // The shade still brings the waiting layer in when it has faded in.
    settle();
    EXPECT_EQ(dialog->getParent(), scene.get());
    EXPECT_EQ(scene->getGroupCount(), 2u);
    EXPECT_EQ(scene->getShadowCount(), 1u);
}

TEST_F(SmartSceneTest, ANonExclusiveDeferredPushWaitsForTheNextShade) {
    auto hint = layer();
    // A non-exclusive push creates no shade, so no fade ends and the hint stays pending however
    // long the scene runs.
    scene->pushLayer(hint.get(), false, true, false);
    settle();
    EXPECT_EQ(hint->getParent(), nullptr);
    auto dialog = layer();
    // The end of this dialog's fade releases the hint, which joins the group now on top, giving it
    // two layers.
    scene->pushLayer(dialog.get(), true, false, false);
    settle();
    EXPECT_EQ(hint->getParent(), scene.get());
    EXPECT_EQ(scene->getStack().back().size(), 2u);
    EXPECT_TRUE(hint->isRunning());
}

TEST_F(SmartSceneTest, OnlyTheTopGroupRunsAfterASceneAboveIsPopped) {
    auto dialog = layer(), hint = layer();
    scene->pushLayer(dialog.get(), true, false, false);
    scene->pushLayer(hint.get(), false, false, false);
    // A scene pushed above stops all the layers, and that must not be mistaken for closing them.
    director().pushScene(eng::Scene::create());
    step(0);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_FALSE(hint->isRunning());
    // Stopping the scene closes none of its layers.
    EXPECT_EQ(scene->getGroupCount(), 2u);

    director().popScene();
    step(0);
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_TRUE(scene->isActive());
    // The whole scene has started again, yet main has to remain stopped because the dialog's group
    // covers it.
    EXPECT_FALSE(main->isRunning());
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_TRUE(hint->isRunning());
    EXPECT_EQ(scene->getGroupCount(), 2u);
}

TEST_F(SmartSceneTest, ResetMainLayerEmptiesTheGroupsOfASceneThatIsNotRunning) {
    auto base = layer();
    auto idle = SmartScene::create(base.get());
    auto first = layer(), second = layer();
    idle->pushLayer(first.get(), true, false, false);
    idle->pushLayer(second.get(), true, false, false);
    auto next = layer();
    // The results are read without any step: in a scene that is not running, shades must go at
    // once instead of fading out, leaving the new layer as the single child.
    idle->resetMainLayer(next.get());
    EXPECT_EQ(idle->getGroupCount(), 1u);
    EXPECT_EQ(idle->getShadowCount(), 0u);
    EXPECT_EQ(idle->getMainLayer(), next.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(base->getParent(), nullptr);
    EXPECT_EQ(idle->getChildrenCount(), 1u);
}

TEST_F(SmartSceneTest, ResetMainLayerOnTheRunningSceneRestartsTheNewLayer) {
    scene->pushLayer(layer().get(), true, false, false);
    auto next = layer();
    scene->resetMainLayer(next.get());
    // In the running scene the old shade may need frames to leave, so the children are counted
    // after them.
    settle();
    EXPECT_EQ(scene->getGroupCount(), 1u);
    EXPECT_EQ(shadesInScene(), 0u);
    EXPECT_TRUE(next->isRunning());
    scene->resetMainLayer(next.get());  // the same layer again changes nothing
    EXPECT_TRUE(next->isRunning());
}

TEST_F(SmartSceneTest, ClearStackLeavesAnEmptySceneAndLayersThatOutliveIt) {
    auto dialog = layer();
    scene->pushLayer(dialog.get(), true, false, false);
    // Unlike resetMainLayer, this removes the main layer as well and puts nothing in its place.
    scene->clearStack();
    EXPECT_EQ(scene->getGroupCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(scene->getMainLayer(), nullptr);
    // The closed layer no longer calls back into the scene, even after the scene has gone.
    scene.reset();
    // The director also holds the old scene, so replacing it gives up that reference too.
    director().replaceScene(eng::Scene::create());
    step(0);
    auto other = eng::Scene::create();
    other->addChild(dialog.get());
    // There is nothing to assert: entering and leaving would run a callback still tied to the
    // destroyed scene, and the test passes by getting through both calls.
    other->onEnter();
    other->onExit();
}

TEST_F(SmartSceneTest, HooksSeeEveryPushAndClose) {
    // Counts hook calls only; stacking is left to the base class.
    struct Counting : SmartScene {
        int pushed = 0, popped = 0;
        void onLayerPushed(eng::Layer*) override { ++pushed; }
        void onLayerPoped(eng::Layer*) override { ++popped; }
    };
    auto base = layer();
    // SmartScene::create would build a plain SmartScene, so the derived type is created through
    // the template.
    auto counting = createAndInit<Counting>(base.get());
    director().replaceScene(counting);
    step(0);
    auto a = layer(), b = layer();
    counting->pushLayer(a.get(), true, false, false);
    counting->pushLayer(b.get(), false, false, false);
    b->removeFromParent();
    a->removeFromParent();
    // The main layer is not counted as pushed. The totals are read without a further step, so the
    // hooks must run within the push and removal calls, for exclusive and joined layers alike.
    EXPECT_EQ(counting->pushed, 2);
    EXPECT_EQ(counting->popped, 2);
}

}  // namespace
