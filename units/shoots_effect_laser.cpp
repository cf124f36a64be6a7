/*
 * Draws a beam by stretching one square sprite between two points read at creation, so it follows
 * neither unit afterwards. The fade runs on the child bar, while a delay of the same length on the
 * parent removes both.
 */
#include "units/shoots_effect_laser.h"

#include "engine/action_transform.h"
#include "markup/geometry.h"
#include "units/unit.h"

bool ShootsEffectLaser::init(Unit* attacker, Unit* target, eng::Vec2 offset, float width,
                             eng::Color3B colour) {
    if (!attacker || !target) return false;
    eng::Vec2 start = attacker->getPosition() + offset;
    eng::Vec2 end = target->getPosition() + eng::Vec2(0, 20);
    beam_ = eng::Sprite::create("images/square.png");
    if (!beam_) beam_ = eng::Sprite::create();
    // Anchored at the middle of its left edge, the bar turns about the start point and grows only
    // towards the target.
    beam_->setAnchorPoint(eng::Vec2(0, 0.5f));
    beam_->setPosition(start);
    beam_->setRotation(getDirectionByVector(end - start));
    beam_->setScale((end - start).length(), 2 * width);
    beam_->setColor(colour);
    beam_->setOpacity(0);
    addChild(beam_.get());
    beam_->runAction(eng::Sequence::create(
        {eng::FadeTo::create(kDuration / 2, 192), eng::FadeTo::create(kDuration / 2, 64)}));
    runAction(eng::Sequence::create({eng::DelayTime::create(kDuration), eng::RemoveSelf::create()}));
    return true;
}
