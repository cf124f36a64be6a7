/*
 * Watches the ticket balance between onEnter and onExit and opens the prize wheel when a spin is
 * affordable. onChangeTicketsCount just sets or clears a flag; the zero-delay callback scheduled
 * by onEnter reads it, clears it and pushes the window.
 */
#include "meta/roulete_activator_node.h"

#include "board/score_counter.h"
#include "markup/debug_ids.h"
#include "meta/daily_reward_nodes.h"
#include "meta/roulete_layer.h"

RouleteActivatorNode::~RouleteActivatorNode() {
    unsubscribe();
}

void RouleteActivatorNode::onEnter() {
    eng::Node::onEnter();
    ScoreCounter& money = ScoreCounter::shared();
    if (!subscribed_) {
        money.observer(ScoreCounter::kTickets).add(int64_t(objectId()), [this](int n) {
            onChangeTicketsCount(n);
        });
        subscribed_ = true;
    }
    // The balance at entry is passed in by hand, so tickets earned before the observer was added
    // count too.
    onChangeTicketsCount(money.getMoney(ScoreCounter::kTickets));
    scheduleOnce(
        "rouleteactivator",
        [this](float) {
            if (!openPending_) return;
            openPending_ = false;
            if (auto wheel = RouleteLayer::create()) daily_nodes::pushModal(wheel.get());
        },
        0);
}

void RouleteActivatorNode::onExit() {
    unsubscribe();
    eng::Node::onExit();
}

void RouleteActivatorNode::onChangeTicketsCount(int tickets) {
    if (tickets >= RouleteLayer::kSpinCost) openPending_ = true;
    if (isTestDevice() && isTestModeActive()) openPending_ = false;
}

// The observer captures a raw this, so it must be removed before the node dies. After onExit the
// destructor's call finds subscribed_ false and returns.
void RouleteActivatorNode::unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    ScoreCounter::shared().observer(ScoreCounter::kTickets).remove(int64_t(objectId()));
}
