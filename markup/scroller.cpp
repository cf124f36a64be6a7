/*
 * Pans and zooms a layer over a world by fingers, pointer and arrow keys, keeping the view
 * covered. Handlers do not draw: touches change scrollPosition and scrollScale, while pointer and
 * keys set velocities. Each update then shows the scale, adds the velocities and places the layer
 * through setPosition, which limits it. Scale has to be applied before position, because the
 * limits are computed from the scale currently set on the layer.
 */
#include "markup/scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"

namespace {

// visible / (world * factor), 1 for a world without that dimension.
float coverScale(float visible, float world, float factor) {
    if (world == 0 || factor == 0) return 1;
    return visible / (world * factor);
}

}  // namespace

IntrusivePtr<Scroller> Scroller::create() {
    IntrusivePtr<Scroller> scroller = eng::make<Scroller>();
    if (!scroller->init()) return nullptr;
    return scroller;
}

bool Scroller::init() {
    scrollScale = getScale();
    scrollPosition = getPosition();
    viewSize = eng::Director::instance().getVisibleSize();

    auto touches = eng::TouchAllAtOnceListener::create();
    // Heard by itself, a gesture starts only with a finger on the view (a small map window
    // shares the screen with other controls); fingers that come with it or join it later
    // may land anywhere (a desktop pinch puts one finger on each side of the pointer).
    touches->onBegan = [this](const std::vector<const eng::Touch*>& all) {
        // A gesture already under way lets new fingers in wherever they land. When one finger of a
        // batch is on the view, the whole batch is passed on.
        bool start = touchState > 0;
        for (const eng::Touch* t : all) start = start || (t && onView(t->location));
        if (start) touchesBegan(all);
    };
    touches->onMoved = [this](const auto& t) { touchesMoved(t); };
    touches->onEnded = [this](const auto& t) { touchesEnded(t); };
    touches->onCancelled = [this](const auto& t) { touchesCancelled(t); };
    touchListener = touches;
    addEventListener(touches);

    auto mouse = eng::MouseListener::create();
    mouse->onMove = [this](const eng::MouseEvent& e) { onMouseMove(e.location); };
    addEventListener(mouse);
    auto keys = eng::KeyboardListener::create();
    keys->onPressed = [this](eng::KeyCode k) { onKeyPressed(k); };
    keys->onReleased = [this](eng::KeyCode k) { onKeyReleased(k); };
    addEventListener(keys);

    scheduleUpdate();
    return true;
}

void Scroller::setVisibled(eng::Size size) {
    visibled = size;
    setContentSize(size);
}

void Scroller::disableMouseHover() {
    mouseHoverEnabled = false;
    // The last pointer push is cleared too, so none is left in store.
    hoverVelocity = eng::Vec2();
}

void Scroller::setOwnTouchesEnabled(bool on) {
    if (touchListener) touchListener->setEnabled(on);
}

// ---------------------------------------------------------------- limits

float Scroller::worldScale() const {
    float k = getScale();
    for (const eng::Node* p = getParent(); p; p = p->getParent()) k *= std::fabs(p->getScaleX());
    return k;
}

eng::Vec2 Scroller::fitPosition(eng::Vec2 p) const {
    // Without a world there is nothing to keep covered.
    if (content.width == 0 && content.height == 0) return p;
    // The scale comes from the node as it is now, not from scrollScale, so callers have to set the
    // scale first.
    float k = worldScale();
    float limX = visibledSizeScale * visibled.width - k * content.width;
    float limY = methodSizeScale == 1 && visibledSizeScale != 0
                     ? (visibled.height - k * content.height) / visibledSizeScale
                     : visibledSizeScale * visibled.height - k * content.height;
    // With both size scales out of play, a view of 400 over a world drawn 1000 wide gives a limit
    // of -600 and positions in -600..0. A world drawn 300 wide gives 100 and is centred at 50.
    auto fit = [](float v, float lim) { return lim >= 0 ? lim / 2 : std::clamp(v, lim, 0.f); };
    return eng::Vec2(fit(p.x, limX), fit(p.y, limY));
}

float Scroller::fitScale(float s) const {
    float lowX = coverScale(visibled.width, content.width, scaleLower);
    float lowY = coverScale(visibled.height, content.height, scaleLower);
    // The larger cover scale is the floor, so neither axis shows a gap: with scaleLower at 1, a
    // 400 by 300 view on a 1000 by 500 world needs 0.4 and 0.6, so 0.6. maxScale is applied last
    // and wins over that floor.
    return std::min(std::max({s, lowX, lowY}), maxScale);
}

void Scroller::setPosition(const eng::Vec2& point) {
    scrollPosition = fitPosition(point);
    eng::Layer::setPosition(scrollPosition);
}

void Scroller::setScroll(float scale, eng::Vec2 anchor) {
    float s = fitScale(scale);
    eng::Vec2 position = scrollPosition;
    // Keeps the world point under the anchor in place: from scale 1 to 2 with anchor 100 and
    // position 0, the new position is -100, and -100 + 2 * 100 is 100 again. The limited scale is
    // used, so zooming against a limit causes no drift.
    if (scrollScale != 0) position = anchor + (scrollPosition - anchor) * (s / scrollScale);
    float shown = getScale();
    // fitPosition reads the layer's scale, so the new one is set just for that call and the shown
    // one put back; update makes the change visible.
    eng::Layer::setScale(s);
    scrollPosition = fitPosition(position);
    eng::Layer::setScale(shown);
    scrollScale = s;
}

void Scroller::showMinScroll(bool useScaleLower) {
    float f = useScaleLower ? scaleLower : 1;
    float a = coverScale(visibled.width, content.width, f);
    float scale;
    if (content.height != 0) {
        float b = coverScale(visibled.height, content.height, f);
        scale = std::min(std::max({a, b, 0.1f}), maxScale);
    } else {
        // A world without height has only its width to cover, and a scale above 0.1 is raised to
        // at least 1 before maxScale applies.
        scale = a > 0.1f ? std::min(std::max(a, 1.f), maxScale) : std::min(1.f, maxScale);
    }
    setScale(scale);
    // The frame applies the scroll scale, so it is the new scale too.
    scrollScale = scale;
    // Run after setScale, so the position is limited for the new scale.
    setPosition(scrollPosition);
}

bool Scroller::onView(eng::Vec2 world) const {
    // A view without a size counts as covering everything. Otherwise the test is made in the
    // parent's space, so the window stays put while the layer scrolls.
    if (visibled.width <= 0 || visibled.height <= 0) return true;
    eng::Vec2 at = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return eng::Rect(eng::Vec2(), visibled).contains(at);
}

// ---------------------------------------------------------------- touches

void Scroller::touchDown(const eng::Touch& touch) {
    // touchState counts the tracked fingers: 0 none, 1 pans, 2 pinches. A third finger is ignored.
    // Only the first finger resets moved, so it covers the gesture until all tracked fingers are
    // up.
    if (touchState == 0) {
        touchState = 1;
        touch1 = touch.id;
        touch1Location = touch.location;
        touchStartScroll = scrollPosition;
        moved = false;
    } else if (touchState == 1 && touch.id != touch1) {
        touchState = 2;
        touch2 = touch.id;
        touch2Location = touch.location;
        startDistance = lastDistance = touch1Location.distance(touch2Location);
    }
}

void Scroller::touchesBegan(const std::vector<const eng::Touch*>& touches) {
    for (const eng::Touch* t : touches)
        if (t) touchDown(*t);
}

void Scroller::touchesMoved(const std::vector<const eng::Touch*>& touches) {
    if (touchState == 1) {
        for (const eng::Touch* t : touches) {
            if (!t || t->id != touch1) continue;
            touch1Location = t->location;
            scrollPosition = scrollPosition + t->getDelta();
            // With the position as its own anchor the call cannot shift it and only applies the
            // limits. The distance below is thus measured on the limited position, so dragging
            // against an edge does not count as movement.
            setScroll(scrollScale, scrollPosition);
            if (scrollPosition.distance(touchStartScroll) > kMoveThreshold) moved = true;
        }
        return;
    }
    if (touchState != 2) return;
    bool changed = false;
    // Both fingers are brought up to date before measuring, so an event that carries both gives
    // one zoom step.
    for (const eng::Touch* t : touches) {
        if (!t) continue;
        if (t->id == touch1) touch1Location = t->location, changed = true;
        if (t->id == touch2) touch2Location = t->location, changed = true;
    }
    if (!changed) return;
    eng::Vec2 middle = (touch1Location + touch2Location) * 0.5f;
    float d = touch1Location.distance(touch2Location);
    float ratio = lastDistance == 0 ? 0 : d / lastDistance;
    // Ratios run from event to event, since scrollScale already holds the earlier ones: 100 to 150
    // is 1.5, then 150 to 180 is 1.2. The distance is kept current even with zoom off.
    lastDistance = d;
    if (zoomEnabled) {
        eng::Vec2 anchor = getParent() ? getParent()->convertToNodeSpace(middle) : middle;
        setScroll(scrollScale * ratio, anchor);
    }
    if (std::fabs(startDistance - d) > kMoveThreshold) moved = true;
}

void Scroller::touchUp(const eng::Touch& touch) {
    if (touchState == 1 && touch.id == touch1) {
        touch1 = touch2 = -1;
        touchState = 0;
    } else if (touchState == 2 && (touch.id == touch1 || touch.id == touch2)) {
        // If the first finger lifts, the second takes its place, so panning goes on from where
        // that finger is.
        if (touch.id == touch1) {
            touch1 = touch2;
            touch1Location = touch2Location;
        }
        touch2 = -1;
        touchState = 1;
    }
}

bool Scroller::touchesEnded(const std::vector<const eng::Touch*>& touches) {
    for (const eng::Touch* t : touches)
        if (t) touchUp(*t);
    // Tells the caller whether the gesture passed the threshold at any time, even if it came back
    // since.
    return moved;
}

void Scroller::touchesCancelled(const std::vector<const eng::Touch*>& touches) {
    touchesEnded(touches);
}

// ---------------------------------------------------------------- pointer, keys, frame

float Scroller::edgeSpeed(float at, float extent, float band) {
    if (band <= 0) return 0;
    // Speed grows towards the edge: with an extent of 800 and a band of 100, 25 gives 0.75 and 780
    // gives -0.8. A point beyond the edge gives more than 1.
    if (at < band) return std::fabs(1 - at / band);
    if (at > extent - band) return -std::fabs(1 - (extent - at) / band);
    return 0;
}

void Scroller::onMouseMove(eng::Vec2 at) {
    if (!mouseHoverEnabled) return;
    // The bands lie along viewSize, taken in init, not along visibled. The velocity stays while
    // the pointer rests, so scrolling continues without new events.
    hoverVelocity =
        eng::Vec2(edgeSpeed(at.x, viewSize.width, border), edgeSpeed(at.y, viewSize.height, border));
}

void Scroller::onKeyPressed(eng::KeyCode key) {
    switch (key) {
        case eng::KeyCode::Left:
            // The layer moves against the arrow, to the right for Left, which brings the world's
            // left part into view.
            keyVelocity.x = 1;
            break;
        case eng::KeyCode::Right:
            keyVelocity.x = -1;
            break;
        case eng::KeyCode::Up:
            keyVelocity.y = -1;
            break;
        case eng::KeyCode::Down:
            keyVelocity.y = 1;
            break;
        default:
            break;
    }
}

void Scroller::onKeyReleased(eng::KeyCode key) {
    switch (key) {
        case eng::KeyCode::Left:
        case eng::KeyCode::Right:
            keyVelocity.x = 0;
            break;
        case eng::KeyCode::Up:
        case eng::KeyCode::Down:
            keyVelocity = eng::Vec2();
            break;
        default:
            break;
    }
}

void Scroller::update(float dt) {
    eng::Layer::setScale(scrollScale);
    // Velocities are multiplied by dt, so the distance covered does not depend on the frame rate.
    if (mouseHoverEnabled) scrollPosition = scrollPosition + hoverVelocity * (dt * velocity);
    scrollPosition = scrollPosition + keyVelocity * (dt * velocity);
    setPosition(scrollPosition);
}
