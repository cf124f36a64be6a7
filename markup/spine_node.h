#pragma once
// The skeleton-animation node of node files.
//
// Files set "spineSkeleton" and "spineAtlas"; once both are known the skeleton loads and the
// node is initialised. Every other "spine..." property that comes earlier waits in order
// and is applied then: "spineFlipX", "spinePlay" (loops on track 0), "spineNext" (queued
// after the current one, looping), "spineSkin", "spineMixTime" (the cross-fade between
// every two animations), "spineDebugBones", "spineDebugSlots". Cross-fades asked for
// through `setMix` before initialisation wait the same way.
//
// A skeleton or atlas that cannot be read leaves the node uninitialised: it logs once and
// every skeleton call on it does nothing, until a file name changes.
//
// Time: the animation runs at s * 1.0625 / (s + 0.0625) of real speed under the game's time
// scale s: normal at s = 1, only slightly faster when the game is sped up.
#include <deque>
#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/skeleton.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class SpineNode : public eng::Node, public NodeExt {
public:
    static IntrusivePtr<SpineNode> create() { return createAndInit<SpineNode>(); }
    bool init() override { return NodeExt::init(); }

    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;

    bool getInitialized() const { return initialized; }
    // The skeleton runtime's node, a child of this one; null until initialised.
    eng::SkeletonNode* getSkeleton() const { return skeleton.get(); }

    // The cross-fade from one animation to another; kept until initialisation.
    void setMix(const std::string& from, const std::string& to, float seconds);
    // What plays on the default track; "" when nothing does or before initialisation.
    std::string getCurrentAnimation() const;
    // Sets the animation on the default track, or hands it over as "spinePlay".
    void play(const std::string& animation, bool loop);
    // Queues the animation after the current one, or hands it over as "spineNext".
    void next(const std::string& animation, bool loop, float delay);

    static constexpr int kDefaultTrack = 0;

    void update(float dt) override;

private:
    bool applyInitialized(const std::string& suffix, const std::string& value);
    void tryInitialize();

    std::string skeletonFile;
    std::string atlasFile;
    std::deque<std::pair<std::string, std::string>> deferred;
    struct Mix {
        std::string from, to;
        float seconds;
    };
    std::deque<Mix> deferredMixes;
    bool initialized = false;
    bool failed = false;  // the files named could not be read
    IntrusivePtr<eng::SkeletonNode> skeleton;
};
