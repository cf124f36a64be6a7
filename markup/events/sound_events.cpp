#include <string>

#include "engine/director.h"
#include "markup/audio_engine.h"
#include "markup/events/generic_events.h"
#include "markup/random.h"
#include "markup/values.h"

// --- playsound

void EventPlaySound::setParam(const std::string& name, const std::string& value) {
    if (name == "sound")
        sound = value;
    else if (name == "looped")
        looped = strToBool(value);
    else if (name == "predelay")
        predelay = strToFloat(value);
    else if (name == "duration")
        duration = strToFloat(value);
    else if (name == "panoram")
        panoram = strToFloat(value);
    else
        EventBase::setParam(name, value);
}

void EventPlaySound::execute(NodeExt*) {
    if (predelay <= 0) {
        start();
        return;
    }
    auto& scheduler = eng::Director::instance().scheduler();
    std::string key = "EventPlaySound::play" + std::to_string(objectId());
    if (scheduler.isScheduled(this, key)) return;
    // The timer keeps the event alive until its sound has started.
    IntrusivePtr<EventPlaySound> keep(this);
    scheduler.scheduleOnce(
        this, key, [keep](float) { keep->start(); }, predelay);
}

void EventPlaySound::start() {
    int id = AudioEngine::shared().playEffect(sound, looped, panoram);
    if (!looped || id < 0) return;
    // One stop per play: a loop started again before the first stop fired still ends.
    std::string key = "EventPlaySound::stop" + std::to_string(objectId()) + ":" + std::to_string(id);
    auto& scheduler = eng::Director::instance().scheduler();
    if (scheduler.isScheduled(this, key)) return;
    // Only the play id is captured: the loop must end even when the event is gone.
    scheduler.scheduleOnce(
        this, key, [id](float) { AudioEngine::shared().stopEffect(id); }, duration);
}

// --- playsound_random

bool EventPlaySoundRandom::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {
    if (tag != "id") return EventBase::loadXmlEntity(tag, element);
    sounds.push_back(element.attribute("sound").value());
    return true;
}

void EventPlaySoundRandom::execute(NodeExt*) {
    if (sounds.empty()) return;
    auto index = std::size_t(randomUnit() * float(sounds.size()));
    if (index >= sounds.size()) index = sounds.size() - 1;
    AudioEngine::shared().playEffect(sounds[index], false, 0);
}
