/*
 * Pays a one-time rating award, then asks the host to open the store page. init refuses to build
 * the window once the award flag is stored, and rateMe tests the same flag again before paying, so
 * that flag in UserData decides both. The store opener is shared by the whole process and is
 * looked up when the delayed call fires, not when the button is pressed.
 */
#include "meta/rate_me_layer.h"

#include "board/score_counter.h"
#include "engine/director.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "markup/log.h"
#include "markup/user_data.h"

namespace {

std::function<void()>& storeOpener() {
    static std::function<void()> opener;
    return opener;
}
const eng::ProcessStateReset resetStoreOpener([] { storeOpener() = nullptr; });

constexpr const char* kAwardFlag = "award_for_rate";

}  // namespace

void RateMeLayer::setStorePageOpener(std::function<void()> opener) {
    storeOpener() = std::move(opener);
}

void RateMeLayer::openStorePage() {
    if (storeOpener())
        storeOpener()();
    else
        log_once("The game's store page is requested; this build has no store");
}

bool RateMeLayer::init() {
    // An empty exclusive window would hold the map with no way out.
    if (UserData::shared().get<bool>(kAwardFlag, false)) return false;
    if (!eng::FileService::instance().exists(kFile) || !LayerExt::init()) return false;
    load(kFile);
    setDispatchBackButton(true);
    runEvent("onenter");
    return true;
}

MenuCallback RateMeLayer::get_callback_by_description(const std::string& description) {
    if (description == "rateme") return [this](eng::Ref*) { rateMe(); };
    if (description == "close") return [this](eng::Ref*) { runEvent("onexit"); };
    return LayerExt::get_callback_by_description(description);
}

void RateMeLayer::rateMe() {
    runEvent("showaward");
    UserData& data = UserData::shared();
    // A second press replays the event and schedules the page again, but finds the flag set and
    // adds no gold.
    if (!data.get<bool>(kAwardFlag, false)) {
        ScoreCounter::shared().addMoney(1, kAward, true);
        data.write(kAwardFlag, true);
        data.save();
    }
    // On the director's own timer, so the page opens even when the window has closed by then.
    static const char timer = 0;
    // The key is the address of a static and the callback captures nothing, so no pointer to the
    // window is kept.
    eng::Director::instance().scheduler().scheduleOnce(
        &timer, "rateme_store", [](float) { openStorePage(); }, kStoreDelay);
}
