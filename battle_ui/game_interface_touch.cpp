// The map-touch handler of the interface's normal mode: taps on the map select tower
// places, towers and heroes; drags go to the map's scroller.
#include "battle_ui/game_interface.h"
#include "battle_ui/game_layer.h"
#include "engine/director.h"
#include "units/unit.h"

// Binds the touch phases to the three handlers below. The lambdas capture this interface by raw
// pointer, so the listener must not call them once the interface is gone.
void GameInterface::createMapTouchListener() {
    mapListener_ = eng::make<eng::TouchAllAtOnceListener>();
    mapListener_->onBegan = [this](const std::vector<const eng::Touch*>& touches) {
        onMapTouchesBegan(touches);
    };
    mapListener_->onMoved = [this](const std::vector<const eng::Touch*>& touches) {
        onMapTouchesMoved(touches);
    };
    mapListener_->onEnded = [this](const std::vector<const eng::Touch*>& touches) {
        onMapTouchesEnded(touches);
    };
    // A cancelled finger goes through the ended handler too; otherwise its record and its share of
    // `touchCount_` would stay behind.
    mapListener_->onCancelled = mapListener_->onEnded;
}

// Counts the new fingers, feeds the scroller first, then records what lies under each finger.
// Nothing is recorded once the map is moving or when the interface is scroll-only.
void GameInterface::onMapTouchesBegan(const std::vector<const eng::Touch*>& touches) {
    if (!enabled_ || !layer_) return;
    touchCount_ += int(touches.size());
    Scroller* scroller = layer_->getScroller();
    if (scroller) scroller->touchesBegan(touches);
    if ((scroller && scroller->isMoved()) || scrollOnly_) return;
    for (const eng::Touch* touch : touches) {
        eng::Vec2 at = layer_->convertToGameSpase(touch->location);
        // A unit wins over a place here. The ended handler compares with this record, so a unit
        // standing on a place gets the tap even though places are tested first there.
        eng::Node* node = layer_->getObjectInLocation(at);
        if (!node) node = layer_->getTowerPlaceInLocation(at);
        if (!node) continue;
        touchInfos_[touch->id] = touchInfo{node, nullptr, touch->location};
    }
}

void GameInterface::onMapTouchesMoved(const std::vector<const eng::Touch*>& touches) {
    if (layer_ && layer_->getScroller()) layer_->getScroller()->touchesMoved(touches);
}

void GameInterface::onMapTouchesEnded(const std::vector<const eng::Touch*>& touches) {
    tapHandled_ = false;
    // A count of 0 means the touch began while the handler ignored it, so its end must not select
    // anything.
    if (enabled_ && touchCount_ != 0 && layer_) {
        Scroller* scroller = layer_->getScroller();
        bool scrolled = scroller && scroller->touchesEnded(touches);
        if (!scrolled && !scrollOnly_) {
            for (const eng::Touch* touch : touches) {
                // A touch that began while the map scrolled, or on nothing, has no record:
                // it starts where the engine says and on no node.
                auto info = touchInfos_.find(touch->id);
                eng::Vec2 startScreen =
                    info != touchInfos_.end() ? info->second.startLocation : touch->startLocation;
                eng::Node* startNode = info != touchInfos_.end() ? info->second.nodeBegin.get() : nullptr;
                eng::Vec2 end = layer_->convertToGameSpase(touch->location);
                eng::Vec2 start = layer_->convertToGameSpase(startScreen);
                Unit* unit = layer_->getObjectInLocation(end);
                // Both points are converted with the map's present scroll and scale, so the limit
                // is a distance on the map, not on the screen.
                if (end.distance(start) < GameLayer::kTapDistance) {
                    TowerPlace* place = layer_->getTowerPlaceInLocation(end);
                    if (place && place == startNode) {
                        tapHandled_ = true;
                        layer_->onClickByTowerPlace(place);
                    } else if (unit && unit == startNode) {
                        tapHandled_ = unit->getType() != kUnitTypeCreep;
                        layer_->onClickByObject(unit);
                    } else {
                        layer_->closeMenuTower();
                        onEmptyTouch(touch->location);
                    }
                    // The dig menu closes before the marking, because marking an inactive place
                    // opens that menu again; in the reverse order it would vanish at once.
                    layer_->closeMenuDig();
                    layer_->markTowerPlaceOnLocation(end);
                    if (!unit) layer_->selectUnit(nullptr);
                }
                touchInfos_.erase(touch->id);
            }
        }
    }
    // Runs even after a scroll or while disabled, so no finger leaves a record. The count stops at
    // 0, since ends may arrive for touches that were not counted.
    for (const eng::Touch* touch : touches) {
        touchInfos_.erase(touch->id);
        if (touchCount_ > 0) --touchCount_;
    }
}
