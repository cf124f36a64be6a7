/*
 * Turns string properties into calls on a skeleton that exists only after both of its files are
 * named and loaded. Until then `setProperty` queues what it is given; `tryInitialize` loads the
 * skeleton and feeds the queue back through `setProperty`, which now leads to `applyInitialized`.
 * `play` and `next` take the same queue when called early, while `setMix` has its own.
 */
#include "markup/spine_node.h"

#include <string_view>

#include "engine/director.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/values.h"

namespace {
constexpr std::string_view kPrefix = "spine";
}

bool SpineNode::setProperty(const std::string& name, const std::string& value) {
    if (std::string_view(name).substr(0, kPrefix.size()) != kPrefix) return NodeExt::setProperty(name, value);
    std::string suffix = name.substr(kPrefix.size());
    if (initialized) return applyInitialized(suffix, value);
    if (suffix == "Skeleton" || suffix == "Atlas") {
        std::string& file = suffix == "Skeleton" ? skeletonFile : atlasFile;
        std::string expanded = macros::parse(value);
        // A different name earns another attempt after a failure; the same name keeps `failed`
        // set, so the files are not read again.
        if (expanded != file) failed = false;
        file = expanded;
        tryInitialize();
        return true;
    }
    // A node whose files cannot be read never plays what it was asked to.
    if (!failed) deferred.emplace_back(name, value);
    return true;
}

bool SpineNode::applyInitialized(const std::string& suffix, const std::string& value) {
    eng::SkeletonNode& s = *skeleton;
    if (suffix == "FlipX") {
        s.setFlipX(strToBool(value));
    } else if (suffix == "Play") {
        s.setAnimation(kDefaultTrack, value, true);
    } else if (suffix == "Next") {
        s.addAnimation(kDefaultTrack, value, true, 0);
    } else if (suffix == "Skin") {
        s.setSkin(macros::parse(value));
    } else if (suffix == "MixTime") {
        float seconds = strToFloat(value);
        const auto& animations = s.getData().animations;
        // A cross-fade has a direction, so both orders of a pair are set: three animations give
        // six calls.
        for (const auto& from : animations)
            for (const auto& to : animations)
                if (from.name != to.name) s.setMix(from.name, to.name, seconds);
    } else if (suffix == "DebugBones") {
        s.setDebugBonesEnabled(strToBool(value));
    } else if (suffix == "DebugSlots") {
        s.setDebugSlotsEnabled(strToBool(value));
    } else if (suffix == "Skeleton" || suffix == "Atlas") {
        return true;  // the skeleton is loaded once
    } else {
        return false;
    }
    return true;
}

void SpineNode::tryInitialize() {
    if (initialized || failed || skeletonFile.empty() || atlasFile.empty()) return;
    // The runtime tells the two skeleton forms apart by the name (".json" or binary).
    auto loaded = eng::SkeletonNode::create(skeletonFile, atlasFile);
    if (!loaded) {
        failed = true;
        deferred.clear();
        deferredMixes.clear();
        log_once("spine node cannot load its skeleton: skeleton=[%s] atlas=[%s]", skeletonFile, atlasFile);
        return;
    }
    skeleton = loaded;
    addChild(skeleton.get());
    // Set before the replay, or `setProperty` would put the entries back in the queue.
    initialized = true;
    // Mixes go in ahead of the properties, so a queued animation change already finds its
    // cross-fades.
    for (const Mix& mix : deferredMixes) skeleton->setMix(mix.from, mix.to, mix.seconds);
    deferredMixes.clear();
    auto queued = std::move(deferred);
    deferred.clear();
    for (const auto& [name, value] : queued) setProperty(name, value);
    // Sets the skeleton's time scale now rather than at the first scheduled update.
    update(0);
    scheduleUpdate();
}

// After a failed load the request is dropped, as there is no skeleton to take it.
void SpineNode::setMix(const std::string& from, const std::string& to, float seconds) {
    if (initialized)
        skeleton->setMix(from, to, seconds);
    else if (!failed)
        deferredMixes.push_back({from, to, seconds});
}

std::string SpineNode::getCurrentAnimation() const {
    return initialized ? skeleton->getCurrentAnimation(kDefaultTrack) : std::string();
}

void SpineNode::play(const std::string& animation, bool loop) {
    if (initialized)
        skeleton->setAnimation(kDefaultTrack, animation, loop);
    else
        setProperty("spinePlay", animation);
}

void SpineNode::next(const std::string& animation, bool loop, float delay) {
    if (initialized)
        skeleton->addAnimation(kDefaultTrack, animation, loop, delay);
    else
        setProperty("spineNext", animation);
}

void SpineNode::update(float) {
    if (!initialized) return;
    // The frame time already carries the game's time scale s; this keeps skeletons close
    // to their own pace when the game is sped up.
    float s = eng::Director::instance().getTimeScale();
    // The small constant keeps the divisor above zero when the game stands still: at s = 0 the
    // factor is 17. At s = 2 it is about 0.515, so the skeleton runs at about 1.03 of real speed.
    skeleton->setTimeScale(1.0625f / (s + 0.0625f));
}
