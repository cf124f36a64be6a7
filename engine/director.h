#pragma once
// The director: the scene stack, the screen's geometry and the frame.
//
// `Director::instance()` is the one director (see engine/service.h for resetting it with
// every other service in tests). It owns the scheduler, the action manager and the event
// dispatcher.
//
// Scenes: `runWithScene`, `pushScene`, `popScene` and `replaceScene` are requests that take
// effect at the start of the next `step`, in the order they were made. Push keeps the
// covered scene alive; it leaves the running state (its timers, actions and listeners
// pause). Pop releases the top scene (exit and clean-up) and the one beneath enters again.
// Replace releases the top scene and enters the new one. Popping the last scene leaves the
// director with no scene.
//
// Geometry: the frame size is the window in pixels; the design resolution is the size in
// points that the game lays out for. With `ShowAll` the whole design area is visible and
// scaled uniformly to fit the frame (letterboxed when the aspect ratios differ); the visible
// size is the design size and the visible origin is (0, 0). `NoBorder` fills the frame and
// crops; its visible size is the uncropped part. `ExactFit` stretches. `FixedHeight` and
// `FixedWidth` keep one design dimension and widen the other to the frame's aspect ratio.
//
// A frame (`step(dt)`): drain the main-thread queue, apply scene requests, advance the
// scheduler (updates, actions, timers; dt times the time scale), draw the running scene.
// `stopLoop` freezes the game: while stopped, `step` only drains the main-thread queue.
#include <memory>
#include <vector>

#include "engine/action_manager.h"
#include "engine/events.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/service.h"
#include "engine/types.h"

namespace eng {

class Scene;

enum class ResolutionPolicy { ShowAll, NoBorder, ExactFit, FixedHeight, FixedWidth };

class Director : public Service<Director> {
public:
    Director();
    ~Director();

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    EventDispatcher& eventDispatcher() { return *events_; }

    // --- scenes (requests; see above)
    void runWithScene(RefPtr<Scene> scene);
    void pushScene(RefPtr<Scene> scene);
    void popScene();
    void replaceScene(RefPtr<Scene> scene);
    // Pops every scene but the bottom one.
    void popToRootScene();
    Scene* getRunningScene() const;
    size_t getSceneCount() const { return stack_.size(); }
    bool hasPendingSceneChanges() const { return !requests_.empty(); }

    // --- geometry
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(Size points, ResolutionPolicy policy);
    Size getDesignResolution() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design size after the policy (what Scene and Layer take as content size).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // Pixels per point on each axis, and the frame rectangle the design area maps to
    // (pixels, origin bottom left).
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Rect getViewport() const { return viewport_; }
    // A frame pixel (origin top left, y down, as windows report them) in world points.
    Vec2 frameToWorld(Vec2 pixel) const;

    // --- the frame
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double getFrameInterval() const { return frameInterval_; }
    void stopLoop() { looping_ = false; }
    void startLoop() { looping_ = true; }
    bool isLooping() const { return looping_; }
    void setStatsShown(bool on) { statsShown_ = on; }
    bool isStatsShown() const { return statsShown_; }
    void setTimeScale(float s) { scheduler_->setTimeScale(s); }
    float getTimeScale() const { return scheduler_->getTimeScale(); }

    // The renderer frames are drawn into; the director's own headless one until set (the
    // director does not own a renderer that is set).
    void setRenderer(Renderer* r) { renderer_ = r ? r : &headless_; }
    Renderer& renderer() { return *renderer_; }
    HeadlessRenderer& headlessRenderer() { return headless_; }

    void step(float dt);
    uint64_t getFrameCount() const { return frames_; }

private:
    struct Request {
        enum Kind { Run, Push, Pop, Replace, PopToRoot } kind;
        RefPtr<Scene> scene;
    };
    void applyRequests();
    void updateGeometry();
    void exitTop(bool release);
    void enterTop();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    HeadlessRenderer headless_;
    Renderer* renderer_ = &headless_;

    Size frameSize_{1366, 768}, designSize_{1366, 768}, visibleSize_{1366, 768};
    Vec2 visibleOrigin_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_{0, 0, 1366, 768};

    double frameInterval_ = 1.0 / 60;
    bool looping_ = true;
    bool statsShown_ = false;
    uint64_t frames_ = 0;

    std::vector<Request> requests_;
    // Declared last: scenes go first, while the scheduler and friends still exist.
    std::vector<RefPtr<Scene>> stack_;
};

}  // namespace eng
