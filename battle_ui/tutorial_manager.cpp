/*
 * Decides which hint opens or closes when an event is reported. dispatch records the event and
 * passes it to dispatchEvent, which either closes the current hint or tries the event's run list;
 * both lead to open() and close(), where the counters rise. Two members carry the state between
 * events: current_ is the hint on screen and pending_ the name of one waiting for its delay.
 * load() fills the lists that all these decisions read and has to run before the first event,
 * which onCreate sees to.
 */
#include "battle_ui/tutorial_manager.h"

#include "engine/director.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace {

// Kept outside the manager and built on first use, so a sink can be installed before the manager
// exists.
TutorialManager::FinishSink& finishSink() {
    static TutorialManager::FinishSink sink;
    return sink;
}

// The hint whose closing ends the first level's guidance.
constexpr const char* kLastFirstLevelHint = "lvl0_bonus3";

std::string counterKey(const std::string& name) {
    return "tutorial" + name;
}

TutorialInfo readInfo(const pugi::xml_node& element) {
    TutorialInfo info;
    info.filename = element.attribute("filename").as_string();
    info.after = element.attribute("after").as_string();
    info.count = element.attribute("count") ? strToInt(element.attribute("count").as_string()) : 1;
    info.forced = strToBool(element.attribute("forced").as_string());
    info.predelay = strToFloat(element.attribute("predelay").as_string());
    return info;
}

// The element's name is the event and its "value" the hint. A multimap keeps entries with equal
// keys in the order of insertion, which is what preserves the file order for tryRunList.
void readEvents(const pugi::xml_node& list, std::multimap<std::string, std::string>& events) {
    for (pugi::xml_node entry : list.children())
        if (entry.type() == pugi::node_element)
            events.emplace(entry.name(), entry.attribute("value").as_string());
}

}  // namespace

void TutorialManager::setFinishSink(FinishSink sink) {
    finishSink() = std::move(sink);
}

TutorialManager::~TutorialManager() {
    cancelPending();
}

void TutorialManager::onCreate() {
    load();
}

void TutorialManager::load(const std::string& path) {
    // A waiting hint is dropped first, since its name belongs to the lists cleared below. If the
    // file cannot be read, the lists stay empty and nothing can open.
    cancelPending();
    hints_.clear();
    runEvents_.clear();
    closeEvents_.clear();
    auto doc = xmlLoader::sharedNodeFile(path);
    if (!doc) {
        log_once("tutorial: [%s] is missing or unreadable, no hints are shown", path);
        return;
    }
    pugi::xml_node root = doc->document_element();
    // The lists sit in the root's first element (or in the root itself).
    pugi::xml_node holder = root.child("list") ? root : root.first_child();
    for (pugi::xml_node element : holder.child("list").children()) {
        if (element.type() != pugi::node_element) continue;
        pugi::xml_attribute condition = element.attribute("dispatch");
        // The condition is evaluated once, at loading. A hint left out here is unknown to info(),
        // so checkOpening refuses it even when an event names it.
        if (condition && !strToBool(macros::parse(condition.as_string()))) continue;
        hints_[element.name()] = readInfo(element);
    }
    pugi::xml_node events = holder.child("events");
    readEvents(events.child("run"), runEvents_);
    readEvents(events.child("close"), closeEvents_);
}

const TutorialInfo* TutorialManager::info(const std::string& name) const {
    auto it = hints_.find(name);
    return it == hints_.end() ? nullptr : &it->second;
}

int TutorialManager::counter(const std::string& name) {
    return UserData::shared().get<int>(counterKey(name), 0);
}

void TutorialManager::raiseCounter(const std::string& name) {
    UserData::shared().write<int>(counterKey(name), counter(name) + 1);
}

bool TutorialManager::checkOpening(const std::string& name) const {
    const TutorialInfo* hint = info(name);
    if (!hint) return false;
    // One step of the earlier hint's counter is enough, so it only needs to have opened, not
    // closed.
    if (!hint->after.empty() && counter(hint->after) == 0) return false;
    // Opening and closing each add one, hence the doubling. With count 2 the limit is 4: after two
    // full showings the counter is 4 and the hint is refused, while at 3 it could still open.
    if (counter(name) >= hint->count * 2) return false;
    return hint->forced || UserData::shared().get<bool>("usetutorial", true);
}

bool TutorialManager::open(const std::string& name, bool immediately) {
    if (!checkOpening(name)) return false;
    const TutorialInfo& hint = *info(name);
    if (!immediately && hint.predelay > 0.001f) {
        // The counter rises when the hint really opens, so a showing costs two steps.
        pending_ = name;
        eng::Director::instance().scheduler().scheduleOnce(
            this, kTutorialDelayedOpenTimer,
            [this](float) {
                // The name is taken out and pending_ emptied before opening, so the wait is over
                // even if the opening fails. open() then repeats its checks, as the player data
                // may have changed during the delay, and skips the delay this time.
                std::string waiting = std::move(pending_);
                pending_.clear();
                open(waiting, true);
            },
            hint.predelay);
        return true;
    }
    IntrusivePtr<Tutorial> tutorial = Tutorial::create(hint.filename);
    if (!tutorial) return false;
    tutorial->setName(name);
    if (!tutorial->place()) return false;
    // Counted only after the hint has been placed, so a missing layout or a missing scene uses up
    // no showing.
    raiseCounter(name);
    // Set before enter(), so that whatever the "onenter" list sets off already finds this hint as
    // the current one.
    current_ = tutorial;
    tutorial->enter();
    return true;
}

bool TutorialManager::close(Tutorial* hint) {
    if (!hint) return false;
    // The name and the next hint are still needed after the parent and current_ have let go, so
    // this reference has to last to the end.
    IntrusivePtr<Tutorial> keep(hint);
    // A hint that is not the current one just leaves the screen: its counter does not rise and no
    // next hint follows.
    if (hint != current_.get()) {
        hint->exit();
        hint->removeFromParent();
        return true;
    }
    const std::string name = hint->getName();
    if (name == kLastFirstLevelHint && finishSink()) {
        ParamCollection params;
        params.set("event", "Tutorial_Finished");
        finishSink()(params);
    }
    raiseCounter(name);
    hint->exit();
    hint->removeFromParent();
    current_.reset();
    const std::string next = hint->next();
    return !next.empty() && open(next, false);
}

bool TutorialManager::dispatch(const std::string& event, const ParamCollection& params) {
    (void)params;
    // Events are recorded even while hints are disabled.
    dispatched_.push_back(event);
    return enabled_ && dispatchEvent(event);
}

bool TutorialManager::dispatchEvent(const std::string& event) {
    bool answer = false;
    if (current_ && !isOnRunningScene(current_.get())) {
        // Its screen went away: the hint goes too, and the event may open another.
        close(current_.get());
        answer = true;
    }
    if (!current_) return tryRunList(event) || answer;
    // If closing opens the hint named as next, the event is used up. Otherwise no hint is current
    // any more, and the repeated call goes to the run list: an event that closes A and is also
    // listed to run B closes A and then opens B.
    if (!inCloseList(event, current_->getName())) return answer;
    // An event that closes a hint may open a further one.
    if (!close(current_.get())) dispatchEvent(event);
    return true;
}

bool TutorialManager::tryRunList(const std::string& event) {
    if (!pending_.empty()) return false;
    auto [first, last] = runEvents_.equal_range(event);
    // Hints that may not open are passed over: if A has used up its showings, B after it gets its
    // turn. The first success ends the search.
    for (auto it = first; it != last; ++it)
        if (open(it->second, false)) return true;
    return false;
}

bool TutorialManager::inCloseList(const std::string& event, const std::string& hint) const {
    auto [first, last] = closeEvents_.equal_range(event);
    for (auto it = first; it != last; ++it)
        if (it->second == hint) return true;
    return false;
}

bool TutorialManager::isOnRunningScene(const Tutorial* hint) const {
    eng::Scene* running = eng::Director::instance().getRunningScene();
    return running && hint->getScene() == running;
}

// An empty pending_ means no timer is set. The director may be null here, because the destructor
// also comes this way.
void TutorialManager::cancelPending() {
    if (pending_.empty()) return;
    pending_.clear();
    if (eng::Director* director = eng::Director::current())
        director->scheduler().unschedule(this, kTutorialDelayedOpenTimer);
}
