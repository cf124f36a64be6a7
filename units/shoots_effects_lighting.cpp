/*
 * Draws a bolt as one sprite turned and stretched between two units. init fixes the offsets at
 * both ends and starts a looping animation; update then fits the sprite to the units' current
 * positions each frame until life_ runs out or the target is gone. Animations read from XML come
 * from a static cache shared by the bolts.
 */
#include "units/shoots_effects_lighting.h"

#include <map>

#include <pugixml.hpp>

#include "engine/action.h"
#include "engine/service.h"
#include "engine/xml_file.h"
#include "markup/action_loader.h"
#include "markup/geometry.h"
#include "markup/random.h"
#include "markup/values.h"
#include "units/unit.h"

namespace {
constexpr int kBoltZOrder = 9999;

// Bolt animations read from files, one per path (null when the file gives none), so a
// shot parses no file; each bolt runs a clone.
std::map<std::string, IntrusivePtr<eng::Action>, std::less<>>& fileAnimations() {
    static auto* animations = new std::map<std::string, IntrusivePtr<eng::Action>, std::less<>>();
    return *animations;
}
const eng::ProcessStateReset resetAnimations([] { fileAnimations().clear(); });

IntrusivePtr<eng::Action> animationFromFile(const std::string& path) {
    auto& cache = fileAnimations();
    auto it = cache.find(path);
    // A failed read is stored as null too, so that path is not tried again until the cache is
    // cleared.
    if (it == cache.end()) {
        pugi::xml_document doc;
        IntrusivePtr<eng::Action> action;
        if (eng::readXmlFile(doc, path))
            action = xmlLoader::load_action(doc.document_element().first_child());
        it = cache.emplace(path, action).first;
    }
    return it->second ? it->second->clone() : nullptr;
}

float spread() {
    return randomUnit() * 2 - 1;
}
}  // namespace

bool ShootsEffectsLighting::init(Unit* attacker, Unit* target, eng::Vec2 offset,
                                 const std::string& animationFile) {
    if (!attacker || !target) return false;
    attacker_ = attacker;
    target_ = target;
    startOffset_ = offset;
    // With the left edge as pivot, turning and stretching leave the bolt's start on the attacker.
    setAnchorPoint(eng::Vec2(0, 0.5f));
    setPosition(attacker->getPosition() + offset);
    runAnimation(animationFile);

    const ParamCollection& params = target->getParamCollection();
    endOffset_ = strToPoint(params.get("head"));
    if (params.isExist("random_bullet")) {
        // The size of a box centred on the "head" point: "20x10" moves the end by up to 10 points
        // sideways and 5 up or down. It is drawn once, so the end keeps its spot on the unit.
        eng::Vec2 box = strToPoint(params.get("random_bullet"));
        float r1 = spread();
        float r2 = spread();
        endOffset_ += eng::Vec2(r1 * box.x * 0.5f, r2 * box.y * 0.5f);
    }
    setLocalZOrder(kBoltZOrder);
    // Needs both units and both offsets, so it comes after them; without it the bolt would have no
    // direction until the first update.
    stretch();
    scheduleUpdate();
    return true;
}

void ShootsEffectsLighting::runAnimation(const std::string& animationFile) {
    // Stays null when the file gives no action or one that is not an interval; the bolt then runs
    // no animation but still lives out its time.
    IntrusivePtr<eng::ActionInterval> once;
    if (animationFile.empty())
        once = EffectFrames::create(0.1f, effectFrames("lighting::lighting", 1, 6, 4));
    else
        once = IntrusivePtr<eng::ActionInterval>(
            dynamic_cast<eng::ActionInterval*>(animationFromFile(animationFile).get()));
    if (once) runAction(eng::RepeatForever::create(once));
}

// Only the target can end the bolt early. An attacker that leaves the scene does not, as attacker_
// keeps it alive and its position readable.
bool ShootsEffectsLighting::targetGone() const {
    return !target_->getScene() || target_->getCurrentHealth() <= 0;
}

void ShootsEffectsLighting::update(float dt) {
    // Keeps the bolt alive past removeFromParent, since the resets after it still touch its
    // members.
    IntrusivePtr<ShootsEffectsLighting> self(this);
    life_ -= dt;
    if (life_ > 0 && !targetGone()) {
        stretch();
        return;
    }
    removeFromParent();
    // Lets both units go now, even if something else still holds the bolt.
    attacker_.reset();
    target_.reset();
}

void ShootsEffectsLighting::stretch() {
    eng::Vec2 start = attacker_->getPosition() + startOffset_;
    eng::Vec2 end = target_->getPosition() + endOffset_;
    setPosition(start);
    setRotation(getDirectionByVector(end - start));
    // A missing frame has no width to stretch: the bolt keeps its scale instead of taking an
    // infinite one.
    float width = getContentSize().width;
    if (width > 0) setScaleX((end - start).length() / width);
}
