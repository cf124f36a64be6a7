/*
 * Shows the next gift of a fixed list and pays it on request. Loading the layout fills the award
 * list, and a counter in the user data is the index of the next award. Opening fails unless that
 * index holds a bonus award; taking the gift pays it, advances the counter and closes the window.
 */
#include "meta/user_gifts.h"

#include "engine/file_service.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "markup/log.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "meta/daily_reward_nodes.h"

IntrusivePtr<UserGifts> UserGifts::create() {
    if (!Config::shared().get<bool>("useUsersGift") || !eng::FileService::instance().exists(kFile)) return {};
    return createAndInit<UserGifts>();
}

bool UserGifts::init() {
    if (!LayerExt::init()) return false;
    load(kFile);
    int k = UserData::shared().get_int(kCounterKey, 0);
    // Counter 0 means the first award. Once the counter equals the list's size all gifts are
    // taken, and the window is not created.
    if (k < 0 || k >= int(awards_.size()) || awards_[k]->type() != Award::kBonus) return false;
    auto* bonus = dynamic_cast<AwardBonus*>(awards_[k].get());
    if (!bonus) return false;
    daily_nodes::show(this, "gifts/" + intToStr(bonus->getBonusIndex()), true);
    bool several = bonus->getCount() > 1;
    daily_nodes::show(this, "gifts/count", several);
    if (several) daily_nodes::setText(this, "gifts/count", "x" + intToStr(bonus->getCount()));
    return true;
}

bool UserGifts::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "awards") return LayerExt::loadXmlEntity(tag, element);
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        // An award that fails to load is left out, so the counter indexes only the loaded awards.
        if (auto award = daily_nodes::loadAward(child, kFile)) awards_.push_back(award);
    }
    return true;
}

MenuCallback UserGifts::get_callback_by_description(const std::string& description) {
    if (description == "get_gift") return [this](eng::Ref*) { getGift(); };
    return LayerExt::get_callback_by_description(description);
}

void UserGifts::getGift() {
    if (taken_) return;
    taken_ = true;
    UserData& data = UserData::shared();
    // Read afresh: another window may have paid this gift meanwhile.
    int k = data.get_int(kCounterKey, 0);
    // When another window took the last gift, the counter is past the end: nothing is paid, but
    // this window still closes.
    if (k >= 0 && k < int(awards_.size())) {
        awards_[k]->get();
        data.write_string(kCounterKey, intToStr(k + 1));
        data.save();
    }
    // Leaving the parent may drop the last reference, so the window is held until the method
    // returns.
    IntrusivePtr<UserGifts> keep(this);
    removeFromParent();
}
