// The demo pack's showcase, as redoubt-showcase shows it: its button opens a dialog as a
// modal layer over it.
#include <gtest/gtest.h>

#include "tests/app/demo_fixture.h"

#include <filesystem>

#include "app/game_application.h"
#include "app/showcase_scene.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/layer_ext.h"
#include "markup/macros.h"
#include "markup/singlton.h"
#include "markup/smart_scene.h"

namespace {

using DemoFlow = DemoPackTest;

TEST_F(DemoFlow, TheShowcasesButtonOpensItsDialogOverTheShade) {
    // The demo gets 200 frames of its own before the showcase takes the place of whatever scene is
    // running.
    run(200);
    eng::Director::instance().replaceScene(showcaseScene());
    run(2);
    auto* screen = dynamic_cast<SmartScene*>(eng::Director::instance().getRunningScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getName(), "ShowcaseScene");
    auto* showcase = dynamic_cast<LayerExt*>(screen->getMainLayer());
    ASSERT_NE(showcase, nullptr);

    // The button's action is fetched by its description and called directly, with no sender, so
    // the test does not depend on where the button stands.
    showcase->get_callback_by_description(std::string("pushlayer:") + "ini/showcase/dialog.xml")(nullptr);
    run(30);
    // One group is the showcase, the other the dialog. The check must stop the test on failure,
    // since the next line reads the last group's first layer.
    ASSERT_EQ(screen->getGroupCount(), 2u);
    eng::Layer* dialog = screen->getStack().back().front().get();
    EXPECT_EQ(dialog->getName(), "dialog");
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_FALSE(showcase->isRunning());
    // The demo's configuration sets the shade's opacity.
    ASSERT_NE(screen->getTopShadow(), nullptr);
    EXPECT_EQ(screen->getTopShadow()->getOpacity(), 170);

    // Closing has to undo all that opening did: the dialog's group and the shade go, and the
    // paused showcase runs again.
    dynamic_cast<LayerExt*>(dialog)->disappearance();
    run(30);
    EXPECT_EQ(screen->getGroupCount(), 1u);
    EXPECT_EQ(screen->getShadowCount(), 0u);
    EXPECT_TRUE(showcase->isRunning());
}

}  // namespace
