/*
 * Loads the splash layout into the scene, starts its opening events and queues a single action
 * sequence that waits and then swaps in the main menu. The tag hook adds sprite sheets while the
 * layout is being read.
 */
#include "app/splash_scene.h"

#include "app/first_screen.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "markup/resources.h"

bool SplashScene::init() {
    if (!NodeExt::init()) return false;
    setName("SplashScene");
    // Must come before the event and the action lookup below, since both use what the file
    // defines.
    NodeExt::load(kSplashFile);
    runEvent("appearance");
    eng::Action* delay = getAction("delay");
    if (!delay) {
        eng::log(std::string("SplashScene: \"") + kSplashFile + "\" has no \"delay\" action");
        return false;
    }
    // A delay that never ends (a repeated action) counts as none.
    auto* timed = dynamic_cast<eng::FiniteTimeAction*>(delay);
    delay_ = timed ? timed->getDuration() : 0;
    // The swap runs as an action of this scene, after the delay; if no menu scene comes back, the
    // splash stays.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay_), eng::CallFunc::create([] {
                                         if (auto next = mainMenuScene())
                                             eng::Director::instance().replaceScene(next);
                                     })}));
    return true;
}

bool SplashScene::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    // Other tags keep their normal handling in the base class.
    if (tag != "sheets") return NodeExt::loadXmlEntity(tag, element);
    for (auto sheet : element.children())
        ImageManager::shared().load_plist(macros::parse(sheet.attribute("path").value()),
                                          macros::parse(sheet.attribute("name").value()));
    return true;
}
