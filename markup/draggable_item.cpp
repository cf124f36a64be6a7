/*
 * Turns one finger's touch into either a tap or a drag. The state goes from 0 (free) to 1
 * (pressed) to 2 (dragging), and touchId names the finger held, so events from other fingers are
 * ignored. Move events shift target, which is kept in the parent's coordinates, while update eases
 * the item towards it frame by frame. endHold finishes drags, cancelled touches, disabling and
 * leaving the scene; a lift from a plain press is finished in onTouchEnded itself.
 */
#include "markup/draggable_item.h"

#include <algorithm>

#include "engine/action_transform.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

IntrusivePtr<DraggableItem> DraggableItem::create() {
    return createAndInit<DraggableItem>();
}

IntrusivePtr<DraggableItem> DraggableItem::create(const std::string& normal, const std::string& selected,
                                                  const std::string& disabled) {
    IntrusivePtr<DraggableItem> item = createAndInit<DraggableItem>();
    if (!item) return item;
    item->setImageNormal(normal);
    item->setImageSelected(selected);
    item->setImageDisabled(disabled);
    return item;
}

bool DraggableItem::init() {
    if (!mlMenuItem::init()) return false;
    listener = eng::TouchOneByOneListener::create();
    listener->swallowTouches = true;
    listener->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    listener->onCancelled = [this](const eng::Touch& t) { onTouchCancelled(t); };
    // setEnabled can only store the flag while there is no listener yet, so the flag is copied
    // over here.
    listener->setEnabled(enabled);
    addEventListener(listener);
    return true;
}

void DraggableItem::setEnabled(bool on, bool animated) {
    if (on == enabled) return;
    enabled = on;
    if (listener) listener->setEnabled(on);
    if (!on && dragState != 0) endHold();
    // Drops a change of look still in progress, so its callback cannot apply the older state after
    // the newer one. When animated, the look switches between the two fades, about 0.1 s in.
    stopActionByTag(kEnableActionTag);
    auto show = eng::CallFunc::create([this, on] { mlMenuItem::setEnabled(on); });
    eng::RefPtr<eng::Action> action;
    if (animated)
        action =
            eng::Sequence::create({eng::FadeTo::create(0.1f, 128), show, eng::FadeTo::create(0.1f, 255)});
    else
        action = show;
    action->setTag(kEnableActionTag);
    runAction(action);
}

eng::Vec2 DraggableItem::inParent(eng::Vec2 world) const {
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

bool DraggableItem::insideItem(eng::Vec2 world) const {
    eng::Vec2 local = convertToNodeSpace(world);
    const eng::Size& size = getContentSize();
    return local.x > 0 && local.x < size.width && local.y > 0 && local.y < size.height;
}

bool DraggableItem::onTouchBegan(const eng::Touch& touch) {
    if (!enabled || touchId != -1) return false;
    // The item's own flag says nothing about a hidden ancestor, so the whole chain up to the root
    // is checked.
    for (const eng::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!insideItem(touch.location)) return false;
    dragState = 1;
    touchId = touch.id;
    target = start = inParent(touch.location);
    setLocalZOrder(getLocalZOrder() + 1);
    return true;
}

void DraggableItem::onTouchMoved(const eng::Touch& touch) {
    if (touch.id != touchId || !dragEnabled) return;
    // Handlers run below may release the last outside reference to the item; this one keeps it
    // alive until the method returns.
    IntrusivePtr<DraggableItem> keep(this);
    target = target + (inParent(touch.location) - inParent(touch.previousLocation));
    if (dragState == 1) {
        eng::Vec2 d = target - start;
        // The comparison is strict: a move of (10, 10) gives 200 and is still a press, while (15,
        // 0) gives 225 and starts the drag. The move that crosses the limit reports only the
        // beginning, with the place of the press.
        if (d.x * d.x + d.y * d.y > kDragSquaredDistance) {
            dragState = 2;
            runEvent("ondrop_began");
            observerDragBegan.pushevent(this, start);
            scheduleUpdate();
        }
    } else if (dragState == 2) {
        runEvent("ondrop_moved");
        observerDragMoved.pushevent(this, target);
    }
}

void DraggableItem::onTouchEnded(const eng::Touch& touch) {
    if (touch.id != touchId) return;
    IntrusivePtr<DraggableItem> keep(this);
    if (dragState == 2 && dragEnabled) {
        endHold();
        return;
    }
    bool tap = insideItem(touch.location);
    // The hold is cleared before the tap is reported, so handlers find the item free.
    touchId = -1;
    dragState = 0;
    setLocalZOrder(getLocalZOrder() - 1);
    unscheduleUpdate();
    if (tap) {
        runEvent("ontap");
        tapListeners.pushevent();
    }
}

void DraggableItem::onTouchCancelled(const eng::Touch& touch) {
    if (touch.id != touchId) return;
    IntrusivePtr<DraggableItem> keep(this);
    endHold();
}

// Ends the hold: a drag lands where the finger is and reports its end.
void DraggableItem::endHold() {
    bool dragging = dragState == 2;
    touchId = -1;
    dragState = 0;
    setLocalZOrder(getLocalZOrder() - 1);
    unscheduleUpdate();
    if (!dragging) return;
    setPosition(target);
    runEvent("ondrop_ended");
    observerDragEnded.pushevent(this, target);
}

void DraggableItem::onExit() {
    if (dragState != 0) endHold();
    mlMenuItem::onExit();
}

void DraggableItem::update(float dt) {
    if (dragState != 2) return;
    // Covers a share of the remaining distance: a third at 1/60 s (20/60). From 0.05 s upwards the
    // share is capped at 1, so a slow frame lands on the target and never overshoots it.
    setPosition(getPosition() + (target - getPosition()) * std::min(20 * dt, 1.f));
}

bool DraggableItem::setProperty(int number, const std::string& value) {
    if (number == xmlLoader::kEnabled) {
        setEnabled(strToBool(value), true);
        return true;
    }
    return mlMenuItem::setProperty(number, value);
}

bool DraggableItem::setProperty(const std::string& name, const std::string& value) {
    if (name == "enabled") {
        setEnabled(strToBool(value), true);
        return true;
    }
    return NodeExt::setProperty(name, value);
}
