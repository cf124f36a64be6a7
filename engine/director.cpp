/*
 * Runs the frame: drains queued main-thread work, applies scene changes, advances the scheduler
 * and draws the top scene. Scene calls only queue requests, and step carries them out before
 * updates and drawing, so a scene is not swapped out halfway through either. The size setters
 * recompute scale, viewport and visible area together, and frameToWorld uses them to undo the
 * mapping.
 */
#include "engine/director.h"

#include <algorithm>
#include <climits>

#include "engine/platform.h"
#include "engine/scene.h"

namespace eng {

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {
    Platform::instance();  // older than the director, so it outlives it on reset
    // Actions advance first in every frame, with the scaled dt.
    scheduler_->scheduleUpdate(actions_.get(), INT_MIN, [this](float dt) { actions_->update(dt); });
}

Director::~Director() {
    // Only the top scene can need an exit; covered ones left the running state when another was
    // pushed, so they just get their clean-up.
    if (Scene* s = getRunningScene(); s && s->isRunning()) s->onExit();
    for (auto& s : stack_) s->cleanup();
    stack_.clear();
    requests_.clear();
}

Scene* Director::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (scene) requests_.push_back({Request::Run, std::move(scene)});
}
void Director::pushScene(RefPtr<Scene> scene) {
    if (scene) requests_.push_back({Request::Push, std::move(scene)});
}
void Director::popScene() {
    requests_.push_back({Request::Pop, nullptr});
}
void Director::replaceScene(RefPtr<Scene> scene) {
    if (scene) requests_.push_back({Request::Replace, std::move(scene)});
}
void Director::popToRootScene() {
    requests_.push_back({Request::PopToRoot, nullptr});
}

void Director::exitTop(bool release) {
    if (stack_.empty()) return;
    // Holds a reference so that the scene outlives its removal from the stack below.
    RefPtr<Scene> top = stack_.back();
    if (top->isRunning()) top->onExit();
    if (release) {
        top->cleanup();
        stack_.pop_back();
    }
}

// The running check makes this harmless after a request that changed nothing, such as popping to
// the root with one scene.
void Director::enterTop() {
    if (Scene* s = getRunningScene(); s && !s->isRunning()) s->onEnter();
}

void Director::applyRequests() {
    // Requests made while applying (from onEnter/onExit) wait for the next frame.
    std::vector<Request> now;
    // New requests go into the emptied member, so the list being walked does not change under the
    // loop.
    now.swap(requests_);
    for (Request& r : now) {
        switch (r.kind) {
            case Request::Run:
                // Running a scene when one runs already replaces it.
                exitTop(true);
                // Only the top is released: with A below B, running C leaves A below C.
                stack_.push_back(r.scene);
                break;
            case Request::Replace:
                exitTop(true);
                stack_.push_back(r.scene);
                break;
            case Request::Push:
                exitTop(false);
                stack_.push_back(r.scene);
                break;
            case Request::Pop:
                exitTop(true);
                break;
            case Request::PopToRoot:
                while (stack_.size() > 1) exitTop(true);
                break;
        }
        // Runs after each request, so with two pushes in one frame the first scene enters and
        // exits before the second enters.
        enterTop();
    }
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateGeometry();
}

void Director::setDesignResolution(Size points, ResolutionPolicy policy) {
    // A zero size would be a divisor in updateGeometry, so the old resolution stays.
    if (points.width <= 0 || points.height <= 0) return;
    designSize_ = points;
    policy_ = policy;
    updateGeometry();
}

void Director::updateGeometry() {
    // A frame without area, as a minimised window may report, leaves the last scale and viewport
    // in place.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::ShowAll:
            // A 480x320 design in a 960x960 frame has scales 2 and 3. ShowAll takes 2, giving a
            // 960x640 viewport at (0, 160); NoBorder takes 3, giving 1440x960 at (-240, 0).
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            // Overwrites the design width, but the height stays as set, so later resizes start
            // from the same fixed side.
            designSize_.width = frameSize_.width / sx;
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            designSize_.height = frameSize_.height / sy;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float vw = designSize_.width * sx, vh = designSize_.height * sy;
    viewport_ = Rect((frameSize_.width - vw) / 2, (frameSize_.height - vh) / 2, vw, vh);
    if (policy_ == ResolutionPolicy::NoBorder) {
        // In the NoBorder example this is 320x320 points, with its origin at (80, 0).
        visibleSize_ = Size(frameSize_.width / sx, frameSize_.height / sy);
        visibleOrigin_ = Vec2((designSize_.width - visibleSize_.width) / 2,
                              (designSize_.height - visibleSize_.height) / 2);
    } else {
        visibleSize_ = designSize_;
        visibleOrigin_ = Vec2();
    }
}

Vec2 Director::frameToWorld(Vec2 pixel) const {
    // Windows count y downwards and the viewport upwards. In the ShowAll example pixel (0, 800)
    // has yUp 160 and maps to world (0, 0).
    float yUp = frameSize_.height - pixel.y;
    return Vec2((pixel.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

void Director::step(float dt) {
    // Comes before the loop check, so queued work still runs while the game is frozen.
    Platform::instance().mainThreadQueue().drain();
    if (!looping_) return;
    applyRequests();
    scheduler_->update(dt);
    renderer_->beginFrame();
    if (Scene* s = getRunningScene()) {
        RefPtr<Scene> keep(s);
        s->visit(*renderer_, AffineTransform::identity(), 0);
    }
    renderer_->endFrame();
    // Counts drawn frames, with or without a scene; steps taken while stopped do not count.
    ++frames_;
}

}  // namespace eng
