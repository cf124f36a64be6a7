#include "units/unit_skill.h"

#include "markup/values.h"
#include "units/unit.h"

UnitSkill::~UnitSkill() = default;

bool UnitSkill::init(const pugi::xml_node& node, Unit* unit) {
    unit_ = unit;
    onlyState_ = node.attribute("onlystate").value();
    needUnitSkill_ = node.attribute("unitskill").value();
    needUnitSkillLevel_ = strToInt(node.attribute("unitskilllevel").value());
    return unit != nullptr;
}

// --- UnitSkillCounter

IntrusivePtr<UnitSkillCounter> UnitSkillCounter::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSkillCounter>(node, unit);
}

bool UnitSkillCounter::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    auto read = [&node](Counter& counter, const char* name) {
        pugi::xml_attribute attribute = node.attribute(name);
        counter.enabled = static_cast<bool>(attribute);
        counter.initial = counter.current = strToFloat(attribute.value());
    };
    read(hits_, "damage");
    read(hitsActive_, "damageactive");
    read(time_, "time");
    read(timeActive_, "timeactive");
    // Hit counters count whole hits.
    hits_.initial = hits_.current = static_cast<float>(strToInt(node.attribute("damage").value()));
    hitsActive_.initial = hitsActive_.current =
        static_cast<float>(strToInt(node.attribute("damageactive").value()));
    value_ = strToFloat(node.attribute("skillvalue").value());
    type_ = node.attribute("skilltype").value();
    return true;
}

bool UnitSkillCounter::countDown(Counter& counter, float step, bool atZero) {
    if (!counter.enabled) return false;
    counter.current -= step;
    bool over = atZero ? counter.current <= 0 : counter.current < 1;
    if (over) counter.reset();
    return over;
}

void UnitSkillCounter::onDamage(float) {
    if (countDown(active_ ? hitsActive_ : hits_, 1, false)) active_ ? executeBack() : execute();
}

void UnitSkillCounter::update(float dt, Unit*) {
    if (countDown(active_ ? timeActive_ : time_, dt, true)) active_ ? executeBack() : execute();
}

void UnitSkillCounter::execute() {
    active_ = true;
    if (unit_) unit_->skillActivated(this);
}

void UnitSkillCounter::executeBack() {
    hitsActive_.reset();
    timeActive_.reset();
    active_ = false;
    if (unit_) unit_->skillDeactivated(this);
}

// --- UnitSkillRateParameter

IntrusivePtr<UnitSkillRateParameter> UnitSkillRateParameter::create(const pugi::xml_node& node, Unit* unit) {
    return createAndInit<UnitSkillRateParameter>(node, unit);
}

bool UnitSkillRateParameter::init(const pugi::xml_node& node, Unit* unit) {
    if (!UnitSkill::init(node, unit)) return false;
    pugi::xml_attribute rate = node.attribute("rate");
    rate_ = rate ? strToFloat(rate.value()) : 1;
    parameter_ = node.attribute("parameter").value();
    return true;
}
