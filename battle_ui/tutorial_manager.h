#pragma once
// The hints: screens report what happened by name, and a hint may open or close on it.
//
// The hint file "ini/tutorial/tutorials.xml" lists the hints and, per event, the hints
// that may open ("run") and the hints that close ("close"), tried in file order. Each
// hint's counter in the player data ("tutorial" + name) rises by one when it opens and by
// one when it closes, so a hint shown n times holds 2n and "count" limits the showings.
// The player's choice "usetutorial" (default yes) switches off every hint that is not
// forced.
//
// At most one hint shows at a time. A hint with a predelay opens that much later, under
// the timer "TutorialManagerDelayedOpen"; while it waits no other hint opens.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle_ui/tutorial.h"
#include "markup/intrusive_ptr.h"
#include "markup/param_collection.h"
#include "markup/singlton.h"

inline constexpr const char* kTutorialsFile = "ini/tutorial/tutorials.xml";
inline constexpr const char* kTutorialDelayedOpenTimer = "TutorialManagerDelayedOpen";

class TutorialManager : public Singlton<TutorialManager> {
public:
    // Who hears that the last hint of the first level closed ("event" = "Tutorial_Finished");
    // the analytics services install it at launch, until then nobody hears it.
    using FinishSink = std::function<void(const ParamCollection&)>;
    static void setFinishSink(FinishSink sink);

    // Reports an event; true when a hint opened (or is about to) or closed because of it.
    bool dispatch(const std::string& event, const ParamCollection& params = {});
    // Opens the hint now or after its predelay; false when it may not open now.
    bool open(const std::string& name, bool immediately = false);
    // Closes the hint; for the current hint, true when the hint it names next opened.
    bool close(Tutorial* hint);
    // Whether the hint may open: known, its "after" hint shown, showings left, and the
    // player wants hints or the hint is forced.
    bool checkOpening(const std::string& name) const;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Reads the hint file again (the first use reads it by itself).
    void load(const std::string& path = kTutorialsFile);

    Tutorial* getCurrent() const { return current_.get(); }
    // The hint waiting for its predelay; empty when none.
    const std::string& getPending() const { return pending_; }
    const TutorialInfo* info(const std::string& name) const;
    static int counter(const std::string& name);

    ~TutorialManager() override;

    // The events reported so far, oldest first (tests read them).
    const std::vector<std::string>& dispatchedEvents() const { return dispatched_; }

protected:
    void onCreate() override;

private:
    bool dispatchEvent(const std::string& event);
    bool tryRunList(const std::string& event);
    bool inCloseList(const std::string& event, const std::string& hint) const;
    bool isOnRunningScene(const Tutorial* hint) const;
    void cancelPending();
    static void raiseCounter(const std::string& name);

    IntrusivePtr<Tutorial> current_;
    std::map<std::string, TutorialInfo> hints_;
    std::multimap<std::string, std::string> runEvents_;
    std::multimap<std::string, std::string> closeEvents_;
    bool enabled_ = true;
    std::string pending_;
    std::vector<std::string> dispatched_;
};
