/*
 * Fills a scroll menu with one item per configured hero and moves between that list, a hero's card
 * and rewarded videos. Items are built once in init and refilled from player data on entering. A
 * button inside an item finds its hero by walking up the node names, so item names must keep the
 * form "hero" plus a number. card_ and cardItem_ link opening a card to the return from it, and
 * videoHero_ links a video request to its result.
 */
#include "meta/hero_room2.h"

#include "board/board_reports.h"
#include "engine/action_transform.h"
#include "engine/actions.h"
#include "engine/progress_bar.h"
#include "markup/action_text.h"
#include "markup/config.h"
#include "markup/language.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/ml_menu_item.h"
#include "markup/node_path.h"
#include "markup/scroll_menu.h"
#include "markup/smart_scene.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/hero_card.h"
#include "meta/hero_room2_nodes.h"
#include "meta/hero_room2_progress.h"
#include "meta/hero_room2_videos.h"

using namespace heroroom;

namespace {

constexpr float kCountSeconds = 1.0f;

// An absent or empty parameter, or a node that is not a NodeExt, gives the default, so a layout
// sets a flag only to depart from it.
bool itemFlag(eng::Node* item, const char* name, bool byDefault) {
    auto* ext = dynamic_cast<NodeExt*>(item);
    std::string value = ext ? ext->getParamCollection().get(name) : std::string();
    return value.empty() ? byDefault : strToBool(value);
}

std::string itemPath(int index) {
    return "heroes/" + heroName(index);
}

}  // namespace

// The subscribed callback holds a raw pointer to the room, so it must be gone before the room is.
HeroRoom2::~HeroRoom2() {
    heroVideos().unsubscribe(int64_t(objectId()));
}

bool HeroRoom2::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    initBlockLayer("images/loading.png");
    setDispatchBackButton(true);
    load(kLayout);
    // The list and the parameter "template_item" are looked up in what load has just built, so
    // this step has to follow it.
    buildList();
    return true;
}

ScrollMenu* HeroRoom2::getList() {
    return dynamic_cast<ScrollMenu*>(getChildByPath("heroes"));
}

void HeroRoom2::buildList() {
    ScrollMenu* list = getList();
    std::string file = params.get("template_item");
    if (!list || file.empty()) {
        log_once("%s: no scroll menu \"heroes\" or no \"template_item\"", kLayout);
        return;
    }
    int count = Config::shared().get<int>("heroesCount");
    for (int i = 0; i < count; ++i) {
        IntrusivePtr<eng::Node> node;
        {
            // The macro has to be in force while the item file loads; the block ends right after
            // the load, so it does not reach later work.
            macros::Temporal set({{"heroname", heroName(i)}});
            xmlLoader::bookDirectory(this);
            node = xmlLoader::load_node(file);
            xmlLoader::unbookDirectory(this);
        }
        auto* item = dynamic_cast<mlMenuItem*>(node.get());
        if (!item) {
            log_once("%s: the hero item does not load as a menu item", file);
            return;
        }
        // The name serves twice: itemPath finds the item by it, and computeIndexHeroByButton reads
        // the hero's number from it.
        item->setName(heroName(i));
        // Earlier heroes get the higher order (0, -1, -2...), so they draw over later ones where
        // items overlap.
        item->setLocalZOrder(-i);
        // The item lives inside this room: a raw pointer outlives no one.
        item->setCallback([this, i](eng::Ref* sender) { openHeroCard(sender, i); });
        list->addItem(item);
    }
    list->align(list->getAlignedColums());
}

void HeroRoom2::onEnter() {
    LayerExt::onEnter();
    fetchList();
    // A held card means the room is being entered again after that card covered it; on a first
    // entry there is nothing to undo.
    if (!card_) return;
    // Until this reset openHeroCard refuses to open another card.
    card_.reset();
    runEvent("closecard");
    setVisible(true);
    // The item is fading independently of its children since openHeroCard switched the cascade
    // off; it comes back after half a second. The lambda holds its own reference because cardItem_
    // is cleared at once.
    if (IntrusivePtr<eng::Node> item = cardItem_) {
        cardItem_.reset();
        item->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([item] {
                                                   item->setCascadeOpacityEnabled(true);
                                               })}));
    }
}

void HeroRoom2::disappearance() {
    // With -1 here a result that still arrives is ignored by onVideoResult.
    videoHero_ = -1;
    heroVideos().unsubscribe(int64_t(objectId()));
    popBlockLayer();
    LayerExt::disappearance();
}

void HeroRoom2::fetchList() {
    int count = Config::shared().get<int>("heroesCount");
    for (int i = 0; i < count; ++i)
        if (eng::Node* item = getChildByPath(itemPath(i))) fetchHeroCard(item, i);
}

void HeroRoom2::fetchHeroCard(eng::Node* item, int index) {
    Language& language = Language::shared();
    setTextAt(item, "head/name", language.string("heroname_" + intToStr(index + 1)));
    setTextAt(item, "head/desc", language.string("herodesc_" + intToStr(index + 1)));
    bool available = isAvailable(index);
    bool selected = isSelected(index);
    // A selected hero shows one squad mark and an unselected one the other; a hero that is not
    // available shows neither.
    showAt(item, "command_in", selected && available);
    showAt(item, "command_out", !selected && available);
    // The label stays until openHeroCard writes this flag, so both places must build the same key
    // from the 0-based index.
    showAt(item, "new", !UserData::shared().get<bool>("newlabelhs" + intToStr(index), false));

    HeroLevel level = heroLevel(index);
    if (auto* text = getNodeByPath<eng::Label>(item, "head/level/level")) {
        // The old number is read from the label before it is overwritten, because the label itself
        // is the only record of what was last shown.
        int shown = strToInt(text->getString());
        setTextAt(item, "head/level/level", intToStr(level.level));
        // The level rose since the item last showed it.
        if (shown > 0 && shown < level.level)
            addEffectAt(item, "head/level/level", kLevelEffect, "level", intToStr(level.level));
    }

    // With a span from 100 to 250 and 160 experience, the text counts to 60 followed by "/150",
    // and the bar runs to 0.4.
    std::string span = "/" + intToStr(int(level.upper - level.lower));
    if (auto* text = getNodeByPath<Text>(item, "menu_hp/hp/text")) {
        // The pulse runs around the scale the layout gave the text, kept from its first
        // fetch: a pulse cut short by the next fetch must not leave it bigger.
        ParamCollection& own = text->getParamCollection();
        if (!own.isExist("pulse_scale")) own.set("pulse_scale", floatToStr(text->getScaleX()));
        float base = strToFloat(own.get("pulse_scale"));
        // Stops the counter and pulse of an earlier fetch, which would otherwise go on changing
        // the same text and scale.
        text->stopAllActions();
        text->setScale(base);
        eng::RefPtr<eng::FiniteTimeAction> pulse = eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 1.2f * base), eng::ScaleTo::create(0.2f, base)});
        // Counter and pulse run side by side: three pulses of 0.4 seconds take 1.2 seconds, a
        // little longer than the one-second count.
        text->runAction(
            eng::Spawn::create({ActionText::create(kCountSeconds, level.xp - level.lower, true, "", span),
                                eng::Repeat::create(pulse, 3)}));
    }
    scaleXTo(item, "menu_hp/hp/bar", level.progress(), kCountSeconds);
    if (auto* timer = getNodeByPath<eng::ProgressBar>(item, "menu_hp/hp/timer"))
        timer->setPercentage(level.progress() * 100);

    int points = skillPoints(index);
    bool last = level.isLast();
    bool showExp = itemFlag(item, "always_show_exp", false);
    showAt(item, "menu_train", available && points > 0);
    // Unspent skill points put the training button in place of the experience bar, unless the item
    // asks for both; at the top level the bar is hidden in either case.
    showAt(item, "menu_hp/hp", !last && (points == 0 || showExp));
    bool video = points == 0 && !last;
    // Only the chosen one of the two nodes is touched; the other keeps the visibility its layout
    // gave it.
    showAt(item, itemFlag(item, "show_watch_video", true) ? "menu_hp/watchvideo" : "menu_hp/train", video);
    showAt(item, "menu_hp/text", video);

    eng::Node* name = getNodeByPath(item, "head/name");
    eng::Node* levelNode = getNodeByPath(item, "head/level");
    // Widths are measured after the name and level texts were set above, since a new text can
    // change them; the node's own scale is counted in.
    if (itemFlag(item, "auto_pos_card_head", true) && name && levelNode) {
        float width = item->getContentSize().width;
        float n = name->getContentSize().width * name->getScaleX();
        float l = levelNode->getContentSize().width * levelNode->getScaleX();
        float y = name->getPosition().y;
        float nameX = width / 2 - (n + l) / 2 + n / 2;
        name->setPosition({nameX, y});
        levelNode->setPosition({nameX + (n + l) / 2 - l / 2, y});
    }
    showFightParameters(item, "fightparams/", index);
}

void HeroRoom2::openHeroCard(eng::Ref* sender, int index) {
    if (index == -1) index = computeIndexHeroByButton(dynamic_cast<eng::Node*>(sender));
    // A held card blocks a second one, and a sender under no numbered hero gives -1 and opens
    // nothing.
    if (index < 0 || card_) return;
    eng::Node* item = getChildByPath(itemPath(index));
    cardItem_ = item;
    // Stops the item's opacity from passing to its children while the card is open; onEnter turns
    // it on again.
    if (item) item->setCascadeOpacityEnabled(false);
    runEvent("opencard");
    // The strong reference keeps the room alive until the delayed callback has run, even if the
    // room is closed within those 0.2 seconds.
    IntrusivePtr<HeroRoom2> self(this);
    scheduleOnce(
        "heroroom2_opencard",
        [self, index](float) {
            UserData::shared().write("newlabelhs" + intToStr(index), true);
            IntrusivePtr<HeroCard> card;
            xmlLoader::bookDirectory(self.get());
            card = HeroCard::create(self.get(), index, self->cardItem_.get());
            xmlLoader::unbookDirectory(self.get());
            SmartScene* scene = self->getSmartScene();
            if (!card || !scene) return;
            card->setName(heroName(index));
            // Set only once both card and scene exist, so card_ is non-null exactly when a card
            // was pushed and onEnter has something to close.
            self->card_ = card;
            scene->pushLayer(card.get(), true, false, false);
            self->setVisible(false);
        },
        0.2f);
}

void HeroRoom2::showVideo(eng::Ref* sender, int index) {
    if (index == -1) index = computeIndexHeroByButton(dynamic_cast<eng::Node*>(sender));
    // A press under no hero gives no reward.
    if (index < 0) return;
    // Blocks the room while the video is awaited; onVideoResult or disappearance pops this layer.
    pushBlockLayer(true, 10);
    // The hero is noted before the video is requested, so a result delivered straight away already
    // finds it.
    videoHero_ = index;
    heroVideos().subscribe(int64_t(objectId()), [this](bool watched) { onVideoResult(watched); });
    heroVideos().showVideo();
}

void HeroRoom2::onVideoResult(bool watched) {
    // Every subscriber hears every video: only the one this room asked for pays.
    if (videoHero_ < 0) return;
    // The index is copied and the field cleared first, so a repeated result for the same request
    // finds -1 and pays nothing.
    int index = videoHero_;
    videoHero_ = -1;
    heroVideos().unsubscribe(int64_t(objectId()));
    popBlockLayer();
    // The reward comes before both refreshes, so the item and an open card show the new
    // experience.
    if (watched) rewardVideo(index);
    if (eng::Node* item = getChildByPath(itemPath(index))) fetchHeroCard(item, index);
    if (card_) card_->fetch();
    ParamCollection event;
    event.set("event", "Video");
    event.set("value", watched ? "successful" : "failed");
    event.set("place", "shop");
    // The report carries the 0-based index: the item named "hero1" is reported as "hero0".
    event.set("product", "hero" + intToStr(index));
    boardReports().logEvent(kAnalyticsFlurry, event);
}

// Only the nearest ancestor whose name starts with "hero" counts. A button inside "hero3" gives 2;
// if the nearest such name is "heroes", the answer is -1 and the walk goes no higher.
int HeroRoom2::computeIndexHeroByButton(eng::Node* node) {
    for (; node; node = node->getParent()) {
        const std::string& name = node->getName();
        if (name.rfind("hero", 0) != 0) continue;
        // "heroes" and other names without a number name no hero.
        std::string digits = name.substr(4);
        return parseIndex(digits, 1, 1 << 20);
    }
    return -1;
}

bool HeroRoom2::isHeroSelected(int index) {
    return isSelected(index);
}

// Layout buttons do not know their hero, so both actions pass -1 and the hero is worked out from
// the pressed node. Other descriptions go to the base class.
MenuCallback HeroRoom2::get_callback_by_description(const std::string& description) {
    if (description == "train") return [this](eng::Ref* sender) { openHeroCard(sender, -1); };
    if (description == "video:10xp") return [this](eng::Ref* sender) { showVideo(sender, -1); };
    return LayerExt::get_callback_by_description(description);
}
