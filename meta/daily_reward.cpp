/*
 * Picks a gift from a list in a node file, hands it to the player and records when. The base
 * init() reads the list and calls generateGift(), so a subclass has its gift before it fills the
 * layout's macros and loads the layout. One window follows a run of consecutive days and gives on
 * closing; the other draws at random and gives when its wheel stops. Both go through giveGift(),
 * which writes the time, the combo count and the gift and then saves.
 */
#include "meta/daily_reward.h"

#include <algorithm>
#include <cstdio>

#include "board/score_counter.h"
#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/clock.h"
#include "engine/file_service.h"
#include "engine/menu.h"
#include "markup/audio_engine.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/daily_reward_nodes.h"

namespace {

constexpr const char* kLastTimeKey = "GameOpenLastTime";
constexpr const char* kComboKey = "GameOpenComboCount";

// The local calendar day of a moment, counted from 1970: days compare with the year
// included, and a moment before 1970 still falls on its own day.
int64_t localDay(int64_t seconds) {
    int64_t local = seconds + eng::activeClock().utcOffsetSeconds();
    int64_t day = local / DailyReward::kDay;
    // Division rounds towards zero, so a negative remainder needs one day less: local second -1
    // gives 0 by division and day -1 here.
    return local % DailyReward::kDay < 0 ? day - 1 : day;
}

int64_t now() {
    return eng::activeClock().wallSeconds();
}

// Gift kinds of the list (the numbers the "win_type" and "boxN_type" macros show).
enum GiftType { kGold = 0, kFuel = 1, kTicket = 6, kItem1 = 7, kOtherItem = 12 };

// Writes the gift into the player data; the caller saves.
void addGift(const DailyReward::Gift& gift) {
    ScoreCounter& money = ScoreCounter::shared();
    switch (gift.type) {
        case kGold:
            money.addMoney(ScoreCounter::kGold, gift.count, true);
            break;
        case kFuel:
            money.addMoney(ScoreCounter::kFuel, gift.count, true);
            break;
        case kTicket:
            money.addMoney(ScoreCounter::kTickets, gift.count, true);
            break;
        default:
            // Items are numbered from 1 in the player data: type 7 becomes item 1 and type 12 item
            // 6. A type outside the known ones adds nothing.
            if (gift.type >= kItem1 && gift.type <= kOtherItem)
                UserData::shared().bonusitem_add(gift.type - kItem1 + 1, gift.count);
            break;
    }
}

void popIn(eng::Node* node, float delay, std::function<void()> atStart) {
    if (!node) return;
    // The layout's scale is read before it is set to 0, as it is the size to grow back to.
    float scale = node->getScaleY();
    node->setScale(0);
    eng::ActionList steps{eng::DelayTime::create(delay)};
    // Runs after the delay and just before the growth, so a sound falls together with the
    // appearance.
    if (atStart) steps.push_back(eng::CallFunc::create(atStart));
    steps.push_back(eng::Ease::create(eng::ScaleTo::create(0.5f, scale), eng::EaseCurve::BackOut));
    node->runAction(eng::Sequence::create(steps));
}

}  // namespace

// --- DailyReward

bool DailyReward::init() {
    if (!LayerExt::init()) return false;
    auto doc = xmlLoader::sharedNodeFile(kGiftsFile);
    if (!doc) {
        log_once("%s: no gift list, no daily gift window", kGiftsFile);
        return false;
    }
    for (pugi::xml_node element : doc->child("gifts").children()) {
        // Comments and text between the elements are nodes too and must not become gifts.
        if (element.type() != pugi::node_element) continue;
        gifts_.push_back({typeByName(element.name()), element.attribute("count").as_int(0)});
    }
    // generateGift() takes a remainder by the size of the list, so an empty one has to stop here.
    if (gifts_.empty()) {
        log_once("%s: the gift list is empty, no daily gift window", kGiftsFile);
        return false;
    }
    chosen_ = generateGift();
    return true;
}

void DailyReward::giveGift() {
    UserData& data = UserData::shared();
    data.write_string(kLastTimeKey, intToStr(now()));
    data.write_string(kComboKey, intToStr(comboToWrite()));
    addGift(chosen_);
    data.save();
}

// 0 means that no gift was ever given, and the day checks below test for it.
int64_t DailyReward::getLastGiftTime() {
    return strToInt64(UserData::shared().get_string(kLastTimeKey, "0"));
}

int DailyReward::getComboCount() {
    return UserData::shared().get_int(kComboKey, 0);
}

bool DailyReward::isGiftedToday() {
    int64_t last = getLastGiftTime();
    return last != 0 && localDay(last) == localDay(now());
}

// Compares calendar days, not hours: a gift at 23:59 counts as yesterday's two minutes later.
bool DailyReward::isGiftedYesterday() {
    int64_t last = getLastGiftTime();
    return last != 0 && localDay(last) == localDay(now()) - 1;
}

bool DailyReward::isGifted24hPassed() {
    return getLastGiftTime() + kDay < now();
}

DailyReward::TimeOfDay DailyReward::getTimeToNext24hGift() {
    // With no gift yet, or an old one, the difference is negative and shows as 0. A last gift in
    // the future, after the clock was set back, shows at most one day.
    int64_t left = std::clamp<int64_t>(getLastGiftTime() + kDay - now(), 0, kDay);
    // For 3725 seconds this gives 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds.
    return {int(left / 3600), int(left / 60 % 60), int(left % 60)};
}

std::string DailyReward::formatTime(const TimeOfDay& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", time.hours, time.minutes, time.seconds);
    return text;
}

int DailyReward::typeByName(const std::string& name) {
    if (name == "gold") return kGold;
    if (name == "fuel") return kFuel;
    if (name == "ticket") return kTicket;
    // "item1" to "item5" give 7 to 11. Any other unknown name falls through to kOtherItem.
    if (name.size() == 5 && name.compare(0, 4, "item") == 0 && name[4] >= '1' && name[4] <= '5')
        return kItem1 + (name[4] - '1');
    return kOtherItem;
}

// `lastLit` counts from 0 while the boxes count from 1: 2 lights box1 to box3, and -1 lights none.
std::vector<std::pair<std::string, std::string>> DailyReward::giftMacros(int lastLit) const {
    std::vector<std::pair<std::string, std::string>> list{{"win_type", intToStr(chosen_.type)},
                                                          {"win_count", intToStr(chosen_.count)}};
    for (std::size_t k = 0; k < gifts_.size(); ++k) {
        std::string box = "box" + intToStr(int(k + 1));
        list.emplace_back(box + "_active", int(k) <= lastLit ? "1" : "0");
        list.emplace_back(box + "_type", intToStr(gifts_[k].type));
        list.emplace_back(box + "_count", intToStr(gifts_[k].count));
    }
    return list;
}

// --- DailyRewardInstant

bool DailyRewardInstant::init() {
    if (!DailyReward::init()) return false;
    if (!eng::FileService::instance().exists(kPopupFile)) {
        log_once("%s: missing, no daily gift window", kPopupFile);
        return false;
    }
    {
        // The macros belong to this block, so the layout has to be loaded inside it.
        macros::Temporal boxes(giftMacros(combo_));
        load(kPopupFile);
    }
    daily_nodes::bind(this, "bg/menu/close", [this] { cb_close(nullptr); });
    playIntro();
    return true;
}

DailyReward::Gift DailyRewardInstant::generateGift() {
    // The run goes on just when the last gift was yesterday; otherwise it starts again at 0. A
    // stored count of 2 gives 3, the fourth gift. Past the end of the list the gift is random.
    combo_ = isGiftedYesterday() ? getComboCount() + 1 : 0;
    int n = int(gifts_.size());
    return combo_ < n ? gifts_[combo_] : gifts_[nextRandom() % unsigned(n)];
}

void DailyRewardInstant::playIntro() {
    runEvent("appearance");
    popIn(getChildByPath("bg/subtitle"), 0.3f, nullptr);
    popIn(getChildByPath("bg/prize"), 0.7f, [] { AudioEngine::shared().playEffect(kSoundTada); });
}

void DailyRewardInstant::playOutro() {
    LayerExt::disappearance();
}

void DailyRewardInstant::cb_close(eng::Ref*) {
    // A second click during the outro must not give the gift again.
    if (collected_) return;
    collected_ = true;
    // Collected first: the window may go with its outro.
    IntrusivePtr<DailyRewardInstant> keep(this);
    giveGift();
    playOutro();
}

MenuCallback DailyRewardInstant::get_callback_by_description(const std::string& description) {
    // Both words go through cb_close(), so the gift is given whichever one the layout uses.
    if (description == "close" || description == "disappearance")
        return [this](eng::Ref* sender) { cb_close(sender); };
    return DailyReward::get_callback_by_description(description);
}

// --- DailyRewardRoulette

bool DailyRewardRoulette::init() {
    if (!DailyReward::init()) return false;
    if (!eng::FileService::instance().exists(kPopupFile)) {
        log_once("%s: missing, no daily wheel", kPopupFile);
        return false;
    }
    {
        // The gift list too, none lit: the layout is the gift window's as well.
        auto list = giftMacros(-1);
        // Adds four full turns to the angle of the gift: the third of eight gifts lies at 90
        // degrees, so the wheel turns by 1530.
        list.emplace_back("giftAngle", floatToStr(angle_ + 1440));
        list.emplace_back("giftNum", intToStr(index_ + 1));
        macros::Temporal wheel(list);
        load(kPopupFile);
    }
    // Either child may be missing from the layout; refresh() tests both.
    timer_ = dynamic_cast<Text*>(getChildByPath("timer"));
    spinButton_ = getChildByPath("menu/spin");
    daily_nodes::bind(this, "menu/spin", [this] { spin(nullptr); });
    // The button is right from the first frame: the refresh waits half a second.
    refresh();
    runEvent("show");
    scheduleUpdate();
    return true;
}

DailyReward::Gift DailyRewardRoulette::generateGift() {
    int n = int(gifts_.size());
    index_ = int(nextRandom() % unsigned(n));
    angle_ = float(index_) * 360.f / float(n);
    return gifts_[index_];
}

void DailyRewardRoulette::update(float dt) {
    accumulator_ += dt;
    if (accumulator_ <= kRefreshPeriod) return;
    accumulator_ = 0;
    refresh();
}

void DailyRewardRoulette::refresh() {
    if (timer_) timer_->setString(formatTime(getTimeToNext24hGift()));
    // After a spin the button stays hidden, even though the new gift time is not written until the
    // wheel stops.
    if (spinButton_) spinButton_->setVisible(!spun_ && isGifted24hPassed());
}

MenuCallback DailyRewardRoulette::get_callback_by_description(const std::string& description) {
    if (description == "spin") return [this](eng::Ref* sender) { spin(sender); };
    if (description == "close" || description == "disappearance")
        return DailyReward::get_callback_by_description(description);
    // Any other description is taken as the name of an event of the layout.
    return [this, description](eng::Ref*) { runEvent(description); };
}

void DailyRewardRoulette::spin(eng::Ref* sender) {
    // One spin a window, and only a day after the last gift.
    if (spun_ || !isGifted24hPassed()) return;
    spun_ = true;
    // The bound button calls with a null sender, so the button found in init() is used then.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender ? sender : spinButton_)) item->setEnabled(false);
    eng::Action* rotate = getAction("rotate");
    auto* timed = dynamic_cast<eng::FiniteTimeAction*>(rotate);
    // The gift waits as long as the layout's own "rotate" action lasts, or a default time if there
    // is no such timed action.
    float duration = timed ? timed->getDuration() : kDefaultSpinDuration;
    // The scheduled function captures this pointer, so the window lives until the gift has been
    // given or the function is dropped.
    IntrusivePtr<DailyRewardRoulette> keep(this);
    scheduleOnce(
        "daily_gift", [this, keep](float) { giveGift(); }, duration);
    runEvent("spin");
}
