/*
 * Keeps one sprite in a process-wide holder and moves it from parent to parent, rescaling it on
 * each show. Showing, hiding and asking all go through that sprite, and its parent is the only
 * record of whether and where the circle is shown.
 */
#include "battle_ui/range_circle.h"

#include "engine/sprite.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/intrusive_ptr.h"
#include "markup/log.h"
#include "markup/singlton.h"

namespace {

// The one circle of the process; a process reset makes a new one.
class RangeCircle : public Singlton<RangeCircle> {
public:
    eng::Sprite* sprite() {
        if (!sprite_) {
            sprite_ =
                ImageManager::shared().sprite(Config::shared().get("resourceGameSceneFolder") + "circle.png");
            // An empty sprite stands in for a missing picture, so the callers can use the result
            // without a null check.
            if (!sprite_) sprite_ = eng::Sprite::create();
        }
        return sprite_.get();
    }

private:
    IntrusivePtr<eng::Sprite> sprite_;
};

float isometricValue() {
    float iso = Config::shared().get<float>("isometricValue");
    if (iso > 0) return iso;
    log_once("isometricValue %g is not above 0: the range circle reads it as 1", double(iso));
    return 1;
}

}  // namespace

eng::Node* radiusCircle() {
    return RangeCircle::shared().sprite();
}

void showRadius(eng::Node* node, const eng::Vec2& position, float radius) {
    if (!node) return;
    eng::Sprite* circle = RangeCircle::shared().sprite();
    eng::Size size = circle->getContentSize();
    // A 200 by 200 picture with radius 150 and isometric value 2 gets scales 1.5 and 0.75. A side
    // of 0 gives scale 0 instead of a division by zero.
    float sx = size.width > 0 ? radius / (size.width / 2) : 0;
    float sy = size.height > 0 ? radius / (size.height / 2) / isometricValue() : 0;
    circle->setScale(sx, sy);
    circle->setPosition(position);
    if (circle->getParent() != node) {
        IntrusivePtr<eng::Node> keep(circle);
        circle->removeFromParent();
        node->addChild(circle, kRadiusCircleZOrder);
    }
}

void hideRadius(eng::Node* node) {
    eng::Sprite* circle = RangeCircle::shared().sprite();
    // The parent check keeps one node's late hide from removing a circle that another node has
    // taken since.
    if (node && circle->getParent() == node) circle->removeFromParent();
}

bool radiusTowerIsHidden() {
    return RangeCircle::shared().sprite()->getParent() == nullptr;
}
