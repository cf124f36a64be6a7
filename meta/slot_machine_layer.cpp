/*
 * Plays a three-in-a-row slot machine for gold. The layout supplies the reel sizes, speed and
 * payouts, from which init builds two stacked strips per reel. A round goes from choosing a stake
 * to spin(), which takes the gold and draws the distances, then to a timed stop(), which works out
 * the resting positions and pays through getAward(). The flags for a chosen stake, a running spin
 * and an unpaid result keep these steps in order, so repeated taps do not charge or pay twice.
 */
#include "meta/slot_machine_layer.h"

#include <algorithm>
#include <cmath>

#include "battle_ui/battle_sounds.h"
#include "board/score_counter.h"
#include "engine/clip_node.h"
#include "markup/action_loader.h"
#include "markup/audio_engine.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/text.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/daily_reward.h"
#include "meta/daily_reward_nodes.h"

namespace {

std::function<void()>& shopOpener() {
    // One opener serves all machines. Being a local static, it is built on first use and is ready
    // however early it is installed.
    static std::function<void()> opener;
    return opener;
}

std::string holderPath(int reel) {
    return "slotmachine/clip/reel_" + intToStr(reel);
}

// The strips of a reel spin inside its window, which shows the paying row alone.
std::string reelPath(int reel) {
    return holderPath(reel) + "/window";
}

}  // namespace

void SlotMachineLayer::setShopOpener(std::function<void()> opener) {
    shopOpener() = std::move(opener);
}

bool SlotMachineLayer::init() {
    if (!LayerExt::init()) return false;
    backKey_ = daily_nodes::onBackKey(this, [this] { disappearance(); });
    load(std::string(kFolder) + "layer.xml");
    // These values arrive through loadXmlEntity() during load(), so they can be checked only now.
    // Fewer than three reels cannot form a pattern, and the section count and speed are divisors
    // later. Writing the speed test as a negation also rejects a value that is not a number.
    if (reelCount_ < 3 || sectionCount_ <= 0 || !(velocity_ > 0)) {
        log_once("%slayer.xml: a slot machine needs 3 reels, a section and a speed above 0", kFolder);
        return false;
    }
    buildMachine();
    reward_ = dynamic_cast<Text*>(getChildByPath("reward/value"));
    runEvent("show");
    return true;
}

bool SlotMachineLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "slotmachine") return LayerExt::loadXmlEntity(tag, element);
    // A missing attribute keeps the field's present value here, while the seven's id and a
    // payout's multiplier fall back to 0.
    reelCount_ = element.attribute("reel_count").as_int(reelCount_);
    sectionHeight_ = element.attribute("section_height").as_float(sectionHeight_);
    sectionCount_ = element.attribute("section_count").as_int(sectionCount_);
    velocity_ = element.attribute("velocity").as_float(velocity_);
    seven_ = element.attribute("seven_id").as_int(0);
    reelHeight_ = sectionHeight_ * float(sectionCount_);
    for (pugi::xml_node child : element.child("combinations").children()) {
        if (child.type() != pugi::node_element) continue;
        payouts_[child.attribute("value").as_string()] = child.attribute("multiplier").as_int(0);
    }
    return true;
}

MenuCallback SlotMachineLayer::get_callback_by_description(const std::string& description) {
    if (description == "spin") return [this](eng::Ref*) { spin(); };
    if (description == "get") return [this](eng::Ref*) { getAward(); };
    if (description == "close") return [this](eng::Ref*) { disappearance(); };
    // "stake50" chooses a stake of 50; a bare "stake" has no number and goes to the base class.
    if (description.compare(0, 5, "stake") == 0 && description.size() > 5) {
        int stake = strToInt(description.substr(5));
        return [this, stake](eng::Ref*) { setStake(stake); };
    }
    return LayerExt::get_callback_by_description(description);
}

void SlotMachineLayer::buildMachine() {
    // Each reel starts at position 1 because the window shows the second section, counted from 0.
    positions_.assign(std::size_t(reelCount_), 1);
    strips_.clear();
    for (int r = 0; r < reelCount_; ++r) buildReel(r);
}

void SlotMachineLayer::buildReel(int reel) {
    // The entry is added before the early return, so strips_ keeps one entry per reel even if a
    // holder is missing. False means that strip "0" is the lower one.
    strips_.push_back(false);
    eng::Node* holder = getChildByPath(holderPath(reel));
    if (!holder) return;
    // The reel's sections lie from its origin up, and a position counts from the second: the
    // window is the second section's row, a strip wide.
    auto window = eng::ClipNode::create();
    window->setName("window");
    float width = 0;
    // Two equal strips stand on top of each other so that the window stays filled while they move.
    // With 8 sections of height 100 they start at 0 and 800, and the window covers 100 to 200.
    for (int k = 0; k < 2; ++k) {
        auto strip = eng::make<eng::Node>();
        strip->setName(intToStr(k));
        strip->setPositionY(float(k) * reelHeight_);
        if (auto body = xmlLoader::load_node(std::string(kFolder) + "reel.xml")) {
            width = std::max(width, body->getContentSize().width);
            strip->addChild(body.get());
        }
        window->addChild(strip.get());
    }
    window->setClipRect(eng::Rect(0, sectionHeight_, width, sectionHeight_));
    holder->addChild(window.get());
}

void SlotMachineLayer::setStake(int stake) {
    if (spinning_) return;
    // Choosing a stake only checks the gold; spin() takes it. A stake that is too high opens the
    // shop and leaves an earlier choice as it was.
    if (ScoreCounter::shared().getMoney(ScoreCounter::kGold) < stake) {
        if (shopOpener()) shopOpener()();
        return;
    }
    stake_ = stake;
    stakeChosen_ = true;
    runEvent("unpressbuttons");
    runEvent("onstake" + intToStr(stake));
}

// Turns a number of sections into a spin. For 27 sections of height 100, a speed of 1000 and
// position 1, the distance is 2700, the duration is 2.7 cut to 2 whole seconds, and there are (27
// - 1) / 2 = 13 ticks.
SlotMachineLayer::Run SlotMachineLayer::run(int sections, int position) const {
    Run out;
    out.distance = float(sections) * reelHeight_ / float(sectionCount_);
    out.duration = std::fabs(std::trunc(out.distance / velocity_));
    out.ticks = std::max(0, (sections - position) / 2);
    return out;
}

void SlotMachineLayer::spin() {
    if (!stakeChosen_ || spinning_) return;
    ScoreCounter& money = ScoreCounter::shared();
    // The gold may have gone since the stake was chosen.
    if (money.getMoney(ScoreCounter::kGold) < stake_) {
        stakeChosen_ = false;
        if (shopOpener()) shopOpener()();
        return;
    }
    if (reward_) reward_->setString("");
    // The stake is taken and saved before the reels move, so leaving the game during a spin does
    // not bring it back.
    money.subMoney(ScoreCounter::kGold, stake_, true, "slotmachine");
    UserData::shared().save();
    stakeChosen_ = false;
    spinning_ = true;
    unpaid_ = false;
    runEvent("unpressbuttons");
    scheduleUpdate();
    generateCombination();
    for (int r = 0; r < reelCount_; ++r) {
        Run spinRun = run(combination_[r], positions_[r]);
        IntrusivePtr<eng::Action> action;
        {
            // The macros are in force only inside this block, while the action file is read. The
            // distance is negative because the strips move down.
            macros::Temporal spinMacros(
                {{"duration", floatToStr(spinRun.duration)}, {"dy", floatToStr(-spinRun.distance)}});
            action = xmlLoader::load_action_from_file(std::string(kFolder) + "spin_action.xml");
        }
        eng::Node* holder = getChildByPath(reelPath(r));
        if (action && holder) {
            // Each strip runs its own clone, since an action keeps the state of the one node it
            // runs on.
            if (eng::Node* strip = holder->getChildByName("0")) strip->runAction(action->clone());
            if (eng::Node* strip = holder->getChildByName("1")) strip->runAction(action->clone());
        }
        // Only the last reel goes on from here. The distances are sorted upwards, so its run is
        // the longest, and its end can stop the whole machine and time the ticks.
        if (r + 1 < reelCount_) continue;
        scheduleOnce(
            "slot_stop",
            [this](float) {
                AudioEngine::shared().playEffect(kSoundTada);
                stop();
            },
            spinRun.duration);
        // The ticks are spread evenly and the last falls on the stop itself. With no ticks the
        // loop is skipped, so the division by their number does not happen.
        for (int k = 1; k <= spinRun.ticks; ++k)
            scheduleOnce(
                "slot_tick" + intToStr(k),
                [](float) { AudioEngine::shared().playEffect(kSoundGameWaveIcon); },
                spinRun.duration / float(spinRun.ticks) * float(k));
    }
    runEvent("onspin");
}

void SlotMachineLayer::generateCombination() {
    combination_.clear();
    for (int r = 0; r < reelCount_; ++r) {
        // Each reel moves 20 to 39 sections plus a random part below the section count, so 20 to
        // 46 with 8 sections. Sorting makes no reel stop before the one to its left in number
        // order.
        int turns = int(nextRandom() % 20u) + 20;
        combination_.push_back(turns + int(nextRandom() % unsigned(sectionCount_)));
    }
    std::sort(combination_.begin(), combination_.end());
}

void SlotMachineLayer::update(float) {
    for (int r = 0; r < reelCount_ && r < int(strips_.size()); ++r) {
        eng::Node* holder = getChildByPath(reelPath(r));
        eng::Node* strip = holder ? holder->getChildByName(strips_[r] ? "1" : "0") : nullptr;
        if (!strip || strip->getPositionY() > -reelHeight_) continue;
        strips_[r] = !strips_[r];
        // A strip that has dropped a full reel height jumps above the other one. Adding two
        // heights, and not setting a fixed place, keeps the overshoot: with a height of 800, -805
        // becomes 795.
        strip->setPositionY(strip->getPositionY() + 2 * reelHeight_);
    }
}

void SlotMachineLayer::stop() {
    if (!spinning_) return;
    // The new position must be known before getAward() reads it. From position 1, 27 sections on a
    // reel of 8 end at 28 % 8 = 4.
    for (int r = 0; r < reelCount_; ++r) positions_[r] = (positions_[r] + combination_[r]) % sectionCount_;
    unpaid_ = true;
    getAward();
    unscheduleUpdate();
    spinning_ = false;
    runEvent("onstop");
}

std::string SlotMachineLayer::pattern(std::vector<int> positions, int seven) {
    if (positions.size() < 3) return "";
    // Sorting a copy puts equal positions side by side, so two comparisons find any pair. With 7
    // as the seven, 7, 2, 7 becomes 2, 7, 7 and gives "77x", while 3, 5, 3 gives "xx".
    std::sort(positions.begin(), positions.end());
    int a = positions[0], b = positions[1], c = positions[2];
    if (a == b && b == c) return a == seven ? "777" : "xxx";
    if (a == b) return a == seven ? "77x" : "xx";
    if (b == c) return b == seven ? "77x" : "xx";
    return "";
}

void SlotMachineLayer::getAward() {
    if (!unpaid_) return;
    // Cleared before paying, so a "get" button pressed after the stop finds nothing left to pay.
    unpaid_ = false;
    std::string won = pattern(positions_, seven_);
    auto it = won.empty() ? payouts_.end() : payouts_.find(won);
    // A pattern without a payout entry wins 0. A stake of 50 with a multiplier of 3 wins 150, and
    // a loss is shown as 0.
    int win = it == payouts_.end() ? 0 : it->second * stake_;
    if (reward_) reward_->setString(intToStr(win));
    if (win > 0) {
        ScoreCounter::shared().addMoney(ScoreCounter::kGold, win, true);
        UserData::shared().save();
    }
    stake_ = 0;
}

void SlotMachineLayer::disappearance() {
    // Closing is ignored during a spin, because the stop that pays the win is scheduled on this
    // layer. A layout with a "hide" event takes over the closing itself.
    if (spinning_) return;
    if (hasEvent("hide"))
        runEvent("hide");
    else
        LayerExt::disappearance();
}
