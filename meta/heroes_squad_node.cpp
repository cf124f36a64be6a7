/*
 * Shows the selected heroes slot by slot and lets each slot open the hero room or earn experience
 * from a video. The selection is an ordered list: slot s holds entry s, and slots past its end are
 * empty. Icons follow the selection through a subscription kept for the widget's whole life, while
 * experience is refreshed on entering and after a video result. A video subscription lasts only
 * from the request to its result or to leaving the screen.
 */
#include "meta/heroes_squad_node.h"

#include <vector>

#include "engine/platform.h"
#include "markup/config.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/smart_scene.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/hero_card.h"
#include "meta/hero_room2.h"
#include "meta/hero_room2_nodes.h"
#include "meta/hero_room2_progress.h"
#include "meta/hero_room2_videos.h"

using namespace heroroom;

namespace {

constexpr float kCountSeconds = 2.0f;

std::string slotName(int slot) {
    return "hero" + intToStr(slot + 1);
}

}  // namespace

// Both callbacks hold a raw pointer to the widget, so both subscriptions must end here.
HeroesSquadNode::~HeroesSquadNode() {
    heroVideos().unsubscribe(int64_t(objectId()));
    UserData::shared().heroesChanged.remove(int64_t(objectId()));
}

int HeroesSquadNode::slotCount() {
    return Config::shared().get<int>("heroesCountSelectMax");
}

bool HeroesSquadNode::init() {
    if (!NodeExt::init()) return false;
    // The widget lives as long as its subscription: it leaves it when destroyed.
    UserData::shared().heroesChanged.add(int64_t(objectId()), [this] { onChangeHeroes(); });
    // Defaults for the first two slots exist even if fewer are configured; the loop then
    // overwrites those that are in use.
    macros::set("heroslot1", "1");
    macros::set("heroslot2", "1");
    std::vector<int> selected = UserData::shared().hero_getSelected();
    int count = int(selected.size());
    for (int s = 0; s < slotCount(); ++s) {
        std::string name = slotName(s);
        macros::set(name + "_isselect", boolToStr(s < count));
        macros::set(name + "_nonselect", boolToStr(s >= count));
        // With hero index 4 as the only selection, slot 0 gets "5" and slot 1 falls back to "1".
        macros::set("heroslot" + intToStr(s + 1), intToStr(s < count ? selected[size_t(s)] + 1 : 1));
    }
    return true;
}

// The player may have changed squad or experience in the hero room meanwhile, so both halves are
// refreshed on each entry.
void HeroesSquadNode::onEnter() {
    eng::Node::onEnter();
    onChangeHeroes();
    onChangeHeroExp();
}

void HeroesSquadNode::onExit() {
    // Off the screen (under the hero room, for one) only what is on it is subscribed.
    heroVideos().unsubscribe(int64_t(objectId()));
    videoSlot_ = -1;
    eng::Node::onExit();
}

bool HeroesSquadNode::setProperty(const std::string& name, const std::string& value) {
    if (name == "showEXP") {
        showEXP_ = strToBool(value);
        return true;
    }
    return NodeExt::setProperty(name, value);
}

void HeroesSquadNode::onChangeHeroes() {
    std::vector<int> selected = UserData::shared().hero_getSelected();
    int count = int(selected.size());
    std::string icons = params.get("pathtoiconsfolder");
    if (icons.empty()) icons = kDefaultIcons;
    for (int s = 0; s < slotCount(); ++s) {
        std::string name = slotName(s);
        bool filled = s < count;
        showAt(this, name + "/hero", filled);
        showAt(this, name + "/change", filled);
        showAt(this, name + "/add", !filled);
        if (!filled) continue;
        // Icon files count from 1, so index 4 loads "hero5.png" from the icon folder.
        if (auto* item = getNodeByPath<mlMenuItem>(this, name + "/hero"))
            item->setImageNormal(icons + "hero" + intToStr(selected[size_t(s)] + 1) + ".png");
    }
}

void HeroesSquadNode::onChangeHeroExp() {
    std::vector<int> selected = UserData::shared().hero_getSelected();
    for (int s = 0; s < slotCount(); ++s) {
        std::string xp = slotName(s) + "/xp";
        // An empty slot has no hero to look up, so its experience block is hidden and the rest is
        // skipped.
        if (s >= int(selected.size())) {
            showAt(this, xp, false);
            continue;
        }
        HeroLevel level = heroLevel(selected[size_t(s)]);
        showAt(this, xp, showEXP_ && level.level < HeroCard::kLevelLimit);
        scaleXTo(this, xp + "/bar", level.progress(), kCountSeconds);
        // Counts within the current level: 160 experience in a span from 100 to 250 shows 60 and
        // "/150", matching the bar's 0.4.
        countTo(this, xp + "/text", level.xp - level.lower, kCountSeconds,
                "/" + intToStr(int(level.upper - level.lower)));
    }
}

void HeroesSquadNode::heroroom(int slot) {
    auto* scene = dynamic_cast<SmartScene*>(getScene());
    IntrusivePtr<HeroRoom2> room = HeroRoom2::create();
    // The slot is made active only when the room really opens; without a scene the new room is
    // simply released.
    if (!scene || !room) return;
    scene->pushLayer(room.get(), true, false, false);
    UserData::shared().hero_setActiveSlot(slot);
}

void HeroesSquadNode::video(int slot) {
    // Without a hero in the slot there is nobody to reward, so the player gets a message and no
    // video is requested.
    if (slot >= int(UserData::shared().hero_getSelected().size())) {
        eng::Platform::instance().messageBox(kNoHeroMessage, "");
        return;
    }
    // Set before the request, so that a result arriving at once finds its slot.
    videoSlot_ = slot;
    heroVideos().subscribe(int64_t(objectId()), [this](bool watched) {
        // Every subscriber hears every video: only the one this widget asked for pays.
        if (videoSlot_ >= 0) videoResult(videoSlot_, watched);
    });
    heroVideos().showVideo();
}

void HeroesSquadNode::videoResult(int slot, bool success) {
    videoSlot_ = -1;
    heroVideos().unsubscribe(int64_t(objectId()));
    // The selection is read afresh, because it may have changed since the request; a slot that is
    // now out of range pays nothing.
    std::vector<int> selected = UserData::shared().hero_getSelected();
    if (success && slot >= 0 && slot < int(selected.size())) rewardVideo(selected[size_t(slot)]);
    onChangeHeroExp();
}

MenuCallback HeroesSquadNode::get_callback_by_description(const std::string& description) {
    // The buttons live inside the widget: a raw pointer outlives no one.
    if (description == "changehero1") return [this](eng::Ref*) { heroroom(0); };
    if (description == "changehero2") return [this](eng::Ref*) { heroroom(1); };
    if (description == "video1") return [this](eng::Ref*) { video(0); };
    if (description == "video2") return [this](eng::Ref*) { video(1); };
    // Unknown descriptions get an empty callback. Slots past the second have no button names here,
    // whatever the configured slot count.
    return {};
}
