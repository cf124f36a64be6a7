/*
 * Ends the run through one process-wide state that holds the closer and a call count; counting and
 * the background notice come first, so they happen whichever way the run then stops.
 */
#include "battle_ui/application_exit.h"

#include "engine/director.h"
#include "engine/platform.h"

namespace {

struct ExitState {
    ApplicationExit::Closer closer;
    int ends = 0;
};

ExitState& state() {
    static ExitState s;
    return s;
}

}  // namespace

void ApplicationExit::setCloser(Closer closer) {
    state().closer = std::move(closer);
}

void ApplicationExit::end() {
    ++state().ends;
    eng::Platform::instance().notifyDidEnterBackground();
    if (state().closer)
        state().closer();
    else
        eng::Director::instance().stopLoop();
}

int ApplicationExit::endCount() {
    return state().ends;
}
