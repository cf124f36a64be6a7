/*
 * Loads a wheel of weighted awards, draws one for tickets, plays the turn and pays when the player
 * collects. The winner is fixed in spin before anything moves; the animation only shows it.
 * Control runs from spin through the scheduled stop to the congratulation window and then
 * getAward, with spinning_ barring a new spin or closing during the turn and unpaid_ allowing one
 * payment. awards_ and weights_ are parallel lists whose length stays fixed after loading, because
 * the wheel's angles depend on it.
 */
#include "meta/roulete_layer.h"

#include <cmath>

#include "board/score_counter.h"
#include "markup/action_loader.h"
#include "markup/audio_engine.h"
#include "markup/config.h"
#include "markup/factory.h"
#include "markup/geometry.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"
#include "meta/daily_reward.h"
#include "meta/daily_reward_nodes.h"

namespace {

// The prefix picks the picture set: "award_" for the disc, "congratulation_award_" for the final
// window. An award type without a picture gives an empty string, which buildWheel skips.
std::string awardFile(const Award& award, const std::string& prefix) {
    switch (award.type()) {
        case Award::kScore:
            return RouleteLayer::kFolder + prefix + "crystals.xml";
        case Award::kTowerUpgrade:
            return RouleteLayer::kFolder + prefix + "towerpoint.xml";
        case Award::kHeroPoint:
            return RouleteLayer::kFolder + prefix + "heropoint.xml";
        default:
            return "";
    }
}

// The macros an award's pictures read.
std::vector<std::pair<std::string, std::string>> awardMacros(const Award& award) {
    if (auto* score = dynamic_cast<const AwardScore*>(&award))
        return {{"score", score->getScoreName()}, {"count", intToStr(score->getCount())}};
    if (auto* tower = dynamic_cast<const AwardTowerUpgrade*>(&award))
        return {{"towername", tower->getTowerName()}};
    return {};
}

// The slot keeps the window referenced after this call, so the caller can later run its "onexit".
// If the file does not load as a LayerExt, the slot is left null, which is why its users test it
// first.
LayerExt* pushLoaded(NodeExt* owner, const std::string& path, IntrusivePtr<LayerExt>& slot) {
    IntrusivePtr<eng::Node> node = daily_nodes::loadWithOwner(owner, path);
    slot = IntrusivePtr<LayerExt>(dynamic_cast<LayerExt*>(node.get()));
    if (!slot) {
        log_once("%s: no window there", path);
        return nullptr;
    }
    daily_nodes::pushModal(slot.get());
    slot->runEvent("onenter");
    return slot.get();
}

}  // namespace

bool RouleteLayer::init() {
    if (!LayerExt::init()) return false;
    backKey_ = daily_nodes::onBackKey(this, [this] { disappearance(); });
    load(std::string(kFolder) + "layer.xml");
    // This must follow load, which fills awards_ and radius_ through loadXmlEntity.
    buildWheel();
    runEvent("onenter");
    return true;
}

bool RouleteLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "wheel") return LayerExt::loadXmlEntity(tag, element);
    radius_ = element.attribute("radius").as_float(0);
    velocity_ = element.attribute("velocity").as_float(0);
    damping_ = element.attribute("damping").as_float(0);
    for (pugi::xml_node child : element.child("awards").children()) {
        if (child.type() != pugi::node_element) continue;
        auto award = daily_nodes::loadAward(child, std::string(kFolder) + "layer.xml");
        if (!award) continue;
        awards_.push_back(award);
        // An award and its weight are added together, so index j means the same award in both
        // lists; a child that fails to load adds neither. A negative probability counts as 0, so
        // the award is drawn on the wheel but cannot win.
        weights_.push_back(std::max(0, child.attribute("probability").as_int(0)));
    }
    return true;
}

bool RouleteLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        useDialog_ = strToBool(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

MenuCallback RouleteLayer::get_callback_by_description(const std::string& description) {
    if (description == "spin") return [this](eng::Ref*) { spin(); };
    if (description == "get") return [this](eng::Ref*) { getAward(); };
    if (description == "not_enought_ok") return [this](eng::Ref*) { closeNotEnought(); };
    if (description == "close") return [this](eng::Ref*) { disappearance(); };
    return LayerExt::get_callback_by_description(description);
}

void RouleteLayer::buildWheel() {
    eng::Node* wheel = getChildByPath("wheel");
    int n = int(awards_.size());
    if (!wheel || n == 0) return;
    // Around the disc's centre (a sprite's children count from its corner), the first award
    // at the top under the pointer and the others counter-clockwise, so that turning the
    // wheel clockwise by a x 360 / n degrees brings award a under the pointer.
    std::vector<eng::Vec2> points;
    computePointsByRadius(points, radius_, n, 90);
    const eng::Size& disc = wheel->getContentSize();
    for (eng::Vec2& point : points) point += eng::Vec2(disc.width / 2, disc.height / 2);
    for (int j = 0; j < n && j < int(points.size()); ++j) {
        const Award& award = *awards_[j];
        std::string file = awardFile(award, "award_");
        if (file.empty()) continue;
        IntrusivePtr<eng::Node> node;
        {
            macros::Temporal names(awardMacros(award));
            node = xmlLoader::load_node(file);
        }
        if (!node) continue;
        node->setPosition(points[j]);
        // Each picture is turned against its place on the disc so that it stands upright under the
        // pointer. With 8 awards, award 2 sits 90 degrees counter-clockwise and is rotated by -90;
        // turning the wheel 90 degrees clockwise cancels that.
        node->setRotation(-360.f / float(n) * float(j));
        wheel->addChild(node.get());
    }
}

// A collected award leaves a null slot instead of being erased, so its weight is zeroed here in a
// copy and the other indices stay valid.
std::vector<int> RouleteLayer::liveWeights() const {
    std::vector<int> weights = weights_;
    for (std::size_t j = 0; j < awards_.size(); ++j)
        if (!awards_[j]) weights[j] = 0;
    return weights;
}

// Each index is repeated as often as its weight, so a uniform pick from the list is a weighted
// draw. Weights {2, 0, 3} give {0, 0, 2, 2, 2}: award 0 wins 2 times in 5, award 1 cannot win.
std::vector<int> RouleteLayer::weightedList(const std::vector<int>& weights) {
    std::vector<int> list;
    for (std::size_t j = 0; j < weights.size(); ++j) list.insert(list.end(), std::max(0, weights[j]), int(j));
    return list;
}

int RouleteLayer::generateAward() {
    std::vector<int> list = weightedList(liveWeights());
    if (list.empty()) return -1;
    return list[nextRandom() % unsigned(list.size())];
}

// The count is about four ticks a second less two, and each wait is an average step scaled from
// 1.9 at the start down to 0.5 in the middle by a cubic curve. For 5 seconds m is 18, h is 9 and
// step about 0.278, so the first wait is about 0.53 s and the shortest about 0.14 s. Under 1
// second m falls below 2 and the list is empty, which also keeps h from being a zero divisor.
std::vector<float> RouleteLayer::tickWaits(float duration) {
    std::vector<float> waits;
    int m = int(duration * 180 / 45 - 2);
    int h = m / 2;
    if (m < 2 || h < 1) return waits;
    float step = duration / float(m);
    for (int i = -h; i + h < m; ++i) {
        float x = float(std::abs(i)) / float(h);
        waits.push_back((x * x * x * 1.4f + 0.5f) * step);
    }
    return waits;
}

void RouleteLayer::spin() {
    if (spinning_) return;
    ScoreCounter& money = ScoreCounter::shared();
    if (money.getMoney(ScoreCounter::kTickets) < kSpinCost) {
        // The yes/no dialog that leads to the shop is not in the game: the not-enough
        // window answers in its place.
        showNotEnoughtMessage();
        return;
    }
    int award = generateAward();
    if (award < 0) {
        log_once("%slayer.xml: no award on the wheel can win, no spin", kFolder);
        return;
    }
    // Tickets are taken only after a winner is drawn, so a wheel with nothing to win costs
    // nothing. The cost is saved before the turn starts.
    money.subMoney(ScoreCounter::kTickets, kSpinCost, true, "roulete");
    UserData::shared().save();
    spinning_ = true;
    chosen_ = award;
    unpaid_ = false;
    int n = int(awards_.size());
    // n counts emptied slots too, matching the places laid out by buildWheel. With 8 awards, index
    // 3 gives 135 degrees and an angleTime of 0.75; the division drops fractions, so index 3 of 7
    // gives 154.
    int angle = chosen_ * 360 / n;
    IntrusivePtr<eng::Action> action;
    {
        macros::Temporal spinMacros({{"angle", intToStr(angle)},
                                     {"angleTime", floatToStr(float(angle) / 180.f)},
                                     {"loopTime", floatToStr(2.f)}});
        action = xmlLoader::load_action_from_file(std::string(kFolder) + "spin_action.xml");
    }
    eng::Node* wheel = getChildByPath("wheel");
    auto* timed = dynamic_cast<eng::FiniteTimeAction*>(action.get());
    // If the action is missing or has no finite duration, the delay is 0 and stop is still
    // scheduled, so spinning_ does not stay set.
    float duration = timed ? timed->getDuration() : 0;
    if (wheel && action) wheel->runAction(action);
    scheduleOnce(
        "roulete_stop",
        [this](float) {
            AudioEngine::shared().playEffect(kSoundTada);
            stop();
        },
        duration);
    float at = 0;
    std::vector<float> waits = tickWaits(duration);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // The waits are relative to the previous tick while the delays all count from now, hence
        // the running sum. Each tick has its own key.
        at += waits[i];
        scheduleOnce(
            "roulete_tick" + intToStr(int(i)),
            [](float) { AudioEngine::shared().playEffect(kSoundRouletteTick); }, at);
    }
    runEvent("onspin");
}

void RouleteLayer::stop() {
    if (!spinning_) return;
    spinning_ = false;
    unpaid_ = true;
    runEvent("onstop");
    showCongratulationMessage();
}

void RouleteLayer::showCongratulationMessage() {
    if (chosen_ < 0 || chosen_ >= int(awards_.size()) || !awards_[chosen_]) return;
    const Award& award = *awards_[chosen_];
    auto list = awardMacros(award);
    list.emplace_back("path_to_award_icon", awardFile(award, "congratulation_award_"));
    // These macros must exist while the window's layout loads, so names lives until the end of the
    // function.
    macros::Temporal names(list);
    pushLoaded(this, std::string(kFolder) + "congratulation.xml", congratulation_);
}

void RouleteLayer::getAward() {
    if (!unpaid_ || chosen_ < 0 || chosen_ >= int(awards_.size()) || !awards_[chosen_]) return;
    unpaid_ = false;
    // The local reference keeps the award alive after its slot is emptied. Clearing unpaid_ and
    // the slot before get means a repeated call while paying returns at the first check.
    IntrusivePtr<Award> award = awards_[chosen_];
    awards_[chosen_].reset();
    award->get();
    UserData::shared().save();
    runEvent("onrecv");
    runEvent("onexit");
    if (congratulation_) congratulation_->runEvent("onexit");
}

void RouleteLayer::showNotEnoughtMessage() {
    pushLoaded(this, std::string(kFolder) + "noenought.xml", notEnought_);
}

void RouleteLayer::closeNotEnought() {
    if (notEnought_) notEnought_->runEvent("onexit");
}

void RouleteLayer::disappearance() {
    if (spinning_) return;
    if (hasEvent("onexit"))
        runEvent("onexit");
    else
        LayerExt::disappearance();
}
